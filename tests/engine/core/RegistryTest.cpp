/*
 * Tests how C++ types, their fields and their operations are reached by name at run time. Small
 * components and a class of statics are registered through builder callbacks, then read, written
 * and called through the resulting type information with loosely typed values. The last test feeds
 * references of the wrong type to fields and compares the exact error texts. The registry is
 * shared by the whole process, so a type may be registered again by another test.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/core/Registry.h"

using namespace coretest;

namespace {

struct Monster : Component {
    int health = 3;
    void TakeDamage() { --health; }
};
struct Scarecrow : Monster {
    float sight = 10;
    std::string said;
    // Takes four different parameter types and leaves a visible trace of each, so a wrongly
    // converted argument shows up in said or sight.
    void Say(std::string s, int times, bool loud, float pitch) {
        for (int i = 0; i < times; ++i) said += s;
        if (loud) said += "!";
        sight = pitch;
    }
};
struct Wrong : Component {
    // The name is the point: scene files use the key "type" in a component to name its type, so a
    // field called that would clash.
    int type = 0;
};

// Holds references to a registered type and to one that never registers.
struct Unnamed : Component {};
struct Keeper : Component {
    Ref<Monster> monster;
    Ref<Unnamed> unnamed;
};
// Related to neither Monster nor Unnamed, so a reference to it must be refused by both fields of
// Keeper.
struct Stray : Component {};

struct Globals {
    static inline int level = 0;
    // Starts as a null pointer, which the field must read as null until the first write creates
    // the list.
    static inline std::shared_ptr<std::vector<bool>> saved;
    static void Bump(int n) { level += n; }
};

TEST(Registry, DerivedTypesInheritFieldsAndOpsAndOpsConvertTheirArguments) {
    registry().type<Monster>("Monster", [](TypeBuilder<Monster>& t) {
        t.field("health", &Monster::health).op("TakeDamage", &Monster::TakeDamage);
    });
    registry().type<Scarecrow>("Scarecrow", [](TypeBuilder<Scarecrow>& t) {
        t.base<Monster>().field("sight", &Scarecrow::sight).op("Say", &Scarecrow::Say);
        // Worked out from health on every read, with no member behind it, so the builder is given
        // its type name and a getter only.
        t.readOnly("alive", "bool", [](const Scarecrow& s) { return s.health > 0; });
    });
    WorldFixture f;
    auto& s = f.world.createObject("S").addComponent<Scarecrow>();
    const TypeInfo& info = s.type();
    EXPECT_EQ(info.name, "Scarecrow");
    EXPECT_TRUE(info.isA(*registry().findType("Monster")));
    ASSERT_NE(info.field("health"), nullptr);
    // The operation was registered on Monster and is found here through the base given to
    // Scarecrow; health goes from 3 to 2.
    info.op("TakeDamage")->call(&s, {});
    EXPECT_EQ(s.health, 2);
    EXPECT_EQ(info.field("health")->get(&s).number(), 2);
    // Numbers are converted to the parameter types: 2.0 becomes the int 2, 1 becomes true and 3
    // becomes 3.0f. That appends "ho" twice and then "!".
    const Value args[] = {Value("ho"), Value(2.0), Value(1), Value(3)};
    info.op("Say")->call(&s, args);
    EXPECT_EQ(s.said, "hoho!");
    EXPECT_FLOAT_EQ(s.sight, 3);
    // Missing arguments take their type's empty value.
    info.op("Say")->call(&s, std::span<const Value>(args, 1));
    // With only the string given, times is 0 and loud is false, so nothing is appended.
    EXPECT_EQ(s.said, "hoho!");
    // A worked-out field reads like any other and refuses to be set.
    EXPECT_EQ(info.field("alive")->get(&s).toText(), "true");
    DecodeContext ctx;
    // set() reports a refusal through the text it returns, so the caller has to look at the
    // result.
    EXPECT_NE(info.field("alive")->set(&s, Value(false), ctx).find("'alive' is read-only"), std::string::npos);
    // A search by the base type also finds objects that carry a derived component.
    EXPECT_EQ(f.world.findComponentsOfType(*registry().findType("Monster")).size(), 1u);
    EXPECT_EQ(f.world.find("S")->getComponent("Monster"), &s);
}

TEST(Registry, StaticClassFieldsAndReservedNames) {
    registry().staticClass("Globals", [](StaticClassBuilder& b) {
        b.field("level", &Globals::level).field("saved", &Globals::saved).op("Bump", &Globals::Bump);
    });
    const StaticClassInfo* g = registry().findStaticClass("Globals");
    ASSERT_NE(g, nullptr);
    DecodeContext ctx;
    EXPECT_EQ(g->field("level")->set(nullptr, Value(4), ctx), "");
    const Value two[] = {Value(2)};
    g->op("Bump")->call(nullptr, two);
    // Set to 4 through the field, then raised by 2 through Bump. Statics have no instance, hence
    // the nullptr passed as the object.
    EXPECT_EQ(Globals::level, 6);
    // A shared list is made on first write and read back whole; null is null.
    EXPECT_TRUE(g->field("saved")->get(nullptr).isNull());
    EXPECT_EQ(g->field("saved")->set(nullptr, parseValueText("(true, false)"), ctx), "");
    ASSERT_TRUE(Globals::saved);
    EXPECT_EQ(*Globals::saved, (std::vector<bool>{true, false}));
    EXPECT_NE(g->field("level")->set(nullptr, Value("x"), ctx).find("expected an integer"), std::string::npos);

    LogCapture log;
    registry().type<Wrong>("Wrong", [](TypeBuilder<Wrong>& t) { t.field("type", &Wrong::type); });
    EXPECT_TRUE(log.contains("may not be called 'type'"));
}

TEST(Registry, AReferenceOfTheWrongTypeIsRefusedWithReadableTypeNames) {
    registry().type<Monster>("Monster");
    registry().type<Keeper>("Keeper", [](TypeBuilder<Keeper>& t) { t.field("monster", &Keeper::monster).field("unnamed", &Keeper::unnamed); });
    WorldFixture f;
    Keeper& k = f.world.createObject("K").addComponent<Keeper>();
    Stray& stray = f.world.createObject("Stray").addComponent<Stray>();
    const TypeInfo& info = k.type();
    // Taken from the world so that the RefPath cases can look up objects in it; the plain
    // DecodeContext in the other tests is enough for simple values.
    DecodeContext ctx = f.world.immediateContext();
    // The handle is the component's own, not that of the object holding it.
    const Value strayValue = ObjectValue{stray.handle()};
    struct Case {
        const char* field;
        Value value;
        const char* error;
    };
    // Each field is tried with a direct handle and with a path, since the two fail with different
    // messages. The last path names no object, so the search ends before any component type
    // matters.
    const Case cases[] = {
        {"monster", strayValue, "the object given is not a Monster"},  // the registered name
        {"unnamed", strayValue, "the object given is not a (anonymous namespace)::Unnamed"},  // the C++ name
        {"monster", RefPath{"Stray", "", false}, "object 'Stray' has no component Monster"},
        {"unnamed", RefPath{"Stray", "", false}, "object 'Stray' has no component (anonymous namespace)::Unnamed"},
        {"monster", RefPath{"Nowhere", "", false}, "no object at path 'Nowhere'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(info.field(c.field)->set(&k, c.value, ctx), c.error);
    }
    // A refused value must leave the reference empty, not half set.
    EXPECT_FALSE(k.monster);
    EXPECT_FALSE(k.unnamed);
}

}  // namespace
