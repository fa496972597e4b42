// The hand and the F key shown at the middle of the screen in keyboard mode when the player aims
// at something he can take or push stay readable where the flashlight's glow is brightest: each
// sits on a dark plate. In touch mode the take button at the side has a plate of its own, shown
// while the button is. The hint line under the thing's name has a dark rim round its letters. The pictures are kept in shotsDir() (icons_*.png).
#include <gtest/gtest.h>

#include <string>

#include "LevelShotFixture.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "game/player/CameraFPS.h"
#include "game/state/AllScore.h"
#include "game/ui/DesktopOptions.h"
#include "game/ui/JoystikMenu.h"

namespace {

using namespace engine;

// What the player aims at and the icon it shows in keyboard mode.
struct Aim {
    const char* name;
    const char* thing;  // a template placed before the player, or a path in the level
    const char* icon;
};

class HallShot : public LevelShot {
protected:
    std::string shotPrefix() const override { return "icons"; }

    // Into the first level in Ghost mode, standing in the hall with the flashlight on the
    // plastered wall a step ahead.
    void enterHall(bool keyboard) {
        enterLevel(1);
        game::setKeyboardMode(world(), keyboard);
        SceneObject* player = world().findWithTag("Player");
        player->transform().setPosition({0, 0.05f, 11.6f});
        auto* look = player->getComponentInChildren<game::CameraFPS>(true);
        look->_Playerfinal.y = 0;
        look->camFinel.x = 0;
        game::AllScore::Fanaric = 1;
        world().findObjectOfType<game::JoystikMenu>()->_lighteactive = true;
        step(3);
    }
    // Puts the thing (a path in the level, else a template) just below the player's aim.
    void placeBeforeTheEye(const char* what) {
        const Vec3 eye = world().findPathAny("Player/MainCamera")->transform().position();
        SceneObject* thing = at(what);
        if (!thing) thing = world().instantiate(TemplateRef{what});
        ASSERT_TRUE(thing) << what;
        thing->transform().setPosition(eye + Vec3(0, -0.12f, 1.2f));
        if (auto* body = thing->getComponent<Rigidbody>()) body->useGravity = false;
        step(4);
    }
};

class IconContrastShot : public HallShot, public ::testing::WithParamInterface<Aim> {};
class HintContrastShot : public HallShot, public ::testing::WithParamInterface<bool> {};

TEST_P(IconContrastShot, TheIconReadsOverTheFlashlightsGlow) {
    const Aim& aim = GetParam();
    enterHall(true);
    placeBeforeTheEye(aim.thing);
    const render::gl::Image img = draw(aim.name);
    SceneObject* icon = at(std::string("All MENU/ItemsUi/") + aim.icon);
    ASSERT_TRUE(icon && icon->activeInHierarchy()) << "aiming shows " << aim.icon;

    const Rect r = rectOf(std::string("All MENU/ItemsUi/") + aim.icon);
    const Rect around{r.x - r.w, r.y - r.h * 0.5f, r.w * 3, r.h * 2};
    const int area = int(r.w * r.h);
    const auto lit = [](const uint8_t* p) { return lumaOf(p) > 80; };
    // The glow is there: much of what is around the icon is bright.
    EXPECT_GT(count(img, around, lit) - count(img, r, lit), int(around.w * around.h - r.w * r.h) / 4)
        << "the flashlight does not light the wall behind the icon";
    // The icon shows bright on its plate, and the plate dark around it.
    EXPECT_GT(count(img, r, [](const uint8_t* p) { return lumaOf(p) > 200; }), area / 25) << "the icon does not show";
    EXPECT_GT(count(img, r, [](const uint8_t* p) { return lumaOf(p) < 60; }), area / 6) << "nothing dark sets it off against the glow";
}

INSTANTIATE_TEST_SUITE_P(Aims, IconContrastShot,
                         ::testing::Values(Aim{"hand_detail", "ClockDetail", "Icon_Hand"},
                                           Aim{"fkey_crate", "Level1/Level1_Items/Crate_0", "Icon_FKey"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IconContrastShot, TheTouchTakeButtonSitsOnItsPlateWhileItIsShown) {
    enterHall(false);
    const std::string hand = "All MENU/JOYSTICK_can/HandRight/";
    const auto shown = [&](const char* name) {
        SceneObject* o = at(hand + name);
        const Image* i = o ? o->getComponent<Image>() : nullptr;
        return o && o->activeInHierarchy() && i && i->enabled();
    };
    EXPECT_FALSE(shown("Hand_Take")) << "nothing to take yet";
    EXPECT_FALSE(shown("Hand_Take_Plate")) << "a plate without its button";
    placeBeforeTheEye("ClockDetail");
    ASSERT_TRUE(shown("Hand_Take")) << "aiming at the detail offers the take button";
    EXPECT_TRUE(shown("Hand_Take_Plate")) << "the take button shows without its plate";
    const render::gl::Image img = draw("take_touch");
    // The plate darkens the view under the button, which beside it is lit.
    const Rect button = rectOf(hand + "Hand_Take");
    const Rect beside{button.x - button.w, button.y, button.w, button.h};
    const int area = int(button.w * button.h);
    const auto dark = [](const uint8_t* p) { return lumaOf(p) < 40; };
    EXPECT_LT(count(img, beside, dark), area / 10) << "the view beside the button is dark: the picture shows nothing";
    EXPECT_GT(count(img, button, dark), area / 5) << "nothing dark sets the button off";
    EXPECT_GT(count(img, button, [](const uint8_t* p) { return lumaOf(p) > 110; }), area / 30) << "the button's hand does not show";
}

// The line under the thing's name ("Drop the clock detail into the portal") reads over the glow
// in either mode: its letters are bright and a dark rim sets them off from the lit wall.
TEST_P(HintContrastShot, TheHintUnderTheNameReadsOverTheFlashlightsGlow) {
    const bool keyboard = GetParam();
    enterHall(keyboard);
    placeBeforeTheEye("ClockDetail");
    const std::string line = "All MENU/ItemsUi/All_PANEL/Text_Info";
    ASSERT_TRUE(at(line) && at(line)->activeInHierarchy()) << "aiming at the detail shows its hint";
    const render::gl::Image img = draw(keyboard ? "hint_keyboard" : "hint_touch");
    // The middle of the line, where the glow is brightest and the letters stand.
    const Rect r = rectOf(line);
    const Rect middle{r.x + r.w * 0.3f, r.y + r.h * 0.2f, r.w * 0.4f, r.h * 0.6f};
    const int area = int(middle.w * middle.h);
    const Rect above{middle.x, middle.y - middle.h * 1.5f, middle.w, middle.h};
    EXPECT_GT(count(img, above, [](const uint8_t* p) { return lumaOf(p) > 80; }), area / 2)
        << "the flashlight does not light the wall behind the line";
    EXPECT_GT(count(img, middle, [](const uint8_t* p) { return lumaOf(p) > 200; }), area / 40) << "the letters do not show";
    EXPECT_GT(count(img, middle, [](const uint8_t* p) { return lumaOf(p) < 60; }), area / 12)
        << "nothing dark sets the letters off against the glow";
}

INSTANTIATE_TEST_SUITE_P(Modes, HintContrastShot, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "keyboard" : "touch"); });

}  // namespace
