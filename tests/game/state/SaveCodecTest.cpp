// The game's save codec against the peer's files: a record read from a file BinaryFormatter
// wrote and written again gives the file back byte for byte, strings shared in the file
// staying shared (one string record, then references), as the formatter writes them.
#include <gtest/gtest.h>

#include "StateFixture.h"
#include "game/state/SaveCodec.h"

namespace {

using statetest::golden;

TEST(SaveCodec, ARecordReadFromThePeersFileIsWrittenBackByteForByte) {
    for (const char* name : {"fresh", "populated", "mixed"}) {
        std::vector<std::uint8_t> theirs = golden(name);
        std::string error;
        std::optional<game::SaveLoad::PlayerDataV> record = game::readProgressRecord(theirs, error);
        ASSERT_TRUE(record) << error;
        std::vector<std::uint8_t> again = game::writeProgressRecord(*record, error);
        ASSERT_EQ(error, "");
        EXPECT_EQ(again.size(), theirs.size()) << name;
        EXPECT_TRUE(again == theirs) << name;
    }
}

}  // namespace
