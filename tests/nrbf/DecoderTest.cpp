// The decoder finds a record's members by the place they have in the class it expects, and
// falls back to their names when a file's class lays them out otherwise: a record whose class
// lists its members in another order, with one more, or without one, reads to the same values
// or says which member is missing, the first time and again (when the match is known).
#include <gtest/gtest.h>

#include "Bytes.h"
#include "game/state/SaveCodec.h"
#include "nrbf/Codec.h"

namespace {

using fixture::Bytes;

// A menu settings record whose class names `members` in that order, each with the value of the
// member of that name (a member the game does not know is an Int32 7).
std::vector<std::uint8_t> menuWithMembers(const std::vector<std::string>& members) {
    auto code = [](const std::string& m) {
        if (m == "_moseSpeed") return 11;  // Single
        if (m == "_privasilinkOk" || m == "_TogleHand") return 1;  // Boolean
        return 8;  // Int32
    };
    Bytes s;
    s.header(1);
    s.library(2, game::kSaveLibrary);
    s.u8(5).i32(1).str("SaveLoad+Datamenu").i32(static_cast<std::int32_t>(members.size()));
    for (const std::string& m : members) s.str(m);
    for (std::size_t i = 0; i < members.size(); ++i) s.u8(0);  // all primitive
    for (const std::string& m : members) s.u8(code(m));
    s.i32(2);
    for (const std::string& m : members) {
        if (m == "_moseSpeed") s.f32(0.75f);
        else if (m == "_privasilinkOk") s.u8(1);
        else if (m == "_TogleHand") s.u8(0);
        else s.i32(7);
    }
    s.end();
    return s.b;
}

TEST(Decoder, MembersAreFoundWhereverTheFilesClassPutsThem) {
    struct Case {
        const char* name;
        std::vector<std::string> members;
        const char* error;  // "" when the record reads
    };
    const Case cases[] = {
        {"in the class's order", {"_moseSpeed", "_privasilinkOk", "_TogleHand"}, ""},
        {"in the reverse order", {"_TogleHand", "_privasilinkOk", "_moseSpeed"}, ""},
        {"after one more", {"_extra", "_moseSpeed", "_privasilinkOk", "_TogleHand"}, ""},
        {"without one", {"_moseSpeed", "_privasilinkOk"}, "SaveLoad+Datamenu: the member _TogleHand is missing"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = menuWithMembers(c.members);
        for (int read = 1; read <= 2; ++read) {
            SCOPED_TRACE(std::string(c.name) + ", read " + std::to_string(read));
            std::string error;
            auto menu = game::readMenuRecord(bytes, error);
            if (*c.error) {
                EXPECT_FALSE(menu);
                EXPECT_NE(error.find(c.error), std::string::npos) << error;
                continue;
            }
            ASSERT_TRUE(menu) << error;
            EXPECT_EQ(menu->_moseSpeed, 0.75f);
            EXPECT_TRUE(menu->_privasilinkOk);
            EXPECT_FALSE(menu->_TogleHand);
        }
    }
}

TEST(Decoder, AnObjectShortOfValuesIsMissingItsLastMembersAfterAWholeOneMatched) {
    const nrbf::ClassPtr cls = nrbf::makeClass("C", "Lib", {{"a", nrbf::TypeSpec::primitiveOf(nrbf::PrimitiveType::Int32)},
                                                            {"b", nrbf::TypeSpec::primitiveOf(nrbf::PrimitiveType::Int32)}});
    nrbf::Graph g;
    nrbf::Object* whole = g.object(cls, {std::int32_t{1}, std::int32_t{2}});
    nrbf::Object* shortOne = g.object(cls, {std::int32_t{3}});
    nrbf::Decoder d;
    nrbf::Fields w = d.fields(whole, cls, "whole");
    EXPECT_EQ(d.primitive<std::int32_t>(w, "a"), 1);
    EXPECT_EQ(d.primitive<std::int32_t>(w, "b"), 2);
    nrbf::Fields s = d.fields(shortOne, cls, "short");
    EXPECT_EQ(d.primitive<std::int32_t>(s, "a"), 3);
    EXPECT_EQ(d.primitive<std::int32_t>(s, "b"), 0);
    EXPECT_EQ(d.error(), "C: the member b is missing");
}

}  // namespace
