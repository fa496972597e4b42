// Looking (yaw of the body, pitch of the camera, limits, inversion, sensitivity) and the
// flashlight (ownership, the two switches, the sweep cycle, what its ray holds).
#include <cmath>

#include "PlayerFixture.h"
#include "engine/core/Registry.h"
#include "game/player/Brathe_slip.h"
#include "game/enemies/enemHealth.h"

using namespace playertest;

namespace {

// A monster stand-in: counts the flashlight's hits.
struct LitMonster : game::enemHealth {
    // Stays at zero unless the beam reaches this object, so the tests need only compare it with
    // zero.
    int hits = 0;
    void TakeDamage() override { ++hits; }
};

void registerLitMonster() {
    registry().type<LitMonster>("LitMonster", [](TypeBuilder<LitMonster>& t) { t.base<game::enemHealth>().field("hits", &LitMonster::hits); });
}

// ---- looking ----

struct PitchCase {
    const char* name;
    float lookY;  // touch look delta per frame (positive: finger up)
    bool invert;
    // The look delta is applied again on each of these frames, so it adds up until a limit stops
    // it.
    int frames;
    float pitch;  // camera pitch afterwards, degrees (negative looks up)
};

class Pitches : public PlayerFixture, public ::testing::WithParamInterface<PitchCase> {};

// Pitch moves by lookY times sensitivity each frame, against the sign of lookY: 2 x 1 x 10 frames
// gives -20, and inverted +20. A delta of 10 over 30 frames would reach -300 but stops at -60; the
// other way it stops at 75, so the limits are not symmetric.
TEST_P(Pitches, StopAtTheLimitsAndFollowTheInversion) {
    const PitchCase& c = GetParam();
    game::CameraFPS::_invetmouse = c.invert;
    AllScore::_moseSpeed = 1;
    // The stick component is switched off so that it cannot overwrite the look axis set by hand.
    player->getComponent<game::JoystikScript>()->setEnabled(false);
    look->_lookAxis = {0, c.lookY};
    frames(c.frames);
    EXPECT_NEAR(look->camFinel.x, c.pitch, 1e-3f);
    // Checks the camera itself and not only the stored angle: a sign mistake between the two would
    // pass the first check. At 20 degrees the forward vector's y is about 0.34 in size, well clear
    // of 0.1.
    const float forwardY = ctl->m_Camera->transform().forward().y;
    if (c.pitch < 0) {
        EXPECT_GT(forwardY, 0.1f) << "looks up";
    } else {
        EXPECT_LT(forwardY, -0.1f) << "looks down";
    }
}

INSTANTIATE_TEST_SUITE_P(Player, Pitches,
                         ::testing::Values(PitchCase{"UpLooksUp", 2, false, 10, -20},
                                           PitchCase{"UpStopsAtSixty", 10, false, 30, -60},
                                           PitchCase{"DownStopsAtSeventyFive", -10, false, 30, 75},
                                           PitchCase{"InvertedUpLooksDown", 2, true, 10, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// A delta of 4 at sensitivity 0.5 turns 2 degrees a frame, 20 in ten frames. Yaw 0 looks along +z
// and 90 along +x, hence the sine for x.
TEST_F(PlayerFixture, YawTurnsTheBodyAtTheChosenSensitivity) {
    player->getComponent<game::JoystikScript>()->setEnabled(false);
    AllScore::_moseSpeed = 0.5f;
    look->_lookAxis = {4, 0};
    frames(10);
    EXPECT_NEAR(look->_Playerfinal.y, 20, 1e-3f);
    EXPECT_NEAR(player->transform().forward().x, std::sin(glm::radians(20.0f)), 1e-3f);
    EXPECT_FLOAT_EQ(look->speed, 0.5f);

    // NullAll() replaces the yaw instead of adding to it, and sets the pitch to 5, slightly down,
    // not to 0. The axis is cleared so that the next frame adds nothing to either.
    look->NullAll(135);
    look->_lookAxis = {0, 0};
    frames(1);
    EXPECT_NEAR(player->transform().localEulerAngles().y, 135, 1e-2f);
    EXPECT_NEAR(look->camFinel.x, 5, 1e-4f);
}

// ---- the flashlight ----

struct OwnershipCase {
    const char* name;
    int fanaric;      // AllScore.Fanaric
    bool switchOn;    // the touch panel's switch
    bool hidden;      // AllScore._playerHide
    bool shown;
};

class FlashlightOwnership : public PlayerFixture, public ::testing::WithParamInterface<OwnershipCase> {};

// The lamp shows only when all three conditions agree. In the hidden case the switch itself stays
// on, yet the panel must show its off icon: the icons follow the lamp and not the switch.
TEST_P(FlashlightOwnership, TouchSwitchLightsOnlyAnOwnedFlashlightOfAPlayerNotHidden) {
    const OwnershipCase& c = GetParam();
    AllScore::Fanaric = c.fanaric;
    AllScore::_playerHide = c.hidden;
    jmenu->_lighteactive = c.switchOn;
    frames(2);
    SceneObject* lamp = light->_fonarik.get();
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->activeSelf(), c.shown);
    EXPECT_EQ(light->_fonarik_light, c.shown);
    // Without an owned flashlight the test leaves open what the two icons show.
    if (c.fanaric == 1) {
        EXPECT_EQ(jmenu->_lightOn->enabled(), c.shown);
        EXPECT_EQ(jmenu->_lightOFF->enabled(), !c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Player, FlashlightOwnership,
                         ::testing::Values(OwnershipCase{"NotPickedUp", 0, true, false, false},
                                           OwnershipCase{"OwnedAndSwitchedOn", 1, true, false, true},
                                           OwnershipCase{"OwnedSwitchedOff", 1, false, false, false},
                                           OwnershipCase{"OwnedButHidden", 1, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The offset is read after every single frame from the one in which the light comes on, so an
// extra frame before the loop would shift the whole comparison. Fifteen frames cover the cycle
// three times; frame 7, for example, is entry 2, 0.15.
TEST_F(PlayerFixture, TheSweepTakesAFiveFrameCycleOfOffsets) {
    AllScore::Fanaric = 1;
    jmenu->_lighteactive = true;
    const float cycle[] = {0.15f, 1.4f, 0.15f, -1.1f, -1.1f};
    for (int i = 0; i < 15; ++i) {
        frames(1);
        EXPECT_NEAR(light->rayOffset(), cycle[i % 5], 1e-4f) << "frame " << i;
    }
}

struct BeamCase {
    const char* name;
    const char* tag;
    // Measured to the face and not the centre, because the beam stops at the collider's surface.
    float distance;  // of the monster's front face from the camera, m
    bool held;
};

class Beam : public PlayerFixture, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(Beam, HoldsMonstersTaggedAsEnemiesWithinFifteenMetres) {
    const BeamCase& c = GetParam();
    registerLitMonster();
    place({18, 0.1f, 4}, -90, 10);  // looking west along the pavement
    SceneObject& m = w->createObject("Monster");
    m.setTag(c.tag);
    // The untagged case gets the same layer as the others, so the tag alone makes the difference
    // there.
    m.setLayer(w->project().layerIndex("Enemy"));
    // The box is 1 m deep along the view, so its centre lies half a metre behind the face: at 14
    // the centre is at x 3.5 and the face at x 4, which is 14 m from 18.
    m.transform().setPosition(at({18 - c.distance - 0.5f, 1.75f, 4}));
    m.addComponent<BoxCollider>().size = {1, 3, 10};
    auto& monster = m.addComponent<LitMonster>();
    AllScore::Fanaric = 1;
    jmenu->_lighteactive = true;
    // Ten frames run the five-frame sweep twice, so each offset of the ray gets its turn.
    frames(10);
    EXPECT_EQ(monster.hits > 0, c.held) << monster.hits << " hits";
    // The flashlight must also remember whom it holds, and hold no one when the beam finds nothing
    // it accepts.
    EXPECT_EQ(light->_enemhealth.get() == &monster, c.held);
}

INSTANTIATE_TEST_SUITE_P(Player, Beam,
                         ::testing::Values(BeamCase{"EnemyNear", "Enemy", 5, true}, BeamCase{"EnemLocalNear", "EnemLocal", 5, true},
                                           BeamCase{"EnemyAtFourteen", "Enemy", 14, true}, BeamCase{"EnemyBeyondFifteen", "Enemy", 15.5f, false},
                                           BeamCase{"UntaggedNear", "Untagged", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, ADarkFlashlightHoldsNothing) {
    registerLitMonster();
    place({18, 0.1f, 4}, -90, 10);
    SceneObject& m = w->createObject("Monster");
    m.setTag("Enemy");
    // The face is at x 14.5, 3.5 m from him and nearer than any monster in the beam cases, so
    // distance cannot explain the absence of hits.
    m.transform().setPosition(at({14, 1.75f, 4}));
    m.addComponent<BoxCollider>().size = {1, 3, 10};
    auto& monster = m.addComponent<LitMonster>();
    AllScore::Fanaric = 1;
    jmenu->_lighteactive = false;
    frames(10);
    EXPECT_EQ(monster.hits, 0);
}

// The right mouse button in keyboard mode.
class PlayerKeyboard : public PlayerFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp so that the player starts in keyboard mode; the first test
        // below asserts that both the controller and the look took it over.
        keyboard = true;
        PlayerFixture::SetUp();
    }
    // The button is released for a frame as well, so that each call counts as one press and
    // toggles once.
    void click() {
        in().setKey(Key::Mouse1, true);
        frames(1);
        in().setKey(Key::Mouse1, false);
        frames(1);
    }
};

// The order matters, as each click starts from the state the last one left. A click before pick-up
// must not be remembered, or the first one after it would switch the light off; likewise the click
// blocked while hidden must leave the light on for the last one to put out.
TEST_F(PlayerKeyboard, RightButtonTogglesAnOwnedLightUnlessHidden) {
    ASSERT_TRUE(ctl->_androidOFF);
    ASSERT_TRUE(look->_androidOFF);
    SceneObject* lamp = light->_fonarik.get();
    click();
    EXPECT_FALSE(lamp->activeSelf()) << "not picked up yet";
    AllScore::Fanaric = 1;
    click();
    EXPECT_TRUE(lamp->activeSelf());
    // Only the flag is set, without a hiding place, so nothing but the block on switching is tried
    // here.
    AllScore::_playerHide = true;
    click();
    EXPECT_TRUE(lamp->activeSelf()) << "hidden: switching is blocked, the light stays on";
    AllScore::_playerHide = false;
    click();
    EXPECT_FALSE(lamp->activeSelf());
}

// One pixel a frame at 4 degrees a pixel makes 20 degrees in five frames, on both axes.
TEST_F(PlayerKeyboard, MouseTurnsTheViewAndKeysMoveTheBody) {
    AllScore::_moseSpeed = 0.5f;  // the mouse turns a half of the setting into 4 degrees a pixel
    in().setAxis("Mouse X", 1);
    in().setAxis("Mouse Y", 1);
    frames(5);
    EXPECT_NEAR(look->_Playerfinal.y, 20, 1e-3f);
    EXPECT_NEAR(look->camFinel.x, -20, 1e-3f) << "mouse up looks up";
    // The mouse is stilled before he is placed at yaw 0; otherwise the view would go on turning
    // and the walk would not run straight along z. One second of W covers about 4 m.
    in().setAxis("Mouse X", 0);
    in().setAxis("Mouse Y", 0);
    place({0, 0.1f, -4.5f}, 0, 10);
    const Vec3 from = feet();
    in().setKey(Key::W, true);
    seconds(1);
    in().setKey(Key::W, false);
    EXPECT_NEAR(feet().z - from.z, 4, 0.15f);
    EXPECT_NEAR(feet().x - from.x, 0, 0.05f);
}

}  // namespace

namespace {

// ---- breathing and watchers ----

TEST_F(PlayerFixture, SleepBreathingStartsOnTheFirstAnimatorBelow) {
    SceneObject& sleeper = w->createObject("Brother");
    SceneObject& body = w->createObject("Body", &sleeper);
    // The Animator sits on the child while the component goes on the parent, so it has to search
    // below itself. The parameter is added first, so that it exists when the component starts.
    auto& anim = body.addComponent<Animator>();
    anim.addParameter("slip", AnimParamType::Bool);
    sleeper.addComponent<game::Brathe_slip>();
    frames(1);
    EXPECT_TRUE(anim.GetBool("slip"));
}

TEST_F(PlayerFixture, AWatcherTurnsTowardsThePlayer) {
    place({0, 0.1f, -2}, 0, 5);
    SceneObject& head = w->createObject("Portrait");
    head.transform().setPosition(at({6, 1.75f, -2}));  // east of him, looking north
    head.addComponent<game::lookforPers>();
    frames(1);
    const Vec3 toPlayer = glm::normalize(player->transform().position() - head.transform().position());
    // He stands due west of the head, which looks north, so the angle starts near 90. It is
    // measured after one frame already, so exceeding 80 also shows that the watcher turns
    // gradually and does not snap round.
    const float before = angleBetween(head.transform().forward(), toPlayer);
    seconds(2);
    const Vec3 now = glm::normalize(player->transform().position() - head.transform().position());
    EXPECT_GT(before, 80.0f);
    EXPECT_LT(angleBetween(head.transform().forward(), now), 1.0f);
}

// The key stays down for all 90 frames, 1.5 s, and the highest point is gathered frame by frame
// because he is back on the ground by the end. A second jump in that time would leave him in the
// air at the last check.
TEST_F(PlayerKeyboard, SpaceJumpsOncePerPress) {
    place({0, 0.1f, -2}, 0, 10);
    const float ground = feet().y;
    in().setKey(Key::Space, true);
    float top = ground;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        top = std::max(top, feet().y);
    }
    EXPECT_GT(top - ground, 1.4f);
    EXPECT_TRUE(cc->isGrounded()) << "held, it does not jump again";
    in().setKey(Key::Space, false);
}

TEST_F(PlayerKeyboard, CrouchKeyFollowsTheSetting) {
    in().setKey(Key::LeftControl, true);
    frames(2);
    EXPECT_TRUE(ctl->ssit);
    in().setKey(Key::LeftControl, false);
    frames(2);
    EXPECT_FALSE(ctl->ssit);
    // With the setting on, C takes the place of left Control; the old key has to stop working and
    // not merely gain a second one. Control is released before C is pressed so that the crouch can
    // come from C alone.
    AllScore::_сrouCtr = true;
    in().setKey(Key::LeftControl, true);
    frames(2);
    EXPECT_FALSE(ctl->ssit);
    in().setKey(Key::LeftControl, false);
    in().setKey(Key::C, true);
    frames(2);
    EXPECT_TRUE(ctl->ssit);
    in().setKey(Key::C, false);
    ctl->_crouchplayer = true;  // a touch toggle is overridden by the key in keyboard mode
    frames(2);
    EXPECT_FALSE(ctl->ssit);
}

}  // namespace
