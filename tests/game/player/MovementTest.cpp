// The player's body: falls measured from their highest point, the airborne limit, crouching
// under a ceiling, speeds and noise flags, footsteps, jumps, ladders, death and getting up.
#include <algorithm>
#include <cmath>

#include "PlayerFixture.h"

using namespace playertest;

namespace {

// ---- falls ----

struct DropCase {
    // Goes into the test's full name through the generator at the end of the suite, so it may hold
    // only letters, digits and underscores and must differ from the other cases' names.
    const char* name;
    Vec3 feet;      // standing near a ledge's edge
    float yaw;      // walking this way takes him over it
    bool portal;    // passing through a portal
    bool dies;
};

// Each case is a test of its own, so SetUp builds a fresh world and resets the static death flag
// and AllScore before it. A case that kills him leaves nothing behind for the next one.
class Drops : public PlayerFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, KillOnlyWhenLongerThanFourMetres) {
    const DropCase& c = GetParam();
    // Ten frames let him come to rest on the ledge. The grounded check that follows makes sure the
    // drop really begins from there and not from the air.
    place(c.feet, c.yaw, 10);
    ASSERT_TRUE(cc->isGrounded());
    ctl->_portal = c.portal;
    touchAxis({0, 1});
    // Long enough for the walk and the fall together: with the gravity of 20 m/s² used in the jump
    // test, 4.5 m take sqrt(2 × 4.5 / 20) = 0.67 s, which leaves about 1.8 s for reaching the
    // edge.
    seconds(2.5f);
    // The pavement's top is at 0.05, so a height under 0.2 means he is down. Without this check
    // the surviving cases would also pass if he never left the ledge.
    EXPECT_LT(feet().y, 0.2f) << "he went over the edge and landed";
    EXPECT_EQ(game::FPSCharControlerPlayer::_playerdead, c.dies);
    // He starts with three and a death takes one, so the count also shows that a deadly landing is
    // charged once.
    EXPECT_EQ(AllScore::CurentPlayerHelth, c.dies ? 2 : 3);
    EXPECT_EQ(ctl->enabled(), !c.dies);
}

// The heights lie slightly above the ledges, and the pavement is at 0.05: 4.6 gives a drop of
// about 4.5 m, 4.1 one of about 4 m. The second must be survived, so the limit itself does not
// kill. The third repeats the first with only the portal flag changed.
INSTANTIATE_TEST_SUITE_P(Player, Drops,
                         ::testing::Values(DropCase{"FourAndAHalfMetres", {10.5f, 4.6f, 1.0f}, 0, false, true},
                                           DropCase{"ExactlyFourMetres", {15.5f, 4.1f, 0}, 90, false, false},
                                           DropCase{"FourAndAHalfThroughAPortal", {10.5f, 4.6f, 1.0f}, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, AFallIsMeasuredFromItsHighestPoint) {
    // A jump from the 4 m ledge adds its height to the drop: 4 m + the jump's rise kills.
    place({14.0f, 4.1f, 0}, 90, 10);
    touchAxis({0, 1});
    // At 4 m/s, 20 frames cover 20 / 60 × 4 = 1.33 m, from x = 14.0 to about 15.3. That is still
    // on the ledge, where the case above stands at 15.5, so the jump takes off from the ground and
    // carries him over the edge.
    frames(20);  // walking towards the edge
    jmenu->PushJump();
    float highest = 0;
    // Runs frame by frame to catch the top of the arc, and gives up after 150 frames (2.5 s), so a
    // missing death fails the test and does not hang it.
    for (int i = 0; i < 150 && !game::FPSCharControlerPlayer::_playerdead; ++i) {
        frames(1);
        highest = std::max(highest, feet().y);
    }
    // Proves that the jump happened: the ledge is near 4.1, so he rose at least a metre above it.
    // Walking off this ledge without a jump is survived, as the exact four-metre case shows.
    EXPECT_GT(highest, 5.1f);
    EXPECT_TRUE(game::FPSCharControlerPlayer::_playerdead);
}

TEST_F(PlayerFixture, SixSecondsAirborneKillsWithoutLanding) {
    ASSERT_TRUE(cc->isGrounded());
    // These are world coordinates, not the area's. With nothing to land on, the measured drop
    // never gets its landing, and only the time in the air can kill him.
    player->transform().setPosition({200, 0, 200});  // off the world: nothing below
    // The two waits stand on either side of the limit: 5.8 s is 0.2 s short of six, and 5.8 + 0.4
    // = 6.2 s is 0.2 s past it.
    seconds(5.8f);
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead) << ctl->tmfall << " " << feet().y;
    EXPECT_GT(ctl->tmfall, 5.5f);
    seconds(0.4f);
    EXPECT_TRUE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 2);
}

TEST_F(PlayerFixture, NoFallIsMeasuredUntilTheFirstLanding) {
    // Set when he is first active, by death and by the menu before a level change.
    ctl->_flip = true;
    // Nine metres is more than twice the deadly height, so he survives only because the flag is
    // set. The landing clears it and takes the ground as the new starting height, which the last
    // two checks confirm.
    player->transform().setPosition(at({0, 9, -1}));
    seconds(2);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_FALSE(ctl->_flip);
    EXPECT_NEAR(ctl->StartYPos, feet().y, 1e-4f);
}

// ---- crouching ----

TEST_F(PlayerFixture, CrouchesUnderALowCeilingAndStandsOnlyWhereThereIsRoom) {
    place({-4, 0.1f, 0}, -90);
    touchAxis({0, 1});
    // Unhindered, 1.5 s at 4 m/s would take him 6 m, from x = -4 to -10. Stopping short of -5.7
    // therefore shows that the ceiling blocks a standing body.
    seconds(1.5f);
    EXPECT_GT(feet().x, -5.7f) << "standing, the tunnel's ceiling stops him at its mouth";

    ctl->_crouchplayer = true;
    seconds(1.2f);
    EXPECT_LT(feet().x, -8.0f) << "crouched, he walks in";
    // `_crouchplayer` is the wish and `ssit` the posture he is really in. They agree here and part
    // below, when the wish is dropped under the ceiling.
    EXPECT_TRUE(ctl->ssit);
    EXPECT_FLOAT_EQ(cc->height, 0.7f);
    EXPECT_NEAR(ctl->m_Camera->transform().localPosition().y, 0.7f, 0.05f);

    ctl->_crouchplayer = false;  // released under the ceiling
    // Halts him inside the tunnel, so the next checks see the wish to stand refused while there is
    // no room, and not a body that has already walked out.
    ctl->_runAxis = {0, 0};
    seconds(0.5f);
    EXPECT_TRUE(ctl->ssit);
    EXPECT_FLOAT_EQ(cc->height, 0.7f);

    ctl->_runAxis = {0, 1};
    // Crouching does not slow him, so 1.8 s at 4 m/s give up to 7.2 m, enough to leave the tunnel.
    // He stands up by himself there, since the wish to crouch was already gone.
    seconds(1.8f);
    EXPECT_LT(feet().x, -12.5f) << "out at the far end";
    EXPECT_FALSE(ctl->ssit);
    EXPECT_FLOAT_EQ(cc->height, 1.8f);
    // The centre is half the height, 1.8 / 2 = 0.9, which keeps the capsule's bottom at his feet.
    // If only one of the two were restored, he would sink or float.
    EXPECT_EQ(cc->center, Vec3(0, 0.9f, 0));
    // The capsule changes at once but the camera glides, so its height is read only after another
    // second.
    seconds(1);
    EXPECT_NEAR(ctl->m_Camera->transform().localPosition().y, 1.6f, 0.05f) << "the camera slid back up";
}

// ---- speeds, noise and footsteps ----

struct PaceCase {
    const char* name;
    Vec2 axis;
    bool runToggle;  // the touch run button
    bool shift;      // LeftShift, read in both modes
    bool crouch;
    float speed;     // m/s over the ground
    // Both are false when he makes no walking or running noise, that is when he crouches or stands
    // still, even with run held.
    bool walkFlag, runFlag;
    int steps;       // footsteps in 1.5 s
};

class Paces : public PlayerFixture, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(Paces, SpeedNoiseFlagsAndFootsteps) {
    const PaceCase& c = GetParam();
    // Leaves room for the fastest case: 7 m/s for 0.2 + 1.5 s is 11.9 m, from x = -5.5 to about
    // 6.4.
    place({-5.5f, 0.1f, -1.5f}, 90, 10);
    touchAxis(c.axis);
    ctl->_runInput = c.runToggle;
    in().setKey(Key::LeftShift, c.shift);
    ctl->_crouchplayer = c.crouch;
    // The start is left out of the measurement, so the distance and the steps below belong to a
    // steady pace.
    seconds(0.2f);
    const Vec3 from = feet();
    const size_t before = rec->clipsStartingWith("step_").size();
    seconds(1.5f);
    const float speed = glm::length(flat(feet() - from)) / 1.5f;
    EXPECT_NEAR(speed, c.speed, 0.1f);
    EXPECT_EQ(ctl->_playerWalk, c.walkFlag);
    EXPECT_EQ(ctl->_playerRun, c.runFlag);
    const int steps = int(rec->clipsStartingWith("step_").size() - before);
    // One step either way is allowed, because the 1.5 s window may open just before or just after
    // a footfall.
    EXPECT_NEAR(steps, c.steps, 1);
}

// The last two cases hold run on purpose: crouching overrides it and keeps 4 m/s without a sound,
// and without a direction it neither moves him nor raises a flag.
INSTANTIATE_TEST_SUITE_P(Player, Paces,
                         ::testing::Values(PaceCase{"Walk", {0, 1}, false, false, false, 4, true, false, 2},
                                           PaceCase{"RunButton", {0, 1}, true, false, false, 7, false, true, 4},
                                           PaceCase{"RunShift", {0, 1}, false, true, false, 7, false, true, 4},
                                           PaceCase{"CrouchedWithRunHeld", {0, 1}, true, false, true, 4, false, false, 0},
                                           PaceCase{"StillWithRunHeld", {0, 0}, true, false, false, 0, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, FootstepsNeverRepeatAClipAndPlayQuietly) {
    place({-5.5f, 0.1f, -1.5f}, 90, 10);
    touchAxis({0, 1});
    ctl->_runInput = true;
    // Ten seconds at 1.2 m/s are only 12 m. Run stays on because the rhythm follows the running
    // state: about 4 steps in 1.5 s give some 26 in ten seconds, over the 20 required below, where
    // walking would give about 13.
    ctl->walkspeed = ctl->RunSpeed = 1.2f;  // a long walk that stays on the pavement
    seconds(10);
    std::vector<std::string> steps;
    for (const auto& s : sounds)
        if (s.clip.rfind("step_", 0) == 0) {
            steps.push_back(s.clip);
            EXPECT_NEAR(s.gain, 0.3f, 1e-4f);
        }
    ASSERT_GT(steps.size(), 20u);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << "step " << i;
    // Sorted as a copy, since `std::unique` drops only equal neighbours, while the order of play
    // in `steps` is still needed for the last check.
    std::vector<std::string> used = steps;
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    EXPECT_EQ(used.size(), 4u);
    EXPECT_EQ(ctl->a_clipsStep[0].name, steps.back()) << "slot 0 holds the clip played last";
}

TEST_F(PlayerFixture, AFootstepWithOneClipOrNoneDoesNotFail) {
    frames(1);
    const size_t before = rec->clipsStartingWith("step_").size();
    // With a single clip the rule against repeats cannot hold, so it plays both times. The third
    // call finds an empty list and plays nothing, which makes two sounds from three calls.
    ctl->a_clipsStep = {ClipRef{"step_stone_1"}};
    ctl->Footstep();
    ctl->Footstep();
    ctl->a_clipsStep.clear();
    ctl->Footstep();
    frames(1);
    EXPECT_EQ(rec->clipsStartingWith("step_").size() - before, 2u);
}

// ---- jumping ----

class PlayerJumps : public PlayerFixture {
protected:
    // Take-offs during `s` seconds.
    int takeOffs(float s) {
        int n = 0;
        bool wasGrounded = cc->isGrounded();
        for (int i = 0; i < int(s / kDt); ++i) {
            frames(1);
            // A take-off is the frame in which he leaves the ground moving upwards. Walking off an
            // edge also ends the contact, but without upward speed, and is not counted.
            if (wasGrounded && !cc->isGrounded() && ctl->moveDirection.y > 0) ++n;
            wasGrounded = cc->isGrounded();
        }
        return n;
    }
};

TEST_F(PlayerJumps, OneTouchPressGivesOneJump) {
    place({0, 0.1f, -2}, 0, 10);
    // Button positions come from the layout, so it must be computed before the centre is asked
    // for.
    ui(*w).layout();
    SceneObject* button = touch->findChild("Toggles/JumpButton");
    const Vec2 at = *ui(*w).centerOf(*button);
    ui(*w).pointerDown(at);
    EXPECT_TRUE(ctl->_jumping);
    // A jump lasts about 2 × 8 / 20 = 0.8 s, so three seconds would have room for several if
    // holding the button repeated it.
    EXPECT_EQ(takeOffs(3), 1) << "holding the button does not jump again";
    ui(*w).pointerUp(at);
    EXPECT_FALSE(ctl->_jumping);
    EXPECT_FALSE(ctl->_jumpingOk);
    EXPECT_EQ(takeOffs(0.5f), 0);
    ui(*w).pointerDown(at);
    EXPECT_EQ(takeOffs(2), 1) << "released and pressed again";
    ui(*w).pointerUp(at);
}

TEST_F(PlayerJumps, AJumpRisesByTheJumpSpeedAgainstGravity) {
    place({0, 0.1f, -2}, 0, 10);
    const float ground = feet().y;
    ctl->JumpActive();
    float top = ground;
    // Sixty frames are one second, longer than the 0.8 s flight, so both the top and the landing
    // fall inside the loop.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        top = std::max(top, feet().y);
    }
    // v² / 2g = 64 / 40 = 1.6 m, less a little for the frame steps.
    EXPECT_NEAR(top - ground, 1.6f, 0.15f);
    EXPECT_TRUE(cc->isGrounded());
}

// ---- ladders ----

TEST_F(PlayerFixture, ClimbsALadderHangsWithoutInputAndWalksOffAtTheTop) {
    place({6.5f, 0.1f, 0}, 90, 10);
    touchAxis({0, 1});
    for (int i = 0; i < 120 && feet().y < 2; ++i) frames(1);
    EXPECT_TRUE(ctl->_lestnicaVert);
    EXPECT_GE(feet().y, 2.0f);
    EXPECT_LT(feet().x, 8.2f) << "held at the wall while climbing";

    ctl->_runAxis = {0, 0};
    // Two frames let the released stick take effect before the height is noted; otherwise the last
    // bit of climbing would count as drift.
    frames(2);
    const float hang = feet().y;
    seconds(1);
    EXPECT_NEAR(feet().y, hang, 1e-3f) << "no input, off the ground: he stays where he is";
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);

    ctl->_runAxis = {0, 1};
    // Goes on until he is both off the ladder and past x = 9.2, so he does not stop at the very
    // edge. The frame limit ends the loop if he gets stuck.
    for (int i = 0; i < 120 && (ctl->_lestnicaVert || feet().x < 9.2f); ++i) frames(1);
    ctl->_runAxis = {0, 0};
    seconds(0.5f);
    EXPECT_FALSE(ctl->_lestnicaVert) << "left the ladder's volume at the top";
    EXPECT_GT(feet().x, 9.0f);
    EXPECT_NEAR(feet().y, 4.56f, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
}

// ---- death and getting up ----

TEST_F(PlayerFixture, DeathSpendsOneCrystalFreezesAndRevivalBringsHimBack) {
    ctl->DeadPlayer();
    // The second call must do nothing: one crystal is spent, 3 to 2, however often death is
    // reported.
    ctl->DeadPlayer();
    EXPECT_TRUE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 2);
    EXPECT_FALSE(ctl->enabled());
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(cc->enabled());
    EXPECT_TRUE(ctl->_flip);
    frames(1);
    ASSERT_FALSE(rec->clipsStartingWith("player_death").empty());
    EXPECT_FLOAT_EQ(sounds.back().gain, 1);
    // The controller is off, so the mirror keeps the value it had when he died.
    EXPECT_FALSE(AllScore::_playerDied);

    // The two positions differ so that the checks can tell which one revival uses. It is this one;
    // a landing from the 12 m spot, if measured, would be far beyond the four-metre limit.
    AllScore::_playerSPos = at({-3, 0.1f, 0});
    AllScore::_playerSavesPosition = at({0, 12, 0});  // a saving spot high above the spawn point
    ctl->m_Camera->fieldOfView = 30;
    ctl->UpPlayer();
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_TRUE(ctl->enabled() && look->enabled() && cc->enabled());
    EXPECT_FLOAT_EQ(ctl->m_Camera->fieldOfView, 60);
    // Checked before any frame runs, so this is the exact place he was put, not where he settled.
    EXPECT_LT(glm::length(feet() - Vec3(-3, 0.1f, 0)), 1e-4f);
    seconds(1);
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead) << "getting up is not a fall";
    EXPECT_EQ(AllScore::CurentPlayerHelth, 2);
    EXPECT_FALSE(AllScore::_playerDied);

    ctl->UpPlayer();  // not dead: nothing
    EXPECT_NEAR(feet().x, -3, 1e-4f);
}

}  // namespace
