// Hiding in a wardrobe, deadly zones and the crystal display.
#include "PlayerFixture.h"
#include "game/player/DamagOnTrig.h"
#include "game/player/PlayerHealthImage.h"

using namespace playertest;

namespace {

// ---- hiding ----

class PlayerHiding : public PlayerFixture {
protected:
    // The lookup has to return the button while it is inactive too: tests read activeSelf()
    // through it as false.
    SceneObject* button() const { return w->findPathAny("All MENU/JOYSTICK_can/HIDE_Button"); }
    Camera* hideCamera() const { return area->findChild("Wardrobe/HideVolume/HideCamera")->getComponent<Camera>(); }
    // One frame down and one frame up, so every call is a complete press and a second call is a
    // new one, which brings him out again.
    void pressH() {
        in().setKey(Key::H, true);
        frames(1);
        in().setKey(Key::H, false);
        frames(1);
    }
    // He goes in facing yaw -90, the opposite of the hiding camera's 90, so a turn made by hiding
    // can be told from the heading he came with.
    void intoWardrobe() { place({-15.0f, 0.1f, -2}, -90, 5); }
};

// Hiding is tried both by the key and by a direct call, because the call does not pass through the
// key handling and has to refuse by itself. Both the component's flag and the static one must stay
// false.
TEST_F(PlayerHiding, KeyHOutsideEveryHidingPlaceDoesNothing) {
    EXPECT_FALSE(button()->activeSelf());
    pressH();
    EXPECT_FALSE(hide->_hide);
    EXPECT_FALSE(AllScore::_playerHide);
    EXPECT_TRUE(cc->enabled());
    hide->HIdePlayer();  // the button's operation, called with no hiding place
    EXPECT_FALSE(hide->_hide);
    EXPECT_FALSE(AllScore::_playerHide);
    EXPECT_TRUE(ctl->enabled());
}

TEST_F(PlayerHiding, HidesAndComesOutWithTheFlashlightOffAndThePanelsBack) {
    // Owned and switched on before he goes in: the lamp must be seen burning first, or finding it
    // dark once he hides would prove nothing.
    AllScore::Fanaric = 1;
    jmenu->_lighteactive = true;
    intoWardrobe();
    ASSERT_TRUE(light->_fonarik->activeSelf());
    EXPECT_TRUE(button()->activeSelf()) << "inside a hiding place the button shows";
    EXPECT_EQ(hide->_shkhideCam.get(), hideCamera());

    pressH();
    EXPECT_TRUE(hide->_hide);
    EXPECT_TRUE(AllScore::_playerHide);
    EXPECT_TRUE(hideCamera()->enabled());
    // An enabled camera need not be the one drawn, so the picture is checked separately.
    EXPECT_EQ(drawnCamera(*w), hideCamera());
    EXPECT_FALSE(cc->enabled());
    EXPECT_FALSE(ctl->enabled());
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(light->_fonarik->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    // The body and the look's stored yaw must agree; he came in at -90, so 90 can only come from
    // the hiding camera.
    EXPECT_NEAR(player->transform().localEulerAngles().y, 90, 0.1f) << "turned as the hiding camera looks";
    EXPECT_NEAR(look->_Playerfinal.y, 90, 0.1f);
    EXPECT_TRUE(button()->activeSelf()) << "leaving the volume while hidden keeps the button";

    // Both the input axis and the touch axis push him forward, and the position is compared
    // exactly: even a small drift fails.
    const Vec3 at = feet();
    in().setAxis("Vertical", 1);
    ctl->_runAxis = {0, 1};
    seconds(0.5f);
    EXPECT_EQ(feet(), at) << "hidden, he does not move";

    pressH();
    EXPECT_FALSE(hide->_hide);
    EXPECT_FALSE(AllScore::_playerHide);
    EXPECT_FALSE(hideCamera()->enabled());
    EXPECT_TRUE(cc->enabled() && ctl->enabled() && look->enabled());
    EXPECT_TRUE(panel->activeSelf());
    frames(2);
    // Touch mode follows the panel's switch, which is still on; leaving itself does not
    // switch the light: the hiding flag was all that held it off.
    EXPECT_TRUE(light->_fonarik->activeSelf());
}

TEST_F(PlayerHiding, HidingWhileWalkingKeepsTheNoiseFlags) {
    // He starts outside and walks in, because being placed inside would not set the walk flag that
    // the test is about.
    place({-13, 0.1f, -2}, -90, 5);
    touchAxis({0, 1});
    // Stops on the first frame the hiding place is known, while he is still walking; 120 frames,
    // two seconds, is the limit, and the assertion after it catches a walk that never arrived.
    for (int i = 0; i < 120 && !hide->_shkhideCam; ++i) frames(1);
    ASSERT_TRUE(hide->_shkhideCam);
    ASSERT_TRUE(ctl->_playerWalk);
    pressH();
    ASSERT_TRUE(hide->_hide);
    // The controller is disabled while he hides, so the flags have to keep their last values and
    // not fall to false.
    seconds(0.5f);
    EXPECT_TRUE(ctl->_playerWalk) << "hidden, he is still heard as he was when he hid";
    EXPECT_FALSE(ctl->_playerRun);
}

TEST_F(PlayerHiding, TheHideButtonTogglesLikeKeyH) {
    intoWardrobe();
    // The button has only just been shown, so the layout is run before its centre is asked for.
    // The second tap uses the same point, which works only if the button stays in place while he
    // is hidden.
    ui(*w).layout();
    const Vec2 at = *ui(*w).centerOf(*button());
    ui(*w).tap(at);
    EXPECT_TRUE(hide->_hide);
    ui(*w).tap(at);
    EXPECT_FALSE(hide->_hide);
}

TEST_F(PlayerHiding, WalkingOutOfTheHidingPlaceHidesTheButton) {
    intoWardrobe();
    ASSERT_TRUE(button()->activeSelf());
    // Leaving must also clear the camera reference, not only the button: the key press that
    // follows would otherwise still have a hiding place to use.
    place({-13, 0.1f, -2}, 90, 3);
    EXPECT_FALSE(button()->activeSelf());
    EXPECT_FALSE(hide->_shkhideCam);
    pressH();
    EXPECT_FALSE(hide->_hide);
}

// ---- deadly zones ----

class PlayerZones : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Taken after the base SetUp, which provides the area, and kept as a Ref because one test
        // has the zone remove itself; zone() then gives null.
        zone_ = area->findChild("DeadlyZone")->getComponent<game::DamagOnTrig>();
    }
    game::DamagOnTrig* zone() const { return zone_.get(); }
    // Walks north into the zone; returns once the kill is scheduled.
    void walkIn() {
        place({3, 0.1f, -0.5f}, 180, 5);
        touchAxis({0, 1});
        // Ends when the zone is armed or has removed itself, and null is tested before _deadok is
        // read. Running out of the 120 frames reports nothing here, so callers check the outcome
        // themselves.
        for (int i = 0; i < 120 && !game::FPSCharControlerPlayer::_playerdead; ++i) {
            frames(1);
            if (!zone() || zone()->_deadok) break;
        }
        ctl->_runAxis = {0, 0};
    }
    Ref<game::DamagOnTrig> zone_;
};

// At 60 frames a second the first 6 frames reach 0.1 s, before the kill; the 10 after he is moved
// out bring it to at least 16 frames, about 0.27 s, past the 0.2 s delay. Stepping out does not
// cancel the kill.
TEST_F(PlayerZones, KillsTwoTenthsOfASecondAfterEntryOnceEvenIfHeStepsOut) {
    walkIn();
    ASSERT_TRUE(zone()->_deadok);
    frames(6);  // 0.1 s
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
    place({3, 0.1f, -0.5f}, 180, 1);  // out again at once
    frames(10);
    EXPECT_TRUE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 2);
    seconds(1);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 2) << "one death per entry";
    EXPECT_FALSE(zone()->_deadok) << "leaving cleared the zone";

    // The stored position lies outside the zone, so the next walk is a fresh entry. He must also
    // be alive again by then, since the loop in walkIn() does not run while _playerdead is set.
    AllScore::_playerSPos = at({3, 0.1f, -0.5f});
    ctl->UpPlayer();
    frames(5);
    walkIn();
    ASSERT_TRUE(zone()->_deadok);
    seconds(0.5f);
    EXPECT_TRUE(game::FPSCharControlerPlayer::_playerdead) << "entering again kills again";
    EXPECT_EQ(AllScore::CurentPlayerHelth, 1);
}

TEST_F(PlayerZones, AMonsterOrAPropFallingInKillsNoOne) {
    SceneObject& prop = w->createObject("Crate");
    prop.setTag("Enemy");
    prop.transform().setPosition(at({3, 3, -3.5f}));
    prop.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    prop.addComponent<Rigidbody>();
    seconds(1.5f);
    // Shows that the crate really arrived; without this the checks below would pass for a crate
    // that never touched the zone.
    EXPECT_LT(prop.transform().position().y, 1.0f) << "it fell into the zone";
    EXPECT_FALSE(zone()->_deadok);
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
}

// The kill is still pending when the zone's object is gone, so it must not depend on that object
// living through the delay. Here walkIn() ends because zone() has become null.
TEST_F(PlayerZones, AZoneThatRemovesItselfStillKills) {
    zone()->_Destroycoll = true;
    walkIn();
    EXPECT_EQ(area->findChild("DeadlyZone"), nullptr) << "removed at the end of the frame of entry";
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
    seconds(0.3f);
    EXPECT_TRUE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 2);
}

// ---- the crystal display ----

struct CrystalCase {
    // The cases run from 4 down to -1, one beyond each end of what three icons can show.
    int health;
    bool lit1, lit2, lit3;
};

class Crystals : public PlayerFixture, public ::testing::WithParamInterface<CrystalCase> {};

TEST_P(Crystals, IconsAndNumberFollowTheCount) {
    const CrystalCase& c = GetParam();
    SceneObject& hud = w->createObject("Helth");
    auto& icons = hud.addComponent<game::PlayerHealthImage>();
    // The lit icons fill slots 0 to 2 and their grey partners 3 to 5, so icon i pairs with i + 3.
    // With a count of 2, slots 0, 1 and 5 are active and 2, 3 and 4 are not.
    Ref<SceneObject>* slots[] = {&icons.ImgLife1, &icons.ImgLife2, &icons.ImgLife3, &icons.GRpic1, &icons.GRpic2, &icons.GRpic3};
    const char* names[] = {"Life1", "Life2", "Life3", "Grey1", "Grey2", "Grey3"};
    for (int i = 0; i < 6; ++i) *slots[i] = &w->createObject(names[i], &hud);
    SceneObject& number = w->createObject("Count", &hud);
    // The Text is added first and never assigned to the label, which has to find it on its own
    // object.
    number.addComponent<Text>();
    auto& label = number.addComponent<game::HelthText>();
    AllScore::CurentPlayerHelth = c.health;
    frames(1);
    const bool lit[] = {c.lit1, c.lit2, c.lit3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[i]->get()->activeSelf(), lit[i]) << "icon " << i + 1;
        EXPECT_EQ(slots[i + 3]->get()->activeSelf(), !lit[i]) << "grey " << i + 1;
    }
    // The number is not limited as the icons are: 4 reads "4" and -1 reads "-1".
    EXPECT_EQ(label._HealthText->text, std::to_string(c.health));
}

// Test names may not contain a minus sign, so the name carries the count plus one: -1 becomes
// Health0 and 4 becomes Health5.
INSTANTIATE_TEST_SUITE_P(Player, Crystals,
                         ::testing::Values(CrystalCase{4, true, true, true}, CrystalCase{3, true, true, true}, CrystalCase{2, true, true, false},
                                           CrystalCase{1, true, false, false}, CrystalCase{0, false, false, false},
                                           CrystalCase{-1, false, false, false}),
                         [](const auto& info) { return "Health" + std::to_string(info.param.health + 1); });

}  // namespace
