// Replays damaged inputs through the reader: every truncation and many single-byte changes of
// real files, random bytes, and splices of two files (plus the fuzzer's corpus when present).
// Nothing may crash, hang or allocate without bound: each input is either refused with an error
// inside the input, or read into a graph that can be dumped, written and read again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "Peer.h"
#include "SaveFixture.h"
#include "nrbf/Dump.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

struct Outcome {
    int accepted = 0;
    int refused = 0;
};

void exercise(const std::vector<std::uint8_t>& input, Outcome& out) {
    nrbf::ReadOptions options;
    options.classes = &fixture::catalog();
    for (const nrbf::ReadOptions& o : {nrbf::ReadOptions{}, options}) {
        nrbf::ReadResult r = nrbf::read(input, o);
        if (!r.ok()) {
            ++out.refused;
            ASSERT_LE(r.error->offset, input.size()) << r.error->message;
            ASSERT_FALSE(r.error->message.empty());
            continue;
        }
        ++out.accepted;
        ASSERT_FALSE(nrbf::dump(r.document.root).empty());
        nrbf::WriteResult w = nrbf::write(r.document.root);
        if (w.ok()) {
            nrbf::ReadResult again = nrbf::read(w.bytes);
            ASSERT_TRUE(again.ok()) << again.error->describe();
        }
    }
}

std::vector<std::vector<std::uint8_t>> seeds() {
    std::vector<std::vector<std::uint8_t>> s;
    for (const char* name : {"fresh", "populated", "mixed", "menu", "position"}) s.push_back(fixture::writeCase(name));
    std::filesystem::path corpus = std::filesystem::path(MORV_SOURCE_DIR) / "fuzz" / "corpus" / "save_reader";
    if (std::filesystem::is_directory(corpus)) {
        for (const auto& f : std::filesystem::directory_iterator(corpus)) {
            std::vector<std::uint8_t> bytes = peer::readFile(f.path());
            if (std::find(s.begin(), s.end(), bytes) == s.end()) s.push_back(std::move(bytes));
        }
    }
    return s;
}

TEST(DamagedInput, EveryTruncationIsRefused) {
    for (const auto& file : seeds()) {
        // Every prefix up to the end of the root's class record, every 7th after it.
        for (std::size_t n = 0; n < file.size(); n += n < 1500 ? 1 : 7) {
            std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
            nrbf::ReadResult r = nrbf::read(cut);
            ASSERT_FALSE(r.ok()) << "a prefix of " << n << " bytes was accepted";
            ASSERT_LE(r.error->offset, n);
        }
    }
}

TEST(DamagedInput, SingleByteChangesNeverBreakTheReader) {
    Outcome out;
    std::mt19937 rng(7);
    for (const auto& file : seeds()) {
        // Every byte of the small files; of the large ones the first 400 (header, library and
        // most of the root's class record) and a random sample of 300 of the rest.
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i < file.size(); ++i) {
            if (i < 400 || rng() % (file.size() / 300) == 0) positions.push_back(i);
        }
        for (std::size_t i : positions) {
            for (std::uint8_t v : {std::uint8_t{0xFF}, static_cast<std::uint8_t>(file[i] ^ 0x5A)}) {
                std::vector<std::uint8_t> changed = file;
                changed[i] = v;
                exercise(changed, out);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
    EXPECT_GT(out.refused, 500);
    EXPECT_GT(out.accepted, 500) << "changes to member values still read";
}

TEST(DamagedInput, RandomBytesAndSplices) {
    std::mt19937 rng(20261223);
    Outcome out;
    auto files = seeds();
    std::vector<std::uint8_t> header{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> input = round % 2 ? header : std::vector<std::uint8_t>{};
        std::size_t n = rng() % 300;
        for (std::size_t k = 0; k < n; ++k) input.push_back(static_cast<std::uint8_t>(rng() % 24 < 18 ? rng() % 24 : rng()));
        exercise(input, out);
        if (::testing::Test::HasFatalFailure()) return;
    }
    for (int round = 0; round < 2000; ++round) {
        const auto& a = files[rng() % files.size()];
        const auto& b = files[rng() % files.size()];
        std::vector<std::uint8_t> input(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(rng() % a.size()));
        input.insert(input.end(), b.begin() + static_cast<std::ptrdiff_t>(rng() % b.size()), b.end());
        exercise(input, out);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(out.refused, 0);
}

// Array sizes whose product passes 2^64 (a rank-3 array of 2^31-1 by 2^31-1 by 1) once aborted
// the reader with std::length_error; they are refused at the array record, like any array larger
// than what is left of the file.
TEST(DamagedInput, ArraySizesWhoseProductOverflowsAreRefused) {
    const std::vector<std::uint8_t> header{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        std::vector<std::int32_t> lengths;
        const char* message;
    } cases[] = {
        {{0x7FFFFFFF, 0x7FFFFFFF, 1}, "an array of 4294967296 Int32 values, but only 1 bytes are left"},
        {{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, "an array of 4294967296 Int32 values"},
        {{65536, 65536, 0}, ""},  // no items: read
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> b = header;
        for (std::uint8_t x : {7, 1, 0, 0, 0, 2}) b.push_back(x);  // BinaryArray, id 1, rectangular
        auto i32 = [&](std::int32_t v) {
            for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        };
        i32(static_cast<std::int32_t>(c.lengths.size()));
        for (std::int32_t n : c.lengths) i32(n);
        b.push_back(0);  // items: Primitive
        b.push_back(8);  // Int32
        b.push_back(11);
        nrbf::ReadResult r = nrbf::read(b);
        if (*c.message == 0) {
            EXPECT_TRUE(r.ok()) << r.error->describe();
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->offset, header.size());
        EXPECT_NE(r.error->message.find(c.message), std::string::npos) << r.error->message;
    }
}

}  // namespace
