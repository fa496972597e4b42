// Pictures of what the player is told, on the desktop with the game's own content, kept in
// shotsDir() (feedback_*.png) for a look by eye: the take prompt in both input modes with the
// thing's name, the lit inventory slot, "Game saved", the electric panel's lamp, the
// receptacle's count seen from behind, and the death recap over the dark.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ContentShotFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/ui/DesktopOptions.h"

namespace {

// Each test enters the first level through enterLevelOne, poses the player by writing position and
// view angles directly, and lets a few steps pass so that camera, aim and interface follow. It
// then sends keys, draws a named picture and checks either the state of interface objects or the
// number of pixels of a given colour inside a rectangle. Level entry has to come first, since the
// poses and object paths belong to that level.
class FeedbackShot : public ContentShot {
protected:
    std::string shotPrefix() const override { return "feedback"; }
    void enterLevelOne(bool keyboard) {
        // The input mode is set while still in the menu, so the level starts in it. The runs after
        // the choice let the level load before anything is looked up in it.
        openMainMenu();
        game::setKeyboardMode(world(), keyboard);
        menu().ChouseLevel(1);
        run(1.1f);
        step();
        run(5);  // the level's message is over
    }
    void standAt(Vec3 feet, float yaw, float pitch) {
        SceneObject* p = world().findWithTag("Player");
        p->transform().setPosition(feet);
        p->getComponent<game::CameraFPS>()->_Playerfinal.y = yaw;
        p->getComponent<game::CameraFPS>()->camFinel.x = pitch;
        step(3);
    }
    Vec3 eye() { return at("Player/MainCamera")->transform().position(); }
    // 1.4 m before the thing at `path`, facing it along `yaw`, looking at its middle.
    void lookAt(const std::string& path, float yaw) {
        // The middle of the collider's bounds is the aim point, since an object's own position may
        // lie at its foot or edge. With yaw 90 the sine is 1 and the cosine 0, so the player
        // stands 1.4 m to the -x side, facing +x.
        const Vec3 target = at(path)->getComponent<Collider>()->bounds().center();
        const float rad = yaw * 3.14159265f / 180;
        const Vec3 from = target - 1.4f * Vec3(std::sin(rad), 0, std::cos(rad));
        standAt({from.x, 0.05f, from.z}, yaw, 0);
        // The first stand is level and only settles the camera, so that its real height can be
        // read here. Positive pitch looks down: an eye 0.7 m above the target gives atan2(0.7,
        // 1.4), about 27 degrees.
        standAt({from.x, 0.05f, from.z}, yaw, std::atan2(eye().y - target.y, 1.4f) * 180 / 3.14159265f);
    }
    void press(Key k) {
        // The key is held for one step and released for another, so a later press of the same key
        // counts as a new one.
        input(world()).setKey(k, true);
        step();
        input(world()).setKey(k, false);
        step();
    }
    SceneObject* detailAhead() {
        standAt({4, 0.05f, -4}, 0, 0);
        SceneObject* d = world().instantiate(TemplateRef{"ClockDetail"});
        // With yaw 0 the view runs along +z, so the thing hangs 1.2 m ahead and about 5 degrees
        // below the aim. Without gravity it stays there while the pictures are taken.
        d->transform().setPosition(eye() + Vec3(0, -0.1f, 1.2f));
        d->getComponent<Rigidbody>()->useGravity = false;
        step(3);
        return d;
    }
    // Yellow to orange: (200, 150, 100) passes, while white fails on its blue.
    static bool warm(const uint8_t* p) { return p[0] > 150 && p[1] > 110 && p[2] < 140 && p[0] > p[2] + 60; }
};

struct ModeCase {
    const char* name;
    bool keyboard;
};
class TakePrompt : public FeedbackShot, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TakePrompt, ShowsTheHandAndTheThingsNameThenLightsItsSlot) {
    const ModeCase c = GetParam();
    enterLevelOne(c.keyboard);
    detailAhead();
    const auto prompt = draw(std::string("take_") + c.name);
    EXPECT_TRUE(at("All MENU/ItemsUi/All_PANEL/Text_Info")->activeInHierarchy()) << "what it is";
    EXPECT_TRUE(at("All MENU/ItemsUi/All_PANEL/InfPredmetNamePanel")->activeInHierarchy()) << "its name";
    // The centre icon is expected in keyboard mode only; the two text checks above hold in both
    // modes.
    if (c.keyboard) {
        EXPECT_TRUE(at("All MENU/ItemsUi/Icon_Hand")->activeInHierarchy()) << "the hand icon";
    }
    press(Key::F);
    step(2);
    const auto held = draw(std::string("slot_") + c.name);
    // Slot1 is the control: the same colour count must stay low there, so a warm scene behind the
    // panel cannot pass for a lit frame.
    const Rect slot = rectOf("All MENU/ItemsUi/All_PANEL/Inventar_panel/Slot0");
    const Rect other = rectOf("All MENU/ItemsUi/All_PANEL/Inventar_panel/Slot1");
    EXPECT_GT(count(held, slot, warm), 100) << "the slot in the hand has its lit frame";
    EXPECT_LT(count(held, other, warm), 20) << "the others do not";
}

INSTANTIATE_TEST_SUITE_P(Modes, TakePrompt, ::testing::Values(ModeCase{"keyboard", true}, ModeCase{"touch", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedbackShot, TheThingsOfTheLevelSayWhatTheyAre) {
    enterLevelOne(true);
    lookAt("Level1/Level1_Items/Flashlight", 180);
    draw("flashlight");
    EXPECT_TRUE(at("All MENU/ItemsUi/All_PANEL/Text_Info")->activeInHierarchy());
    lookAt("Level1/Level1_Items/SavePoint", 0);
    press(Key::E);
    const auto saved = draw("game_saved");
    EXPECT_TRUE(at("All MENU/TextHelpConvas/InformPanel")->activeInHierarchy()) << "Game saved";
    lookAt("Level1/Level1_Items/ElectricPanel", 90);
    // Both panel pictures are taken from the same pose, so green already in view counts in each
    // and only the gain of more than 200 pixels is credited to the lamp.
    const auto off = draw("panel_off");
    press(Key::E);
    run(0.4f);
    const auto on = draw("panel_on");
    const Rect middle{kWidth * 0.3f, kHeight * 0.2f, kWidth * 0.4f, kHeight * 0.6f};
    const auto green = [](const uint8_t* p) { return p[1] > 90 && p[1] > p[0] + 25 && p[1] > p[2] + 15; };
    EXPECT_GT(count(on, middle, green), count(off, middle, green) + 200) << "the panel's lamp lights the panel";
}

TEST_F(FeedbackShot, TheReceptaclesCountFromBehind) {
    enterLevelOne(true);
    const Vec3 c = at("Level1/Level1_Items/ClockReceptacle")->transform().position();
    standAt({c.x, 0.05f, c.z + 3.5f}, 180, -8);
    draw("receptacle_behind");
    standAt({c.x, 0.05f, c.z - 3.5f}, 0, -8);
    draw("receptacle_front");
    // The player now looks along +z, and a dot product above 0.99 keeps the count's forward within
    // about 8 degrees of that direction.
    EXPECT_GT(glm::dot(at("Level1/Level1_Items/ClockReceptacle/CountCanvas")->transform().forward(), Vec3(0, 0, 1)), 0.99f);
}

TEST_F(FeedbackShot, TheDeathRecapOverTheDark) {
    enterLevelOne(true);
    standAt({-10, 6.05f, -3}, 0, 0);  // above the yard: a fall of six metres
    // Stops as soon as the death flag is set, and after 180 steps at the latest, so a fall that
    // does not kill cannot hang the test.
    for (int i = 0; i < 180 && !game::FPSCharControlerPlayer::_playerdead; ++i) step();
    run(0.8f);  // the fade is dark
    const auto img = draw("death_recap");
    const Rect text{kWidth * 0.15f, kHeight * 0.4f, kWidth * 0.7f, kHeight * 0.2f};
    const Rect corner{0, 0, kWidth * 0.1f, kHeight * 0.2f};
    EXPECT_GT(count(img, text, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 450; }), 300) << "the lines read over the dark";
    EXPECT_LT(img.meanLuma(int(corner.x), int(corner.y), int(corner.w), int(corner.h)), 25) << "the rest stays dark";
}

}  // namespace
