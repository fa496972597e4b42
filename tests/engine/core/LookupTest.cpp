#include <gtest/gtest.h>

#include <functional>

#include "Fixture.h"

using namespace coretest;

namespace {

// Scene:   Root(Player) -> [Mid -> [Leaf(Enemy, inactive)], Other(Enemy)]   Second(Enemy)
struct LookupFixture : WorldFixture {
    SceneObject& root = world.createObject("Root");
    SceneObject& mid = world.createObject("Mid", &root);
    SceneObject& leaf = world.createObject("Leaf", &mid);
    SceneObject& other = world.createObject("Other", &root);
    SceneObject& second = world.createObject("Second");
    LookupFixture() {
        root.setTag("Player");
        leaf.setTag("Enemy");
        other.setTag("Enemy");
        second.setTag("Enemy");
        for (SceneObject* o : {&root, &mid, &leaf, &other, &second}) o->addComponent<Counter>();
        leaf.setActive(false);
    }
};

TEST(Lookup, ByNamePathTagAndTypeInSceneOrder) {
    LookupFixture f;
    EXPECT_EQ(f.world.find("Other"), &f.other);
    EXPECT_EQ(f.world.find("Root/Mid"), &f.mid);
    EXPECT_EQ(f.world.find("Leaf"), nullptr);  // inactive
    EXPECT_EQ(f.world.find("Root/Mid/Leaf"), nullptr);
    EXPECT_EQ(f.world.findPathAny("Root/Mid/Leaf"), &f.leaf);
    EXPECT_EQ(f.mid.findChild("Leaf"), &f.leaf);  // children by name find inactive ones too
    EXPECT_EQ(f.root.findChild("Mid/Leaf"), &f.leaf);
    EXPECT_EQ(f.world.findWithTag("Enemy"), &f.other);
    EXPECT_EQ(f.world.findAllWithTag("Enemy"), (std::vector<SceneObject*>{&f.other, &f.second}));
    std::vector<std::string> names;
    for (Counter* c : f.world.findObjectsOfType<Counter>()) names.push_back(c->object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Mid", "Other", "Second"}));
    EXPECT_EQ(f.world.findComponentsOfType(typeInfoFor<Counter>(), true).size(), 5u);
    EXPECT_EQ(f.leaf.path(), "Root/Mid/Leaf");
    EXPECT_EQ(f.root.getComponentInChildren<Counter>(), f.root.getComponent<Counter>());
    EXPECT_EQ(f.mid.getComponentsInChildren<Counter>().size(), 1u);
    EXPECT_EQ(f.mid.getComponentsInChildren<Counter>(true).size(), 2u);
    EXPECT_EQ(f.leaf.getComponentInParent<Counter>(), f.leaf.getComponent<Counter>());
}

// find() and findWithTag() keep their answers between changes: each change that can alter an
// answer is made after the same question was asked, and the next answer must follow it.
TEST(Lookup, AnswersFollowEveryChangeOfTheScene) {
    LookupFixture f;
    struct Step {
        const char* what;
        std::function<void(LookupFixture&)> change;
        std::function<SceneObject*(LookupFixture&)> byName;  // find("Leaf") after the change
        std::function<SceneObject*(LookupFixture&)> byTag;   // findWithTag("Enemy") after it
    };
    const std::vector<Step> steps = {
        {"activated", [](LookupFixture& x) { x.leaf.setActive(true); },
         [](LookupFixture& x) { return &x.leaf; }, [](LookupFixture& x) { return &x.leaf; }},
        {"parent deactivated", [](LookupFixture& x) { x.mid.setActive(false); },
         [](LookupFixture&) { return nullptr; }, [](LookupFixture& x) { return &x.other; }},
        {"parent active again", [](LookupFixture& x) { x.mid.setActive(true); },
         [](LookupFixture& x) { return &x.leaf; }, [](LookupFixture& x) { return &x.leaf; }},
        {"retagged", [](LookupFixture& x) { x.leaf.setTag("Untagged"); },
         [](LookupFixture& x) { return &x.leaf; }, [](LookupFixture& x) { return &x.other; }},
        {"renamed", [](LookupFixture& x) { x.leaf.setName("Gone"); },
         [](LookupFixture&) { return nullptr; }, [](LookupFixture& x) { return &x.other; }},
        {"another takes the name", [](LookupFixture& x) { x.second.setName("Leaf"); },
         [](LookupFixture& x) { return &x.second; }, [](LookupFixture& x) { return &x.other; }},
        {"moved before the others", [](LookupFixture& x) { x.second.transform().setParent(&x.root); x.second.transform().setSiblingIndex(0); },
         [](LookupFixture& x) { return &x.second; }, [](LookupFixture& x) { return &x.second; }},
        {"a new one made after the others", [](LookupFixture& x) { x.world.createObject("Leaf").setTag("Enemy"); },
         [](LookupFixture& x) { return &x.second; }, [](LookupFixture& x) { return &x.second; }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        (void)f.world.find("Leaf"), (void)f.world.findWithTag("Enemy");  // asked before the change
        s.change(f);
        EXPECT_EQ(f.world.find("Leaf"), s.byName(f));
        EXPECT_EQ(f.world.findWithTag("Enemy"), s.byTag(f));
    }
    // Removed objects are never answered: the second "Leaf" goes, then the first.
    f.world.destroy(f.second);
    f.world.step(0.02f);
    ASSERT_NE(f.world.find("Leaf"), nullptr);
    EXPECT_NE(f.world.find("Leaf")->parent(), &f.root);  // the one made at the top
    f.world.destroy(*f.world.find("Leaf"));
    f.world.step(0.02f);
    EXPECT_EQ(f.world.find("Leaf"), nullptr);
    EXPECT_EQ(f.world.findWithTag("Enemy"), &f.other);
}

// A family of component types, some registered, some not, to look up by their C++ types.
struct Shape : Component {};
struct Round : Shape {};
struct Ball final : Round {};
struct Box final : Shape {};
struct Unlisted : Round {};  // never registered
struct Noisy {               // an interface that is not a component
    virtual ~Noisy() = default;
};
struct Bell final : Shape, Noisy {};

TEST(Lookup, TypedComponentLookupFollowsTheCxxTypes) {
    registry().type<Shape>("LookupShape");
    registry().type<Round>("LookupRound", [](TypeBuilder<Round>& t) { t.base<Shape>(); });
    registry().type<Ball>("LookupBall", [](TypeBuilder<Ball>& t) { t.base<Round>(); });
    registry().type<Box>("LookupBox");  // its base is not listed to the registry
    WorldFixture f;
    SceneObject& a = f.world.createObject("A");
    Ball& ball = a.addComponent<Ball>();
    SceneObject& b = f.world.createObject("B");
    Box& box = b.addComponent<Box>();
    Unlisted& unlisted = b.addComponent<Unlisted>();
    SceneObject& c = f.world.createObject("C");
    Bell& bell = c.addComponent<Bell>();
    // Asked twice: the second answer comes from what the first one remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a.getComponent<Ball>(), &ball);
        EXPECT_EQ(a.getComponent<Round>(), &ball);
        EXPECT_EQ(a.getComponent<Shape>(), &ball);
        EXPECT_EQ(a.getComponent<Component>(), &ball);
        EXPECT_EQ(a.getComponent<Box>(), nullptr);
        EXPECT_EQ(a.getComponent<Unlisted>(), nullptr);
        EXPECT_EQ(b.getComponent<Shape>(), &box);  // the first in order, though not listed as a Shape
        EXPECT_EQ(b.getComponent<Round>(), &unlisted);
        EXPECT_EQ(b.getComponent<Unlisted>(), &unlisted);
        EXPECT_EQ(b.getComponents<Shape>(), (std::vector<Shape*>{&box, &unlisted}));
        EXPECT_EQ(b.getComponent<Ball>(), nullptr);
        EXPECT_EQ(c.getComponent<Noisy>(), static_cast<Noisy*>(&bell));
        EXPECT_EQ(a.getComponent<Noisy>(), nullptr);
        EXPECT_EQ(c.getComponent<Shape>(), static_cast<Shape*>(&bell));
    }
    // The registry's base chain is what names mean: a Box is not a LookupShape by name.
    EXPECT_EQ(a.getComponent("LookupShape"), &ball);
    EXPECT_EQ(b.getComponent("LookupShape"), nullptr);
}

TEST(Lookup, ReparentingKeepsTheWorldPoseAndTheOrder) {
    LookupFixture f;
    f.root.transform().setPosition({10, 0, 0});
    f.root.transform().setEulerAngles({0, 90, 0});
    f.second.transform().setPosition({10, 0, 5});
    f.second.transform().setParent(&f.root);
    const Vec3 p = f.second.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // +Z of the parent turned by a yaw of 90 is +X: the child sits 5 m behind along -X locally.
    EXPECT_NEAR(f.second.transform().localPosition().x, -5, 1e-4);
    EXPECT_EQ(f.root.transform().childCount(), 3u);
    EXPECT_EQ(&f.root.transform().child(2), &f.second);
    EXPECT_EQ(f.world.findAllWithTag("Enemy"), (std::vector<SceneObject*>{&f.other, &f.second}));
    // A parent cannot become its own child's child.
    LogCapture log;
    f.root.transform().setParent(&f.leaf);
    EXPECT_EQ(f.root.parent(), nullptr);
    EXPECT_TRUE(log.contains("descendant"));
}

TEST(Math, EulerAnglesRoundTripAndPointForward) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {80, 270, 0}, {350, 45, 5}, {0, 180, 0}};
    for (const Vec3& e : cases) {
        const Vec3 back = eulerFromQuat(quatFromEuler(e));
        const Quat a = quatFromEuler(e), b = quatFromEuler(back);
        EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f) << e.x << " " << e.y << " " << e.z;
    }
    const Vec3 f = quatFromEuler({0, 90, 0}) * kForward;
    EXPECT_NEAR(f.x, 1, 1e-5);
    const Vec3 down = quatFromEuler({90, 0, 0}) * kForward;
    EXPECT_NEAR(down.y, -1, 1e-5);  // positive pitch looks down
    EXPECT_NEAR(deltaAngle(350, 10), 20, 1e-5);
    EXPECT_NEAR(angleBetween({1, 0, 0}, {0, 0, 1}), 90, 1e-4);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.range(-2.0f, 3.0f);
        EXPECT_EQ(x, b.range(-2.0f, 3.0f));
        EXPECT_GE(x, -2.0f);
        EXPECT_LE(x, 3.0f);
        const int n = a.range(0, 5);
        EXPECT_EQ(n, b.range(0, 5));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 5);
        differs |= c.range(0, 1000) != a.range(0, 1000) + 0 * b.range(0, 1000);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.range(3, 3), 3);
}

}  // namespace
