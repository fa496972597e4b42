// World poses kept between calls: after any change to an object or one above it, the world
// position, rotation, scale and matrix read what the chain of local values gives, exactly;
// the pose count moves with every such change and stays when nothing moves.
#include <gtest/gtest.h>

#include <functional>

#include "Fixture.h"

using namespace coretest;

namespace {

// Scale applies first, then rotation, then translation. The comparisons are exact, so multiplying
// in another order could differ in the last bits and fail.
Mat4 localMatrix(const Transform& t) {
    return glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1), t.localScale());
}

// The world values worked out from the locals, walking up the parents.
Mat4 chainMatrix(const SceneObject& o) { return o.parent() ? chainMatrix(*o.parent()) * localMatrix(o.transform()) : localMatrix(o.transform()); }
// Rotations multiply from the topmost parent down, with the parent on the left. Scale plays no
// part here, even under a parent scaled unevenly.
Quat chainRotation(const SceneObject& o) {
    return o.parent() ? chainRotation(*o.parent()) * o.transform().localRotation() : o.transform().localRotation();
}
// Multiplies axis by axis and ignores the rotations in between, so under a rotated, unevenly
// scaled parent it is not the full effect of the matrix.
Vec3 chainScale(const SceneObject& o) { return o.parent() ? chainScale(*o.parent()) * o.transform().localScale() : o.transform().localScale(); }
// The local position goes through the parent's matrix as a point: w = 1 lets the parent's
// translation count. An object without a parent is already in world space.
Vec3 chainPosition(const SceneObject& o) {
    return o.parent() ? Vec3(chainMatrix(*o.parent()) * Vec4(o.transform().localPosition(), 1)) : o.transform().localPosition();
}

// Members are initialized in the order they are declared: the world must come first, and each
// parent before the child that names it.
struct Chain {
    World w{Project{}};
    SceneObject& root = w.createObject("Root");
    SceneObject& mid = w.createObject("Mid", &root);
    SceneObject& leaf = w.createObject("Leaf", &mid);
    SceneObject& other = w.createObject("Other");
    Chain() {
        root.transform().setLocalPosition(Vec3(1, 2, 3));
        mid.transform().setLocalEulerAngles(Vec3(10, 20, 30));
        // The uneven scale and the rotation on the middle object make leaf's world position depend
        // on both, so a mistake in either shows.
        mid.transform().setLocalScale(Vec3(2, 1, 0.5f));
        leaf.transform().setLocalPosition(Vec3(0.5f, -1, 4));
        other.transform().setLocalPosition(Vec3(-3, 0, 7));
    }
};

// Compares without a tolerance, so a value left over from before a change fails. It also reads the
// pose of the object, which the test relies on to have values kept before the change.
void expectExact(const SceneObject& o, const std::string& what) {
    const Transform& t = o.transform();
    EXPECT_EQ(t.position(), chainPosition(o)) << what << ": " << o.name();
    EXPECT_EQ(t.rotation(), chainRotation(o)) << what << ": " << o.name();
    EXPECT_EQ(t.lossyScale(), chainScale(o)) << what << ": " << o.name();
    EXPECT_EQ(t.localToWorld(), chainMatrix(o)) << what << ": " << o.name();
}

struct Change {
    const char* name;
    std::function<void(Chain&)> apply;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
// bytes, so it has to stay in the same namespace as Change.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class WorldPose : public ::testing::TestWithParam<Change> {};

TEST_P(WorldPose, FollowsEveryChangeAboveAndAtTheObject) {
    Chain c;
    for (SceneObject* o : {&c.root, &c.mid, &c.leaf, &c.other}) expectExact(*o, "before");  // read: kept from here on
    // Taken after the reads above, so any difference later comes from the change and not from the
    // first reading.
    const uint32_t before = c.leaf.transform().poseVersion();
    GetParam().apply(c);
    for (SceneObject* o : {&c.root, &c.mid, &c.leaf, &c.other}) expectExact(*o, GetParam().name);
    EXPECT_NE(c.leaf.transform().poseVersion(), before) << GetParam().name;
}

// Each change touches root, mid or leaf, because the test wants leaf's pose count to move; a
// change to other alone would fail. The reparenting cases check against the new chain of parents,
// whichever way the locals were treated.
INSTANTIATE_TEST_SUITE_P(
    coreTransform, WorldPose,
    ::testing::Values(Change{"rootPosition", [](Chain& c) { c.root.transform().setLocalPosition(Vec3(4, 5, 6)); }},
                      Change{"rootWorldPosition", [](Chain& c) { c.root.transform().setPosition(Vec3(-1, 0, 2)); }},
                      Change{"midRotation", [](Chain& c) { c.mid.transform().setLocalRotation(quatFromEuler(Vec3(0, 90, 0))); }},
                      Change{"midWorldRotation", [](Chain& c) { c.mid.transform().setRotation(quatFromEuler(Vec3(45, 0, 0))); }},
                      Change{"midEuler", [](Chain& c) { c.mid.transform().setLocalEulerAngles(Vec3(0, 0, 60)); }},
                      Change{"midScale", [](Chain& c) { c.mid.transform().setLocalScale(Vec3(3, 3, 3)); }},
                      Change{"rootRotate", [](Chain& c) { c.root.transform().rotate(Vec3(0, 30, 0)); }},
                      Change{"rootTranslate", [](Chain& c) { c.root.transform().translate(Vec3(0, 1, 0)); }},
                      Change{"rootLookAt", [](Chain& c) { c.root.transform().lookAt(Vec3(10, 0, 0)); }},
                      Change{"leafPosition", [](Chain& c) { c.leaf.transform().setLocalPosition(Vec3(9, 9, 9)); }},
                      Change{"midToOtherKeepingWorld", [](Chain& c) { c.mid.transform().setParent(&c.other); }},
                      Change{"midToOtherKeepingLocal", [](Chain& c) { c.mid.transform().setParent(&c.other, false); }},
                      Change{"midToTheTop", [](Chain& c) { c.mid.transform().setParent(nullptr, false); }},
                      Change{"twoChangesUnread",
                             [](Chain& c) {
                                 // No pose is read between the two changes, so the second one
                                 // meets values that are already out of date and must not be lost.
                                 c.root.transform().setLocalPosition(Vec3(0, 0, 0));
                                 c.mid.transform().setLocalPosition(Vec3(1, 1, 1));
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(coreTransform, PoseCountStaysWhenNothingMoves) {
    Chain c;
    const uint32_t leaf = c.leaf.transform().poseVersion(), other = c.other.transform().poseVersion();
    for (int i = 0; i < 3; ++i) {
        (void)c.leaf.transform().position();
        (void)c.root.transform().rotation();
        // Neither reading a pose nor passing a frame may count as a move.
        c.w.step(0.02f);
    }
    EXPECT_EQ(c.leaf.transform().poseVersion(), leaf);
    // A move elsewhere leaves it too.
    c.other.transform().setLocalPosition(Vec3(1, 1, 1));
    EXPECT_EQ(c.leaf.transform().poseVersion(), leaf);
    EXPECT_NE(c.other.transform().poseVersion(), other);
}

TEST(coreTransform, ChildMadeUnderAMovedParentStartsWhereTheParentIsNow) {
    Chain c;
    (void)c.root.transform().position();
    // The root was read just before, so its old pose is kept, and nothing reads it again before
    // the child is made. With no rotation or scale on the root, the child must land at 10 + 1 = 11
    // and not at the old 1 + 1 = 2.
    c.root.transform().setLocalPosition(Vec3(10, 0, 0));
    SceneObject& late = c.w.createObject("Late", &c.root);
    late.transform().setLocalPosition(Vec3(1, 0, 0));
    EXPECT_EQ(late.transform().position(), Vec3(11, 0, 0));
    expectExact(late, "late child");
}

}  // namespace
