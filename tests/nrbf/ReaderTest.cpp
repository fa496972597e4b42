// The reader on records that other writers emit (and ours never does): untyped class records,
// boxed primitives, object arrays, long null runs, string references, libraries in mid-stream,
// arrays of rank 2 and with a lower bound, and ids that follow no order at all. Where the peer
// knows the types, it must read the same stream to the same values.
#include <gtest/gtest.h>

#include "Bytes.h"
#include "Peer.h"
#include "nrbf/Codec.h"
#include "nrbf/Dump.h"
#include "nrbf/Reader.h"
#include "nrbf/SystemTypes.h"
#include "nrbf/Writer.h"

namespace {

using fixture::Bytes;
using nrbf::Array;
using nrbf::Object;
using nrbf::Value;

const std::string kLibrary = "Morvaneth, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kListOfInt =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
const std::string kListOfString =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
const nrbf::DumpOptions kExact{.exactFloats = true, .foldNullRuns = false};

// An object[] whose items are a boxed int, a string and a reference to it, a run of two nulls,
// and two menu records: one in the TypesWhenNeeded style (ClassWithMembers, primitives raw),
// one ClassWithId reusing it. Their library record comes only after the array.
std::vector<std::uint8_t> objectArrayStream() {
    Bytes s;
    s.header(100);
    s.u8(16).i32(100).i32(8);
    s.u8(8).u8(8).i32(42);
    s.u8(6).i32(7).str("a");
    s.u8(9).i32(7);
    s.u8(14).i32(2);
    s.u8(9).i32(40);
    s.u8(10);
    s.u8(9).i32(41);
    s.library(3, kLibrary);
    s.u8(3).i32(40).str("SaveLoad+Datamenu").i32(3).str("_moseSpeed").str("_privasilinkOk").str("_TogleHand").i32(3);
    s.f32(0.25f).u8(1).u8(0);
    s.u8(1).i32(41).i32(40);
    s.f32(-1.5f).u8(0).u8(1);
    s.end();
    return s.b;
}

// A List<string> (id 50) whose items array (id 9) holds a string with id 1000, a reference to
// it and a run of two nulls.
std::vector<std::uint8_t> renumberedListStream() {
    Bytes s;
    s.header(50);
    s.u8(4).i32(50).str(kListOfString).i32(3).str("_items").str("_size").str("_version");
    s.u8(6).u8(0).u8(0).u8(8).u8(8);
    s.u8(9).i32(9).i32(2).i32(7);
    s.u8(17).i32(9).i32(4);
    s.u8(6).i32(1000).str("x");
    s.u8(9).i32(1000);
    s.u8(13).u8(2);
    s.end();
    return s.b;
}

// A List<int> as an untyped SystemClassWithMembers record, its counters raw.
std::vector<std::uint8_t> untypedListStream() {
    Bytes s;
    s.header(1);
    s.u8(2).i32(1).str(kListOfInt).i32(3).str("_items").str("_size").str("_version");
    s.u8(9).i32(2).i32(1).i32(1);
    s.u8(15).i32(2).i32(4).u8(8).i32(5).i32(0).i32(0).i32(0);
    s.end();
    return s.b;
}

const nrbf::ClassCatalog& catalog() {
    static const nrbf::ClassCatalog c = [] {
        nrbf::ClassCatalog cat;
        const nrbf::TypeSpec f = nrbf::TypeSpec::primitiveOf(nrbf::PrimitiveType::Single);
        const nrbf::TypeSpec b = nrbf::TypeSpec::primitiveOf(nrbf::PrimitiveType::Boolean);
        cat.add(nrbf::makeClass("SaveLoad+Datamenu", kLibrary, {{"_moseSpeed", f}, {"_privasilinkOk", b}, {"_TogleHand", b}}));
        cat.add(nrbf::listClass(nrbf::TypeRef::primitiveOf(nrbf::PrimitiveType::Int32)));
        return cat;
    }();
    return c;
}

void expectPeerReadsTheSame(const std::vector<std::uint8_t>& stream, const std::string& name) {
    nrbf::ReadOptions options;
    options.classes = &catalog();
    if (!peer::unavailableReason().empty()) return;
    auto dir = peer::scratch("reader-" + name);
    peer::writeFile(dir / "in.sv", stream);
    std::string errors;
    ASSERT_EQ(peer::run({"read", (dir / "in.sv").string(), (dir / "out.txt").string()}, &errors), 0) << errors;
    nrbf::ReadResult r = nrbf::read(stream, options);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(nrbf::dump(r.document.root, kExact), peer::readText(dir / "out.txt"));
}

TEST(Reader, ObjectArrayWithBoxedValuesNullRunsUntypedClassesAndLateLibrary) {
    std::vector<std::uint8_t> stream = objectArrayStream();
    nrbf::ReadOptions options;
    options.classes = &catalog();
    nrbf::ReadResult r = nrbf::read(stream, options);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    auto* a = std::get<Array*>(r.document.root);
    ASSERT_EQ(a->items.size(), 8u);
    EXPECT_EQ(a->item.kind, nrbf::BinaryType::Object);
    EXPECT_EQ(std::get<std::int32_t>(a->items[0]), 42);
    EXPECT_EQ(std::get<nrbf::String*>(a->items[1])->text, "a");
    EXPECT_EQ(std::get<nrbf::String*>(a->items[2]), std::get<nrbf::String*>(a->items[1]));
    EXPECT_TRUE(nrbf::isNull(a->items[3]));
    EXPECT_TRUE(nrbf::isNull(a->items[4]));
    EXPECT_TRUE(nrbf::isNull(a->items[6]));
    auto* first = std::get<Object*>(a->items[5]);
    auto* second = std::get<Object*>(a->items[7]);
    EXPECT_EQ(first->cls, second->cls);
    EXPECT_EQ(first->cls->name, "SaveLoad+Datamenu");
    EXPECT_EQ(first->cls->library, kLibrary);
    EXPECT_FALSE(first->cls->valueType);
    EXPECT_EQ(std::get<float>(*first->member("_moseSpeed")), 0.25f);
    EXPECT_EQ(std::get<bool>(*first->member("_privasilinkOk")), true);
    EXPECT_EQ(std::get<float>(*second->member("_moseSpeed")), -1.5f);
    EXPECT_EQ(std::get<bool>(*second->member("_TogleHand")), true);
    expectPeerReadsTheSame(stream, "objects");

    // Without the class, its raw members cannot be told from records.
    nrbf::ReadResult blind = nrbf::read(stream);
    ASSERT_FALSE(blind.ok());
    EXPECT_EQ(blind.error->message,
              "found a SerializationHeader record (0) where a member value was expected");
}

TEST(Reader, IdsInAnyOrderAndStringReferences) {
    std::vector<std::uint8_t> stream = renumberedListStream();
    nrbf::ReadResult r = nrbf::read(stream);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    auto* list = std::get<Object*>(r.document.root);
    auto* items = std::get<Array*>(*list->member("_items"));
    ASSERT_EQ(items->items.size(), 4u);
    EXPECT_EQ(std::get<nrbf::String*>(items->items[0])->text, "x");
    EXPECT_EQ(std::get<nrbf::String*>(items->items[1]), std::get<nrbf::String*>(items->items[0]));
    EXPECT_TRUE(nrbf::isNull(items->items[3]));
    EXPECT_EQ(std::get<std::int32_t>(*list->member("_version")), 7);
    expectPeerReadsTheSame(stream, "renumbered");

    // Written again, the ids are the formatter's own: root 1, then in order of first use.
    nrbf::WriteResult w = nrbf::write(r.document.root);
    ASSERT_TRUE(w.ok()) << w.error;
    nrbf::ReadResult again = nrbf::read(w.bytes);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(nrbf::dump(again.document.root, kExact), nrbf::dump(r.document.root, kExact));
    EXPECT_EQ(w.bytes[1], 1);
}

TEST(Reader, UntypedSystemClass) {
    std::vector<std::uint8_t> stream = untypedListStream();
    nrbf::ReadOptions options;
    options.classes = &catalog();
    nrbf::ReadResult r = nrbf::read(stream, options);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    auto* list = std::get<Object*>(r.document.root);
    EXPECT_EQ(list->cls->members[1].type, nrbf::TypeSpec::primitiveOf(nrbf::PrimitiveType::Int32));
    EXPECT_EQ(std::get<std::int32_t>(*list->member("_size")), 1);
    EXPECT_EQ(std::get<std::int32_t>(std::get<Array*>(*list->member("_items"))->items[0]), 5);
    expectPeerReadsTheSame(stream, "untyped");
}

TEST(Reader, RectangularAndOffsetArraysSurviveARoundTrip) {
    Bytes s;
    s.header(1);
    s.u8(16).i32(1).i32(2).u8(9).i32(2).u8(9).i32(3);
    s.u8(7).i32(2).u8(2).i32(2).i32(2).i32(3).u8(0).u8(8);
    for (int i = 1; i <= 6; ++i) s.i32(i);
    s.u8(7).i32(3).u8(3).i32(1).i32(2).i32(5).u8(1);
    s.u8(6).i32(4).str("five").u8(10);
    s.end();
    nrbf::ReadResult r = nrbf::read(s.b);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    auto* root = std::get<Array*>(r.document.root);
    auto* grid = std::get<Array*>(root->items[0]);
    auto* offset = std::get<Array*>(root->items[1]);
    EXPECT_EQ(grid->shape, nrbf::ArrayShape::Rectangular);
    EXPECT_EQ(std::vector<std::int32_t>(grid->lengths.begin(), grid->lengths.end()), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(std::get<std::int32_t>(grid->items[5]), 6);
    EXPECT_EQ(std::vector<std::int32_t>(offset->lowerBounds.begin(), offset->lowerBounds.end()), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(std::get<nrbf::String*>(offset->items[0])->text, "five");

    nrbf::WriteResult w = nrbf::write(r.document.root);
    ASSERT_TRUE(w.ok()) << w.error;
    EXPECT_EQ(w.bytes, s.b);
}

// ---- damaged and foreign streams ----

constexpr std::size_t kSomewhere = SIZE_MAX;  // an offset not checked

struct Damaged {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t offset;
    const char* message;  // a part of the error message
    nrbf::ReadOptions limits{};
};

void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }

std::vector<std::uint8_t> nestedStructs(int depth) {
    Bytes s;
    s.header(1);
    s.library(2, kLibrary);
    s.u8(5).i32(1).str("Outer").i32(1).str("inner").u8(2).i32(2);
    s.u8(5).i32(-3).str("Inner").i32(1).str("inner").u8(2).i32(2);
    for (int i = 1; i < depth; ++i) s.u8(1).i32(-3 - i).i32(-3);
    s.u8(10).end();
    return s.b;
}

std::vector<Damaged> damagedCases() {
    auto h = [](Bytes b) { return b.header(1); };
    std::vector<Damaged> c;
    c.push_back({"Empty", {}, 0, "the file is empty"});
    c.push_back({"Json", {'{', '"', 'a', '"', ':', '1', '}'}, 0, "not a BinaryFormatter stream: it starts with 0x7B"});
    c.push_back({"ShortHeader", {0, 1, 0}, 1, "the file ends inside the header"});
    c.push_back({"Version2", Bytes{}.u8(0).i32(1).i32(-1).i32(2).i32(0).b, 9, "format version 2.0"});
    c.push_back({"UnknownRecord", h({}).u8(0x2A).b, 17, "byte 0x2A, which is no record type"});
    c.push_back({"MethodCall", h({}).u8(21).b, 17, "a MethodCall record (21)"});
    c.push_back({"NoMessageEnd", h({}).u8(6).i32(1).str("a").b, 24, "the file ends inside the stream"});
    c.push_back({"DanglingReference", h({}).u8(16).i32(1).i32(1).u8(9).i32(99).end().b, 26,
                 "a reference to object 99, which the file never defines"});
    c.push_back({"NoRoot", Bytes{}.header(5).u8(6).i32(1).str("a").end().b, 1, "names object 5 as the root"});
    c.push_back({"UnknownClassMetadata", h({}).u8(1).i32(1).i32(77).b, 22, "object 77, which no earlier class record"});
    c.push_back({"UnknownLibrary", h({}).u8(5).i32(1).str("C").i32(0).i32(9).b, 28, "library 9 is used before"});
    c.push_back({"DuplicateId", h({}).u8(6).i32(1).str("a").u8(6).i32(1).str("b").end().b, 24, "object id 1 is defined twice"});
    c.push_back({"HugePrimitiveArray", h({}).u8(15).i32(1).i32(0x7FFFFFFF).u8(8).end().b, 17, "bytes are left"});
    c.push_back({"HugeObjectArray", h({}).u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end().b, 17,
                 "items the reader still allows"});
    c.push_back({"NullRunOverrun", h({}).u8(16).i32(1).i32(2).u8(13).u8(5).end().b, 26, "a run of 5 nulls overruns"});
    c.push_back({"ZeroNullRun", h({}).u8(16).i32(1).i32(2).u8(13).u8(0).end().b, 26, "a run of 0 nulls"});
    c.push_back({"NullRunAsMember", h({}).u8(4).i32(1).str("C").i32(1).str("m").u8(2).u8(13).u8(2).end().b, 31,
                 "a run of nulls where a single member value"});
    c.push_back({"NegativeMemberCount", h({}).u8(4).i32(1).str("C").i32(-1).b, 24, "a negative count (-1)"});
    c.push_back({"StringPastTheEnd", h({}).u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0x03).u8('a').b, 22,
                 "a string of 65535 bytes"});
    c.push_back({"SixByteLength", h({}).u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x01).b, 22,
                 "more than 5 bytes"});
    c.push_back({"BadPrimitiveCode", h({}).u8(15).i32(1).i32(1).u8(4).b, 26, "primitive type code 4"});
    c.push_back({"BadBinaryType", h({}).u8(4).i32(1).str("C").i32(1).str("m").u8(9).b, 30, "member type code 9"});
    c.push_back({"RankZero", h({}).u8(7).i32(1).u8(0).i32(0).b, 23, "an array of rank 0"});
    c.push_back({"BadShape", h({}).u8(7).i32(1).u8(6).b, 22, "array shape 6"});
    c.push_back({"NestingTooDeep", nestedStructs(100), kSomewhere, "records nested deeper than 64"});
    Damaged few{"TooManyObjects", h({}).u8(16).i32(1).i32(3).u8(6).i32(2).str("a").u8(6).i32(3).str("b").u8(6).i32(4).str("c").end().b,
                 40, "more than 3 objects"};
    few.limits.maxNodes = 3;
    c.push_back(few);
    return c;
}

class ReaderRejects : public ::testing::TestWithParam<Damaged> {};

TEST_P(ReaderRejects, WithTheOffsetAndWhatWasExpected) {
    const Damaged& d = GetParam();
    nrbf::ReadResult r = nrbf::read(d.bytes, d.limits);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error->message.find(d.message), std::string::npos) << r.error->message;
    if (d.offset != kSomewhere) {
        EXPECT_EQ(r.error->offset, d.offset) << r.error->message;
    }
    EXPECT_LE(r.error->offset, d.bytes.size());
    EXPECT_EQ(r.document.graph, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Streams, ReaderRejects, ::testing::ValuesIn(damagedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, NestingWithinTheLimitIsFine) {
    nrbf::ReadResult r = nrbf::read(nestedStructs(60));
    ASSERT_TRUE(r.ok()) << r.error->describe();
    auto* outer = std::get<Object*>(r.document.root);
    EXPECT_TRUE(std::get<Object*>(outer->members[0])->cls->valueType);
}

}  // namespace

namespace {

// A class record naming one member twice ("a", "b", "a": Int32 1, 2, 3): the decoder reads
// members by name, and a name always means its first member, however the reads are ordered.
TEST(Reader, RepeatedMemberNameMeansItsFirstMember) {
    Bytes s;
    s.header(1);
    s.library(2, kLibrary);
    s.u8(5).i32(1).str("Twice").i32(3).str("a").str("b").str("a");
    s.u8(0).u8(0).u8(0).u8(8).u8(8).u8(8).i32(2);
    s.i32(1).i32(2).i32(3);
    s.end();
    nrbf::ReadResult r = nrbf::read(s.b);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    const Object* o = std::get<Object*>(r.document.root);
    EXPECT_FALSE(o->cls->distinctNames);
    nrbf::Decoder d;
    const int ab[] = {d.primitive<std::int32_t>(o, "a"), d.primitive<std::int32_t>(o, "b"), d.primitive<std::int32_t>(o, "a")};
    EXPECT_EQ(std::vector<int>(std::begin(ab), std::end(ab)), (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(d.ok()) << d.error();
}

}  // namespace

namespace {

// The typed class record of "Pt" (one Int32 member "x", library 3) with id `id`, as a top-level
// record, and its value.
void pointRecord(Bytes& s, std::int32_t id, std::int32_t x) {
    s.u8(5).i32(id).str("Pt").i32(1).str("x").u8(0).u8(8).i32(3).i32(x);
}

// Classes read before are remembered across documents; what one document learns of a class
// (that it is a struct, met inline after all) stays in that document, and a class described
// twice in one document is two classes there, as in any first read.
TEST(Reader, ClassesReadAgainKeepWhatEachDocumentSays) {
    // #10 a Pt at the top level, then in the root's items a reference to it and a second Pt
    // written inline with the class of #10: a struct, so #10 is one too.
    Bytes flipped;
    flipped.header(1);
    flipped.library(3, kLibrary);
    pointRecord(flipped, 10, 7);
    flipped.u8(16).i32(1).i32(2);
    flipped.u8(9).i32(10);
    flipped.u8(1).i32(11).i32(10).i32(8);
    flipped.end();
    // #10 alone: a plain class.
    Bytes plain;
    plain.header(10);
    plain.library(3, kLibrary);
    pointRecord(plain, 10, 5);
    plain.end();
    // The same description twice, #10 and #20.
    Bytes twice;
    twice.header(1);
    twice.library(3, kLibrary);
    pointRecord(twice, 10, 1);
    pointRecord(twice, 20, 2);
    twice.u8(16).i32(1).i32(2);
    twice.u8(9).i32(10);
    twice.u8(9).i32(20);
    twice.end();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        nrbf::ReadResult a = nrbf::read(flipped.b);
        ASSERT_TRUE(a.ok()) << a.error->describe();
        const Array* items = std::get<Array*>(a.document.root);
        const Object* top = std::get<Object*>(items->items[0]);
        const Object* inlined = std::get<Object*>(items->items[1]);
        EXPECT_TRUE(top->cls->valueType);
        EXPECT_EQ(top->cls, inlined->cls);
        EXPECT_EQ(std::get<std::int32_t>(*inlined->member("x")), 8);

        nrbf::ReadResult b = nrbf::read(plain.b);
        ASSERT_TRUE(b.ok()) << b.error->describe();
        const Object* alone = std::get<Object*>(b.document.root);
        EXPECT_FALSE(alone->cls->valueType) << "what the first document learnt stays there";
        EXPECT_EQ(std::get<std::int32_t>(*alone->member("x")), 5);
        EXPECT_TRUE(a.document.graph->objects().front().cls->valueType) << "and what the second read leaves it";

        nrbf::ReadResult c = nrbf::read(twice.b);
        ASSERT_TRUE(c.ok()) << c.error->describe();
        const Array* both = std::get<Array*>(c.document.root);
        const Object* first = std::get<Object*>(both->items[0]);
        const Object* second = std::get<Object*>(both->items[1]);
        EXPECT_NE(first->cls, second->cls);
        EXPECT_EQ(first->cls->name, "Pt");
        EXPECT_EQ(second->cls->members.size(), 1u);
        EXPECT_EQ(std::get<std::int32_t>(*second->member("x")), 2);
    }
}

}  // namespace
