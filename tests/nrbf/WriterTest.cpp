// What the writer does beyond the peer's cases: null runs of every length, and graphs it must
// refuse. The readable dump is checked here too, since the save tool prints it.
#include <gtest/gtest.h>

#include "Bytes.h"
#include "nrbf/Dump.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using fixture::Bytes;

// A run length together with the exact bytes expected for the nulls.
struct NullRun {
    int count;
    std::vector<std::uint8_t> record;
};

// GoogleTest finds this by argument-dependent lookup and prints the length for a failing parameter
// instead of a dump of the struct.
void PrintTo(const NullRun& r, std::ostream* os) { *os << r.count; }

class WriterNullRuns : public ::testing::TestWithParam<NullRun> {};

// A new string array holds nothing but nulls, so its items form a single run. Comparing all bytes
// proves that the run became one record, and reading it back proves that the record expands to the
// original length.
TEST_P(WriterNullRuns, BecomeOneRecord) {
    nrbf::Graph g;
    nrbf::Array* a = g.array(nrbf::TypeSpec::string(), GetParam().count);
    nrbf::WriteResult w = nrbf::write(a);
    ASSERT_TRUE(w.ok()) << w.error;
    Bytes expected;
    expected.header(1).u8(17).i32(1).i32(GetParam().count);
    expected.b.insert(expected.b.end(), GetParam().record.begin(), GetParam().record.end());
    expected.end();
    EXPECT_EQ(w.bytes, expected.b);
    nrbf::ReadResult r = nrbf::read(w.bytes);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(std::get<nrbf::Array*>(r.document.root)->items.size(), static_cast<std::size_t>(GetParam().count));
}

// The lengths sit on the borders between the encodings. A single null has a code of its own, 2 to
// 255 use code 13 with a one-byte count, and from 256 on code 14 carries four bytes, lowest first:
// 300 is 0x2C + 1 * 256.
INSTANTIATE_TEST_SUITE_P(Lengths, WriterNullRuns,
                         ::testing::Values(NullRun{1, {10}}, NullRun{2, {13, 2}}, NullRun{255, {13, 255}},
                                           NullRun{256, {14, 0, 1, 0, 0}}, NullRun{300, {14, 0x2C, 1, 0, 0}}),
                         [](const auto& info) { return std::to_string(info.param.count); });

// Building these graphs raises no complaint; it is write that checks them. A refusal must give the
// exact message and no bytes, so that partial output cannot be mistaken for a file.
TEST(Writer, RefusesGraphsItCannotWrite) {
    nrbf::Graph g;
    auto cls = nrbf::makeClass("C", "Lib", {{"m", nrbf::TypeSpec::primitiveOf(nrbf::PrimitiveType::Int32)}});
    auto strct = nrbf::makeClass("S", "Lib", {}, true);
    struct Case {
        const char* what;
        nrbf::Value root;
        const char* error;
    };
    nrbf::Object* wrongType = g.object(cls, {g.string("seven")});
    nrbf::Object* missing = g.object(cls, {});
    nrbf::Array* badArray = g.array(nrbf::TypeSpec::string(), 2);
    // The array still declares length 2 but now has one item.
    badArray->items.pop_back();
    const Case cases[] = {
        {"a null root", nrbf::Null{}, "the root must be a string, an array or an object"},
        {"a primitive root", std::int32_t{3}, "the root must be a string, an array or an object"},
        {"a struct root", g.object(strct), "the root must not be a struct (S)"},
        {"a string in an Int32 member", wrongType, "C.m is declared Int32 but holds a string"},
        {"too few values", missing, "an object of C has 0 values for 1 members"},
        {"items not matching the length", badArray, "an array whose lengths do not match its items"},
    };
    for (const Case& c : cases) {
        nrbf::WriteResult w = nrbf::write(c.root);
        EXPECT_EQ(w.error, c.error) << c.what;
        EXPECT_TRUE(w.bytes.empty()) << c.what;
    }
}

// Identity decides, not text. The array is object 1, the first "n" is written as object 2, its
// second use becomes a reference to 2, and the equal but separate string is written in full as
// object 3.
TEST(Writer, EqualStringsAreTwoObjectsTheSameStringOne) {
    nrbf::Graph g;
    nrbf::Array* a = g.array(nrbf::TypeSpec::string(), 3);
    nrbf::String* s = g.string("n");
    a->items = {s, s, g.string("n")};
    nrbf::WriteResult w = nrbf::write(a);
    Bytes expected;
    expected.header(1).u8(17).i32(1).i32(3);
    expected.u8(6).i32(2).str("n").u8(9).i32(2).u8(6).i32(3).str("n").end();
    EXPECT_EQ(w.bytes, expected.b);
}

// Objects are numbered in the order they are met, and a second meeting prints an arrow to the
// number. The struct gets no number, so flags follows name directly as #3.
TEST(Dump, ShowsValuesSharingAndStructs) {
    nrbf::Graph g;
    auto point = nrbf::makeClass("P", "Lib", {{"x", nrbf::TypeSpec::primitiveOf(nrbf::PrimitiveType::Single)}}, true);
    auto holder = nrbf::makeClass("H", "Lib",
                                  {{"name", nrbf::TypeSpec::string()},
                                   {"again", nrbf::TypeSpec::string()},
                                   {"at", nrbf::TypeSpec::userClass("P", "Lib")},
                                   {"flags", nrbf::TypeSpec::primitiveArray(nrbf::PrimitiveType::Boolean)},
                                   {"names", nrbf::TypeSpec::stringArray()}});
    nrbf::String* name = g.string("Сдох \"1\"\n");
    nrbf::Array* flags = g.array(nrbf::TypeSpec::primitiveOf(nrbf::PrimitiveType::Boolean), 2);
    // Item 0 is left alone and prints as false, because primitive arrays start with zero values
    // where string arrays start with nulls.
    flags->items[1] = true;
    // Four of the five items stay null, which the dump folds into the one line [1..4].
    nrbf::Array* names = g.array(nrbf::TypeSpec::string(), 5);
    names->items[0] = name;
    nrbf::Value root = g.object(holder, {name, name, g.object(point, {0.1f}), flags, names});
    EXPECT_EQ(nrbf::dump(root),
              "root: #1 H\n"
              "  name: #2 String \"Сдох \\\"1\\\"\\u000A\"\n"
              "  again: -> #2\n"
              "  at: P\n"
              "    x: Single 0.1\n"
              "  flags: #3 Boolean[2] [false, true]\n"
              "  names: #4 String[5]\n"
              "    [0]: -> #2\n"
              "    [1..4]: null\n");
    // With exactFloats the bit pattern is shown, which tells apart floats that would look alike in
    // decimal.
    EXPECT_NE(nrbf::dump(root, {.exactFloats = true}).find("x: Single 0x3DCCCCCD"), std::string::npos);
}

}  // namespace
