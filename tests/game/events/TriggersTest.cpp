// The first level's scripted scare in the barn, its cut-scene and the helpers that keep the
// level fair, all through the real content.
#include "EventsFixture.h"

#include "engine/gfx/Camera.h"
#include "engine/physics/Collider.h"
#include "game/events/ActivTimeline.h"
#include "game/events/EventTargets.h"
#include "game/events/VolumeTriggers.h"
#include "game/player/CameraFPS.h"

namespace eventstest {
namespace {

using engine::Vec3;

// The helpers look their object up by path on every call, so a check made after some play sees the
// scene as it is then, including an object that has since gone.
class BarnScare : public EventsFixture {
protected:
    // The two spots differ only in x, from -3.0 to -6.2, so moving between them is a straight 3.2
    // m step through the barn's entrance.
    const Vec3 outside{-3.0f, 0.01f, 32.5f};
    const Vec3 inDoorway{-6.2f, 0.01f, 32.5f};
    // This reads the state through the parents too, so the lamp also counts as dark when something
    // above it is switched off.
    bool lampOn() const { return ev("Barn/BarnLamp")->activeInHierarchy(); }
    bool lanternOn() const { return ev("Barn/DoorLantern")->activeInHierarchy(); }
    engine::Rigidbody* plank(int i) const { return ev<engine::Rigidbody>("Barn/Planks/Plank_" + std::to_string(i)); }
    // Matches by clip name alone among the recently started sounds, so it does not tell which
    // source played the clip.
    bool soundStarted(const std::string& clip) const {
        for (const auto& s : engine::audio(*world).recentlyStarted())
            if (s.clip == clip) return true;
        return false;
    }
};

TEST_F(BarnScare, TheLampIsDarkAndThePlanksHangUntilThePlayerWalksIn) {
    enter();
    placePlayer(outside, -90);
    run(1);
    EXPECT_FALSE(lampOn());
    EXPECT_TRUE(lanternOn()) << "the lantern at the door is the barn's landmark";
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(plank(i)->isKinematic) << i;
        // A kinematic body ignores gravity, so after a full second the planks must still be within
        // 1 cm of their hanging height.
        EXPECT_NEAR(plank(i)->transform().position().y, 2.95f, 0.01f) << i;
    }
    EXPECT_TRUE(ev("Barn/BarnScare/PlankDrop"));
}

TEST_F(BarnScare, WalkingInLightsTheLampPutsOutTheLanternAndDropsThePlanksOnce) {
    enter();
    placePlayer(outside, -90);
    // Half a second outside comes first, so the changes checked below can only follow from the
    // move into the doorway.
    run(0.5f);
    placePlayer(inDoorway, -90);
    step(3);
    EXPECT_TRUE(lampOn());
    EXPECT_FALSE(lanternOn());
    EXPECT_TRUE(soundStarted("creak_2")) << "the loft creaks as the planks let go";
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(plank(i)->isKinematic) << i;
    EXPECT_FALSE(ev("Barn/BarnScare/PlankDrop")) << "the plank volume fires once and is gone";
    // They fall through the physics service and come to rest on the barn's floor.
    run(3);
    for (int i = 1; i <= 3; ++i) {
        const engine::Rigidbody* p = plank(i);
        // The bounds catch a plank still caught up high, one that sank through the floor, and one
        // that has not yet come to rest.
        EXPECT_LT(p->transform().position().y, 0.3f) << i;
        EXPECT_GT(p->transform().position().y, -0.05f) << i;
        EXPECT_LT(glm::length(p->velocity), 0.05f) << i;
    }
}

TEST_F(BarnScare, TheLampDiesSixSecondsAfterTheEntryUnlessThePlayerDiesFirst) {
    enter();
    placePlayer(inDoorway, -90);
    step(3);
    ASSERT_TRUE(lampOn());
    // The two runs bracket the switch-off: the lamp must still burn about 5.5 s after the entry
    // and be dark by about 6.5 s.
    run(5.5f);
    EXPECT_TRUE(lampOn());
    run(1);
    EXPECT_FALSE(lampOn());
}

TEST_F(BarnScare, ADeathInsideTheSixSecondsLosesTheTimedSwitchAndBringsTheLanternBack) {
    enter();
    placePlayer(inDoorway, -90);
    step(3);
    ASSERT_FALSE(lanternOn());
    // The flag is static and is set directly, so the death is only this flag; it is cleared again
    // before the long wait so that the player counts as living when the six seconds run out.
    game::FPSCharControlerPlayer::_playerdead = true;
    step(2);
    EXPECT_TRUE(lanternOn()) << "while the player is dead the level's landmark is lit again";
    game::FPSCharControlerPlayer::_playerdead = false;
    // Seven seconds is longer than the delay, so a switch-off that had survived the death would
    // have darkened the lamp by now.
    run(7);
    EXPECT_TRUE(lampOn()) << "the timed switch-off was lost with the death";
}

TEST_F(BarnScare, TheRoofsKeptOffInTheDataAreOnInPlay) {
    enter();
    EXPECT_TRUE(ev("Barn/Barn_Roof")->activeSelf());
    EXPECT_TRUE(ev("Chapel/Chapel_Roof")->activeSelf());
}

// ---- the cut-scene ----

class BarnCutscene : public EventsFixture {
protected:
    // On the same line as the doorway but 5.7 m deeper into the barn, at x -11.9 against -6.2.
    const Vec3 atTheBack{-11.9f, 0.01f, 32.5f};
    engine::Camera* cutCam() const { return ev<engine::Camera>("Barn/CutCam"); }
    game::CameraFPS* look() const { return player()->getComponent<game::CameraFPS>(); }
};

TEST_F(BarnCutscene, ThePlayerIsFrozenWhileItPlaysAndGetsControlBackFourSecondsAfterItsEnd) {
    enter();
    // The camera has to start disabled, or finding it enabled later would not show that the
    // cut-scene turned it on.
    ASSERT_FALSE(cutCam()->enabled());
    placePlayer(atTheBack, -90);
    step(2);
    EXPECT_FALSE(controller()->enabled());
    EXPECT_FALSE(look()->enabled());
    EXPECT_TRUE(cutCam()->enabled());
    EXPECT_EQ(engine::drawnCamera(*world), cutCam());
    // Only the collider goes off. The object itself must stay, because it carries the timeline and
    // the text that are read below.
    EXPECT_FALSE(ev<engine::Collider>("Barn/CutsceneVolume")->enabled()) << "it plays once";
    EXPECT_FALSE(ev("Barn/Watcher")->activeSelf());
    // Counted from the trigger, the figure is there at about 2 s and gone at 4 s, and the text is
    // up at 5.2 s. Control is still withheld at 8.7 s and back at 9.4 s, which fits an end near 5
    // s plus the four-second wait.
    run(2);
    EXPECT_TRUE(ev("Barn/Watcher")->activeSelf()) << "the figure stands in the doorway";
    run(2);
    EXPECT_FALSE(ev("Barn/Watcher")->activeSelf());
    EXPECT_FALSE(ev("Barn/CutsceneVolume/Info")->activeSelf());
    run(1.2f);  // the timeline has ended: its end signal shows the text
    EXPECT_TRUE(ev("Barn/CutsceneVolume/Info")->activeSelf());
    EXPECT_FALSE(controller()->enabled());
    run(3.5f);
    EXPECT_FALSE(controller()->enabled());
    run(0.7f);
    EXPECT_TRUE(controller()->enabled());
    EXPECT_TRUE(look()->enabled());
    EXPECT_FALSE(cutCam()->enabled());
    EXPECT_FALSE(ev("Barn/CutsceneVolume/Info")->activeSelf());
    EXPECT_FALSE(ev<game::ActivTimeline>("Barn/CutsceneVolume")->finconec);
}

// ---- the scene-event targets, on the level's own objects ----

TEST_F(EventsFixture, TheRigidBodyEventSettlesOnlyWhenAskedTo) {
    enter();
    auto* planks = ev<game::ActivEventRigBody>("Barn/Planks");
    ASSERT_TRUE(planks);
    // The planks start kinematic, so finding one free below proves that this call released it. The
    // three seconds after Deactiv give any delayed settling time to freeze the body or switch off
    // its collider.
    planks->ActiveOn();
    planks->Deactiv();  // the barn's planks are left to lie where they fall
    run(3);
    EXPECT_FALSE(ev<engine::Rigidbody>("Barn/Planks/Plank_1")->isKinematic);
    EXPECT_TRUE(ev<engine::Collider>("Barn/Planks/Plank_1")->enabled());
}

}  // namespace
}  // namespace eventstest
