// The touch controls: the button panel's toggles and icons, the hand layouts, the joystick
// and look field reaching the player through the pointer, the hold buttons, the sensitivity
// slider and its label, the tutorial highlights.
#include "PlayerFixture.h"
#include "game/ui/CursorEneble.h"
#include "game/ui/FixedButton.h"
#include "game/ui/FkeyButton.h"
#include "game/ui/MoseSpeedText.h"
#include "game/ui/SlidMouse.h"
#include "game/ui/TuttorButtom.h"

using namespace playertest;

namespace {

class PlayerTouch : public PlayerFixture {
protected:
    // The layout is refreshed on each call, as a position is only valid after it. A wrong path
    // fails the test through EXPECT, since ASSERT cannot be used in a function that returns a
    // value, and yields (-1, -1) so that the test can go on.
    Vec2 centre(const char* path) {
        ui(*w).layout();
        SceneObject* o = touch->findChild(path);
        EXPECT_TRUE(o) << path;
        return o ? ui(*w).centerOf(*o).value_or(Vec2(-1, -1)) : Vec2(-1, -1);
    }
    // The path must name an existing child with an Image; the result is used directly.
    Image* image(const char* path) { return touch->findChild(path)->getComponent<Image>(); }
};

TEST_F(PlayerTouch, RunButtonTogglesRunningAndItsTint) {
    // Both colours share the alpha of 0.3, so the comparison also shows that the tint leaves the
    // button's transparency as it was.
    const Color white{1, 1, 1, 0.3f}, red{1, 0, 0, 0.3f};
    Image* run = image("Toggles/RunButton");
    EXPECT_EQ(run->color, white);
    ui(*w).tap(centre("Toggles/RunButton"));
    EXPECT_TRUE(ctl->_runInput);
    EXPECT_EQ(run->color, red);
    ui(*w).tap(centre("Toggles/RunButton"));
    EXPECT_FALSE(ctl->_runInput);
    EXPECT_EQ(run->color, white);
}

TEST_F(PlayerTouch, CrouchButtonTogglesCrouchingAndSwapsItsIcons) {
    EXPECT_TRUE(image("Toggles/CrouchButton/Stand")->enabled());
    EXPECT_FALSE(image("Toggles/CrouchButton/Crouch")->enabled());
    ui(*w).tap(centre("Toggles/CrouchButton"));
    EXPECT_TRUE(ctl->_crouchplayer);
    EXPECT_FALSE(image("Toggles/CrouchButton/Stand")->enabled());
    EXPECT_TRUE(image("Toggles/CrouchButton/Crouch")->enabled());
    // The tap sets only the wish; the posture follows when the controller runs. Several frames
    // without a finger on the button show that it is a toggle and not a hold.
    frames(5);
    EXPECT_TRUE(ctl->ssit) << "touch mode keeps the toggle";
    ui(*w).tap(centre("Toggles/CrouchButton"));
    EXPECT_FALSE(ctl->_crouchplayer);
    EXPECT_TRUE(image("Toggles/CrouchButton/Stand")->enabled());
    EXPECT_FALSE(image("Toggles/CrouchButton/Crouch")->enabled());
}

TEST_F(PlayerTouch, JumpButtonSetsOnPressAndClearsOnRelease) {
    const Vec2 at = centre("Toggles/JumpButton");
    ui(*w).pointerDown(at);
    EXPECT_TRUE(ctl->_jumping);
    // The controller spends the press during these frames. `_jumping` stays set while the finger
    // is down, and `_jumpingOk` marks the jump as used until the release clears both.
    frames(2);
    EXPECT_TRUE(ctl->_jumpingOk) << "the press's jump is used";
    ui(*w).pointerUp(at);
    EXPECT_FALSE(ctl->_jumping);
    EXPECT_FALSE(ctl->_jumpingOk) << "the next press may jump again";
}

TEST_F(PlayerTouch, FlashlightButtonBeforeAndAfterTheFlashlightIsFound) {
    Image* on = image("Toggles/LightButton/LightOnIcon");
    Image* off = image("Toggles/LightButton/LightOffIcon");
    // The switch starts on even though no flashlight has been found, so the first tap turns it off
    // and the second, after the find, turns it on.
    EXPECT_TRUE(jmenu->_lighteactive);
    ui(*w).tap(centre("Toggles/LightButton"));
    EXPECT_FALSE(jmenu->_lighteactive);
    // Without a flashlight neither icon is shown. Once it is found, exactly one is: the on icon or
    // the off icon.
    EXPECT_FALSE(on->enabled());
    EXPECT_FALSE(off->enabled());
    frames(2);
    EXPECT_FALSE(light->_fonarik->activeSelf()) << "nothing lights";

    AllScore::Fanaric = 1;
    ui(*w).tap(centre("Toggles/LightButton"));
    EXPECT_TRUE(jmenu->_lighteactive);
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled());
    // The icons change with the tap itself, but the lamp is checked only after frames have run.
    frames(2);
    EXPECT_TRUE(light->_fonarik->activeSelf());
    ui(*w).tap(centre("Toggles/LightButton"));
    frames(2);
    EXPECT_FALSE(light->_fonarik->activeSelf());
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());
}

TEST_F(PlayerTouch, TheJoystickMovesThePlayer) {
    // Starts well back at z = -4.5, because a second of walking along +z takes him 4 m.
    place({0, 0.1f, -4.5f}, 0, 5);
    const Vec2 base = centre("Fixed Joystick");
    // The stick's radius is 180 canvas units while the pointer works in screen pixels, hence the
    // scale: at a scale of 0.5 the full push is 90 pixels.
    const float radius = 180 * ui(*w).layoutOf(*touch)->scale;
    ui(*w).pointerDown(base);
    ui(*w).pointerMove(base + Vec2(0, radius));  // pushed all the way up: forward
    frames(1);
    EXPECT_NEAR(ctl->_runAxis.x, 0, 1e-3f);
    EXPECT_NEAR(ctl->_runAxis.y, 1, 1e-3f);
    // Taken after the frame that delivered the push, so the measured second is walked entirely at
    // full deflection.
    const Vec3 from = feet();
    seconds(1);
    EXPECT_NEAR(feet().z - from.z, 4, 0.15f);
    ui(*w).pointerUp(base + Vec2(0, radius));
    frames(1);
    EXPECT_EQ(ctl->_runAxis, Vec2(0, 0));
}

TEST_F(PlayerTouch, DraggingTheLookFieldTurnsTheBody) {
    AllScore::_moseSpeed = 0.5f;
    const Vec2 at{1500, 700};
    // Makes sure that the look field receives this point; a button lying over it would take the
    // drag and make the checks below meaningless.
    ASSERT_EQ(ui(*w).receiverAt(at), touch->findChild("TochFild"));
    ui(*w).pointerDown(at);
    // The press gets a frame of its own, so the following one sees just the 40 pixels of movement.
    frames(1);
    ui(*w).pointerMove(at + Vec2(40, 0));
    frames(1);
    const float expected = 40 / ui(*w).layoutOf(*touch)->scale * 0.25f;  // canvas units × sensitivity
    EXPECT_NEAR(look->_lookAxis.x, expected, 1e-3f);
    // Half of the look axis reaches the body: at a canvas scale of 1 the drag gives 40 × 0.25 = 10
    // on the axis and turns him by 5 degrees.
    EXPECT_NEAR(look->_Playerfinal.y, expected * 0.5f, 1e-3f);
    frames(1);
    EXPECT_EQ(look->_lookAxis, Vec2(0, 0)) << "no drag, no turn";
    ui(*w).pointerUp(at + Vec2(40, 0));
}

TEST_F(PlayerTouch, HoldButtonsArePressedWhileTheFingerStaysDown) {
    auto* take = touch->findChild("HandRight/Hand_Take")->getComponent<game::FixedButton>();
    const Vec2 at = centre("HandRight/Hand_Take");
    ui(*w).pointerDown(at);
    frames(3);
    EXPECT_TRUE(take->Pressed);
    ui(*w).pointerUp(at);
    // No frame runs in between, so the release event itself must clear the state.
    EXPECT_FALSE(take->Pressed);
    ui(*w).pointerDown(at);
    // Hides the layout while the finger is still down. The button has to let go by itself, or it
    // would stay pressed with no release to end it.
    touch->findChild("HandRight")->setActive(false);
    EXPECT_FALSE(take->Pressed) << "hidden under the finger";
}

struct HandCase {
    const char* name;
    bool left;
};

class Hands : public PlayerTouch, public ::testing::WithParamInterface<HandCase> {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which copies it to AllScore ahead of building the touch
        // controls; set later, it would not affect their starting layout.
        leftHand = GetParam().left;
        PlayerTouch::SetUp();
    }
};

TEST_P(Hands, TheLayoutFollowsTheHandSetting) {
    const bool left = GetParam().left;
    EXPECT_EQ(touch->findChild("HandLeft")->activeSelf(), left);
    EXPECT_EQ(touch->findChild("HandRight")->activeSelf(), !left);
    // Both layouts have a button of this name, and the lookup finds the one in the active layout.
    // Its parent therefore tells which hand is in use.
    EXPECT_EQ(w->find("Hand_Take")->parent()->name(), left ? "HandLeft" : "HandRight");
    jmenu->HandChang(!left);
    EXPECT_EQ(touch->findChild("HandLeft")->activeSelf(), !left);
    EXPECT_EQ(w->find("Hand_Take")->parent()->name(), left ? "HandRight" : "HandLeft");
}

INSTANTIATE_TEST_SUITE_P(Player, Hands, ::testing::Values(HandCase{"RightHanded", false}, HandCase{"LeftHanded", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- sensitivity ----

struct FormatCase {
    float value;
    const char* lang;
    const char* shown;
};

class SensitivityText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SensitivityText, TwoDecimalsWithTheLanguagesSeparator) {
    EXPECT_EQ(game::formatTwoDecimals(GetParam().value, GetParam().lang), GetParam().shown);
}

// The rounding cases are chosen with care: 0.125 is exact in binary, so it is a true tie and goes
// to the even digit, 0,12, while 0.999 carries over to 1.00.
INSTANTIATE_TEST_SUITE_P(Player, SensitivityText,
                         ::testing::Values(FormatCase{0.5f, "en", "0.50"}, FormatCase{0.5f, "ru", "0,50"}, FormatCase{4, "de", "4,00"},
                                           FormatCase{0.125f, "fr", "0,12"}, FormatCase{1, "es", "1,00"}, FormatCase{0.999f, "en", "1.00"}));

TEST_F(PlayerFixture, TheSliderIsTheSensitivityWhileItExists) {
    SceneObject& s = w->createObject("SliderMouse");
    auto& slider = s.addComponent<Slider>();
    slider.maxValue = 4;
    slider.value = 2;
    s.addComponent<Text>();
    auto& label = s.addComponent<game::MoseSpeedText>();
    auto& bridge = s.addComponent<game::SlidMouse>();
    // The values travel in two steps: this frame carries the slider's 2 to AllScore and the label,
    // and by the end of the next one the player's look has it too.
    frames(1);
    EXPECT_FLOAT_EQ(AllScore::_moseSpeed, 2);
    EXPECT_EQ(label.text->text, "2.00");
    frames(1);
    EXPECT_FLOAT_EQ(look->speed, 2) << "the look uses it";

    AllScore::_moseSpeed = 0.75f;
    // Loading moves the slider only when `_levelSaveOK` is set. Without it the stored 0.75 is
    // ignored and the slider stays at 2.
    bridge.UpFromSave();
    EXPECT_FLOAT_EQ(slider.value, 2) << "no saved level: the slider keeps its value";
    AllScore::_levelSaveOK = true;
    AllScore::_moseSpeed = 0.75f;
    bridge.UpFromSave();
    EXPECT_FLOAT_EQ(slider.value, 0.75f);
}

// ---- small panels ----

TEST_F(PlayerFixture, TutorialHighlightsFollowTheHints) {
    AllScore::_pauseButton = true;
    AllScore::_kompasButton = false;
    auto animated = [&](const char* name) {
        SceneObject& o = w->createObject(name);
        o.addComponent<Animator>().addParameter("button_on", AnimParamType::Bool);
        return o.getComponent<Animator>();
    };
    Animator* pause = animated("PausePuttom");
    Animator* compass = animated("KompasButton");
    // Starts on the wrong value, so a false afterwards can only come from the tutorial component
    // and not from the parameter's default.
    compass->SetBool("button_on", true);
    SceneObject& hand = w->createObject("HandTutor");
    w->createObject("Tutor").addComponent<game::TuttorButtom>();
    SceneObject& cursor = w->createObject("handActiveRawImage");
    w->createObject("Cursor").addComponent<game::CursorEneble>();
    frames(1);
    EXPECT_TRUE(pause->GetBool("button_on"));
    EXPECT_FALSE(compass->GetBool("button_on"));
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_FALSE(cursor.activeSelf());
    // Switched on by hand to show that the cursor is hidden on later frames too, not just at the
    // start.
    cursor.setActive(true);
    frames(1);
    EXPECT_FALSE(cursor.activeSelf()) << "hidden again every frame";
}

TEST_F(PlayerFixture, FKeyButtonCountsOnlyInTouchMode) {
    SceneObject& b = w->createObject("FButton");
    auto& f = b.addComponent<game::FkeyButton>();
    frames(1);
    // The handlers are called directly, without a canvas or a hit test, so only their own check of
    // the mode is at work.
    PointerEvent ev;
    f.onPointerDown(ev);
    EXPECT_TRUE(f._fkeyPress);
    f.onPointerUp(ev);
    EXPECT_FALSE(f._fkeyPress);
    // The mode is read at the moment of the press, so changing it on the live menu is enough for
    // the same button to ignore the next one.
    menu->_androiOff = true;
    f.onPointerDown(ev);
    EXPECT_FALSE(f._fkeyPress);
}

}  // namespace
