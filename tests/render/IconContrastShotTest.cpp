// The hand and the F key shown at the middle of the screen in keyboard mode when the player aims
// at something he can take or push stay readable where the flashlight's glow is brightest: each
// sits on a dark plate. The pictures are kept in shotsDir() (icons_*.png).
#include <gtest/gtest.h>

#include <string>

#include "ContentShotFixture.h"
#include "engine/physics/Physics.h"
#include "game/menu/LevelDifficul.h"
#include "game/player/CameraFPS.h"
#include "game/state/AllScore.h"
#include "game/ui/DesktopOptions.h"
#include "game/ui/JoystikMenu.h"

namespace {

using namespace engine;

float luma(const uint8_t* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// What the player aims at and the icon it shows in keyboard mode.
struct Aim {
    const char* name;
    const char* thing;  // a template placed before the player, or a path in the level
    const char* icon;
};

class IconContrastShot : public ContentShot, public ::testing::WithParamInterface<Aim> {
protected:
    std::string shotPrefix() const override { return "icons"; }
};

TEST_P(IconContrastShot, TheIconReadsOverTheFlashlightsGlow) {
    const Aim& aim = GetParam();
    openMainMenu();
    world().findObjectOfType<game::LevelDifficul>()->DifficulNow(0);
    menu().ChouseLevel(1);
    run(1.1f);
    step();
    run(5);
    ASSERT_EQ(world().activeScene(), 1);
    game::setKeyboardMode(world(), true);

    // In the hall, the flashlight on the plastered wall a step ahead, the thing before it.
    SceneObject* player = world().findWithTag("Player");
    player->transform().setPosition({0, 0.05f, 11.6f});
    auto* look = player->getComponentInChildren<game::CameraFPS>(true);
    look->_Playerfinal.y = 0;
    look->camFinel.x = 0;
    game::AllScore::Fanaric = 1;
    world().findObjectOfType<game::JoystikMenu>()->_lighteactive = true;
    step(3);
    const Vec3 eye = world().findPathAny("Player/MainCamera")->transform().position();
    SceneObject* thing = at(aim.thing);
    if (!thing) thing = world().instantiate(TemplateRef{aim.thing});
    ASSERT_TRUE(thing) << aim.thing;
    thing->transform().setPosition(eye + Vec3(0, -0.12f, 1.2f));
    if (auto* body = thing->getComponent<Rigidbody>()) body->useGravity = false;
    step(4);
    const render::gl::Image img = draw(aim.name);
    SceneObject* icon = at(std::string("All MENU/ItemsUi/") + aim.icon);
    ASSERT_TRUE(icon && icon->activeInHierarchy()) << "aiming shows " << aim.icon;

    const Rect r = rectOf(std::string("All MENU/ItemsUi/") + aim.icon);
    const Rect around{r.x - r.w, r.y - r.h * 0.5f, r.w * 3, r.h * 2};
    const int area = int(r.w * r.h);
    const auto lit = [](const uint8_t* p) { return luma(p) > 80; };
    // The glow is there: much of what is around the icon is bright.
    EXPECT_GT(count(img, around, lit) - count(img, r, lit), int(around.w * around.h - r.w * r.h) / 4)
        << "the flashlight does not light the wall behind the icon";
    // The icon shows bright on its plate, and the plate dark around it.
    EXPECT_GT(count(img, r, [](const uint8_t* p) { return luma(p) > 200; }), area / 25) << "the icon does not show";
    EXPECT_GT(count(img, r, [](const uint8_t* p) { return luma(p) < 60; }), area / 6) << "nothing dark sets it off against the glow";
}

INSTANTIATE_TEST_SUITE_P(Aims, IconContrastShot,
                         ::testing::Values(Aim{"hand_detail", "ClockDetail", "Icon_Hand"},
                                           Aim{"fkey_crate", "Level1/Level1_Items/Crate_0", "Icon_FKey"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
