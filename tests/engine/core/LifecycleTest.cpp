#include <gtest/gtest.h>

#include "Fixture.h"

using namespace coretest;

namespace {

std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
}

using V = std::vector<std::string>;

TEST(Lifecycle, FrameOrderOfOneComponent) {
    WorldFixture f;
    auto& o = f.world.createObject("A");
    f.recorder(o, "a");
    // Created at once when added to an active object; start waits for the frame.
    EXPECT_EQ(take(), (V{"a.create", "a.enable"}));
    f.world.time().fixedDeltaTime = 0.02f;
    f.world.step(0.02f);
    // Physics steps come before the start phase, and a component steps only once started.
    EXPECT_EQ(take(), (V{"a.start", "a.update", "a.late"}));
    f.world.step(0.02f);
    EXPECT_EQ(take(), (V{"a.fixed", "a.update", "a.late"}));
    f.world.destroy(o);
    f.world.step(0.02f);
    // Still exists during the frame it was destroyed in; removed at its end.
    EXPECT_EQ(take(), (V{"a.fixed", "a.update", "a.late", "a.disable", "a.destroy"}));
}

TEST(Lifecycle, InactiveObjectWaitsForActivation) {
    WorldFixture f;
    auto& o = f.world.createObject("A");
    o.setActive(false);
    f.recorder(o, "a");
    f.world.step(0.02f);
    EXPECT_TRUE(take().empty());
    o.setActive(true);
    EXPECT_EQ(take(), (V{"a.create", "a.enable"}));
    f.world.step(0.001f);
    EXPECT_EQ(take(), (V{"a.start", "a.update", "a.late"}));
    o.setActive(false);
    o.setActive(true);
    // Created and started once only.
    EXPECT_EQ(take(), (V{"a.disable", "a.enable"}));
}

// A disabled component on an active object waits, frame after frame, for its start; enabled
// later, it starts in the next frame, and one enabled before the first frame starts in it.
TEST(Lifecycle, DisabledComponentStartsWhenEnabled) {
    WorldFixture f;
    auto& o = f.world.createObject("A");
    auto& late = f.recorder(o, "a");
    late.setEnabled(false);
    auto& other = f.world.createObject("B");
    auto& early = f.recorder(other, "b");
    early.setEnabled(false);
    early.setEnabled(true);
    take();
    f.world.step(0.001f);
    EXPECT_EQ(take(), (V{"b.start", "b.update", "b.late"}));
    for (int i = 0; i < 3; ++i) f.world.step(0.001f);
    EXPECT_EQ(take(), (V{"b.update", "b.late", "b.update", "b.late", "b.update", "b.late"}));
    late.setEnabled(true);
    EXPECT_EQ(take(), (V{"a.enable"}));
    f.world.step(0.001f);
    EXPECT_EQ(take(), (V{"a.start", "a.update", "b.update", "a.late", "b.late"}));
}

TEST(Lifecycle, ParentDeactivationReachesChildrenAndDisabledComponentsSkipFrames) {
    WorldFixture f;
    auto& parent = f.world.createObject("P");
    auto& child = f.world.createObject("C", &parent);
    f.recorder(parent, "p");
    auto& c = f.recorder(child, "c");
    f.world.step(0.001f);
    take();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(take(), (V{"p.disable", "c.disable"}));
    parent.setActive(true);
    take();
    c.setEnabled(false);
    f.world.step(0.001f);
    EXPECT_EQ(take(), (V{"c.disable", "p.update", "p.late"}));
    EXPECT_EQ(c.updates, 1);
}

TEST(Lifecycle, DestroyIsDeferredAndHandlesReadEmptyAfter) {
    WorldFixture f;
    auto& o = f.world.createObject("A");
    auto& child = f.world.createObject("B", &o);
    auto& r = f.recorder(child, "b");
    Ref<SceneObject> ro(o), rc(child);
    Ref<Recorder> rr(r);
    f.world.destroy(o);
    EXPECT_TRUE(ro);  // until the end of the frame it still exists and counts
    EXPECT_TRUE(o.isDestroyed() && child.isDestroyed());
    EXPECT_EQ(f.world.find("B"), &child);
    f.world.step(0.001f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rr);
    EXPECT_EQ(rr.get(), nullptr);
    EXPECT_EQ(f.world.find("B"), nullptr);
    // A new object reusing the slot does not revive an old handle.
    auto& again = f.world.createObject("again");
    EXPECT_FALSE(ro);
    EXPECT_EQ(Ref<SceneObject>(again).get(), &again);
}

TEST(Lifecycle, AReusedSlotDoesNotReviveTheOldHandle) {
    // One object alone, so that the next one made takes exactly its slot.
    WorldFixture f;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SceneObject& gone = f.world.createObject("Gone");
        const Ref<SceneObject> old(gone);
        f.world.destroy(gone);
        f.world.step(0.02f);
        SceneObject& next = f.world.createObject("Next");
        ASSERT_EQ(next.handle().index, old.handle().index) << "the test needs the slot reused";
        EXPECT_NE(next.handle().generation, old.handle().generation);
        EXPECT_FALSE(old);
        EXPECT_EQ(old.get(), nullptr);
        EXPECT_EQ(Ref<SceneObject>(next).get(), &next);
        f.world.destroy(next);
        f.world.step(0.02f);
    }
}

TEST(LifecycleDeathTest, GoingThroughAStaleRefStopsDebugBuilds) {
    WorldFixture f;
    SceneObject& gone = f.world.createObject("Gone");
    const Ref<SceneObject> stale(gone);
    f.world.destroy(gone);
    f.world.step(0.02f);
    // Release builds only read null here; debug builds stop at the bad access.
    EXPECT_DEBUG_DEATH((void)stale.operator->(), "empty or stale Ref");
    EXPECT_DEBUG_DEATH((void)Ref<SceneObject>().operator->(), "empty or stale Ref");
}

TEST(Lifecycle, DelayedDestroyWaitsGameTime) {
    WorldFixture f;
    auto& o = f.world.createObject("A");
    Ref<SceneObject> r(o);
    f.world.destroy(o, 0.5f);
    for (int i = 0; i < 4; ++i) f.world.step(0.1f);
    EXPECT_TRUE(r);
    f.world.step(0.1f);
    EXPECT_FALSE(r);
}

TEST(Lifecycle, ComponentRemovedAloneAndObjectsMadeDuringAPass) {
    WorldFixture f;
    struct Spawner : Component {
        int made = 0;
        void onUpdate() override {
            if (made++ == 0) {
                auto& o = world().createObject("spawned");
                nextLabel() = "s";
                o.addComponent<Recorder>();
            }
        }
    };
    auto& o = f.world.createObject("A");
    o.addComponent<Spawner>();
    auto& r = f.recorder(o, "a");
    f.world.step(0.001f);
    // The new component is created at once but starts and updates from the next frame.
    EXPECT_EQ(take(), (V{"a.create", "a.enable", "a.start", "s.create", "s.enable", "a.update", "a.late"}));
    f.world.destroy(r);
    EXPECT_EQ(o.getComponent<Recorder>(), &r);
    f.world.step(0.001f);
    EXPECT_EQ(take(), (V{"s.start", "a.update", "s.update", "a.late", "s.late", "a.disable", "a.destroy"}));
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, ApplicationPauseReachesActiveComponents) {
    WorldFixture f;
    auto& a = f.world.createObject("A");
    auto& b = f.world.createObject("B");
    f.recorder(a, "a");
    f.recorder(b, "b");
    b.setActive(false);
    take();
    f.world.setApplicationPaused(true);
    f.world.setApplicationPaused(false);
    EXPECT_EQ(take(), (V{"a.pause", "a.resume"}));
}

TEST(Lifecycle, PersistentObjectsSurviveAQuitWithCallbacks) {
    auto w = std::make_unique<World>(testProject());
    registerTestTypes();
    journal().clear();
    auto& o = w->createObject("A");
    nextLabel() = "a";
    o.addComponent<Recorder>();
    w->dontDestroyOnLoad(o);
    EXPECT_TRUE(o.isPersistent());
    take();
    w.reset();
    EXPECT_EQ(take(), (V{"a.disable", "a.destroy"}));
}

TEST(Time, FixedStepsFollowTheScaledAccumulatorAndTheFrameCap) {
    struct Case {
        float dt, scale;
        int frames, fixedSteps;
        double gameTime;
    };
    const Case cases[] = {
        {0.02f, 1, 10, 10, 0.2},   // one step a frame
        {0.01f, 1, 10, 5, 0.1},    // every other frame
        {0.05f, 1, 4, 10, 0.2},    // two or three a frame
        {0.02f, 0, 10, 0, 0.0},    // paused: no step, no game time
        {0.02f, 0.5f, 10, 5, 0.1}, // slow motion
        {1.0f, 1, 1, 5, 0.1},      // a stall is capped at 0.1 s
    };
    for (const auto& c : cases) {
        WorldFixture f;
        struct Steps : Component {
            int n = 0;
            void onFixedUpdate() override { ++n; }
        };
        auto& s = f.world.createObject("S").addComponent<Steps>();
        f.world.step(0);  // its start
        f.world.time().timeScale = c.scale;
        for (int i = 0; i < c.frames; ++i) f.world.step(c.dt);
        EXPECT_EQ(s.n, c.fixedSteps) << "dt " << c.dt << " scale " << c.scale;
        EXPECT_NEAR(f.world.time().time, c.gameTime, 1e-6) << "dt " << c.dt << " scale " << c.scale;
        EXPECT_NEAR(f.world.time().realTime, c.dt * c.frames, 1e-5);
    }
}

}  // namespace
