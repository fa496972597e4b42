// Byte compatibility with Mono's BinaryFormatter, case by case: the peer and we write the same
// record content; the files must be identical, and each side must read the other's file back to
// the same values (compared as dumps: values and the sharing of objects).
#include <gtest/gtest.h>

#include "Peer.h"
#include "SaveFixture.h"
#include "nrbf/Dump.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

struct PeerCase {
    const char* name;
    std::size_t expectedSize;  // 0: no fixed size known
};

const nrbf::DumpOptions kExact{.exactFloats = true, .foldNullRuns = false};

std::string dumpOf(const std::vector<std::uint8_t>& bytes) {
    nrbf::ReadResult r = nrbf::read(bytes);
    return r.ok() ? nrbf::dump(r.document.root, kExact) : "unreadable: " + r.error->describe();
}

void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.name; }

class PeerCompat : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PeerCompat, SameBytesAndSameValuesBothWays) {
    REQUIRE_PEER();
    const PeerCase& c = GetParam();
    auto dir = peer::scratch(std::string("compat-") + c.name);
    std::string errors;
    ASSERT_EQ(peer::run({"write", c.name, (dir / "peer.sv").string()}, &errors), 0) << errors;
    std::vector<std::uint8_t> theirs = peer::readFile(dir / "peer.sv");
    std::vector<std::uint8_t> ours = fixture::writeCase(c.name);

    if (c.expectedSize) {
        EXPECT_EQ(theirs.size(), c.expectedSize);
    }
    EXPECT_EQ(peer::firstDifference(theirs, ours), "");

    // We read the peer's file to the values it serialized.
    std::string theirDump = peer::readText(dir / "peer.sv.txt");
    EXPECT_EQ(dumpOf(theirs), theirDump);

    // The peer reads our file to the values we serialized.
    peer::writeFile(dir / "ours.sv", ours);
    ASSERT_EQ(peer::run({"read", (dir / "ours.sv").string(), (dir / "ours.txt").string()}, &errors), 0) << errors;
    EXPECT_EQ(peer::readText(dir / "ours.txt"), dumpOf(ours));
}

// Read and written again, a file comes back byte for byte: through the bare object graph, and
// for the progress records also through the C++ records (lists keep capacity and change
// counter, dictionaries their bucket count, entry order and change counter).
TEST_P(PeerCompat, ReadingAndWritingAgainGivesTheSameBytes) {
    REQUIRE_PEER();
    const PeerCase& c = GetParam();
    auto dir = peer::scratch(std::string("again-") + c.name);
    ASSERT_EQ(peer::run({"write", c.name, (dir / "peer.sv").string()}), 0);
    std::vector<std::uint8_t> theirs = peer::readFile(dir / "peer.sv");

    nrbf::ReadResult r = nrbf::read(theirs);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    nrbf::WriteResult again = nrbf::write(r.document.root);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(peer::firstDifference(theirs, again.bytes), "");

    if (std::string(c.name) == "menu" || std::string(c.name) == "position") return;
    std::string error;
    std::vector<std::uint8_t> viaRecords = fixture::rewriteProgress(theirs, &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(peer::firstDifference(theirs, viaRecords), "");
}

// The TypesWhenNeeded style (class records without member types, primitives raw) reads to the
// same values with the classes known, and is written again in the default style, byte for byte
// what the peer writes in that style.
TEST_P(PeerCompat, ReadsTheStyleWithoutMemberTypes) {
    REQUIRE_PEER();
    const PeerCase& c = GetParam();
    auto dir = peer::scratch(std::string("untyped-") + c.name);
    std::string errors;
    ASSERT_EQ(peer::run({"write-untyped", c.name, (dir / "peer.sv").string()}, &errors), 0) << errors;
    std::vector<std::uint8_t> untyped = peer::readFile(dir / "peer.sv");
    nrbf::ReadOptions options;
    options.classes = &fixture::catalog();
    nrbf::ReadResult r = nrbf::read(untyped, options);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    EXPECT_EQ(nrbf::dump(r.document.root, kExact), peer::readText(dir / "peer.sv.txt"));
    nrbf::WriteResult typed = nrbf::write(r.document.root);
    ASSERT_TRUE(typed.ok()) << typed.error;
    EXPECT_EQ(peer::firstDifference(fixture::writeCase(c.name), typed.bytes), "");
}

// The golden files (the game's own tests compare its save files with them) are what the peer
// writes, and what we write.
TEST_P(PeerCompat, GoldenFilesAreThePeersBytes) {
    const PeerCase& c = GetParam();
    std::vector<std::uint8_t> golden = peer::readFile(std::string(MORV_TEST_DIR) + "/nrbf/golden/" + c.name + ".sv");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(peer::firstDifference(golden, fixture::writeCase(c.name)), "");
    REQUIRE_PEER();
    auto dir = peer::scratch(std::string("golden-") + c.name);
    ASSERT_EQ(peer::run({"write", c.name, (dir / "peer.sv").string()}), 0);
    EXPECT_EQ(peer::firstDifference(peer::readFile(dir / "peer.sv"), golden), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PeerCompat,
                         ::testing::Values(PeerCase{"fresh", 4813}, PeerCase{"populated", 0}, PeerCase{"mixed", 0},
                                           PeerCase{"menu", 168}, PeerCase{"position", 165}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
