// The additional level on the desktop as a player meets it: the gate at night, with the lamp
// posts' pools of light up the path and the dark between them; the Watchmaker's workshop and the
// cellar under the yard, each read by the flashlight; the barn by its own lamp. The frames are
// kept in shotsDir() (level5_*.png) for a look by eye.
#include <gtest/gtest.h>

#include "ContentShotFixture.h"
#include "game/player/CameraFPS.h"
#include "game/state/AllScore.h"
#include "game/ui/JoystikMenu.h"

namespace {

int bright(const uint8_t* p) { return (2 * p[0] + 7 * p[1] + p[2]) / 10; }

class LevelFiveShot : public ContentShot {
protected:
    std::string shotPrefix() const override { return "level5"; }

    // The additional level from its panel in the main menu, its fade lifted.
    void enter() {
        openMainMenu();
        menu().DopLevelNewGame();
        run(2.1f);
        step();
        ASSERT_EQ(world().activeScene(), 5);
        run(5);
        ASSERT_LT(at("All MENU/FADE_CONVAS/FadeImag")->getComponent<Graphic>()->color.a, 0.01f);
    }
    // The player stands at `where` looking along `yaw` (degrees, 0 north) and `pitch` (down).
    void standAt(Vec3 where, float yaw, float pitch, bool flashlight) {
        SceneObject* player = world().findWithTag("Player");
        player->transform().setPosition(where);
        auto* look = player->getComponentInChildren<game::CameraFPS>(true);
        look->_Playerfinal.y = yaw;
        look->camFinel.x = pitch;
        game::AllScore::Fanaric = flashlight ? 1 : 0;
        world().findObjectOfType<game::JoystikMenu>()->_lighteactive = flashlight;
        run(0.5f);
    }
    // Pixels of the middle of the screen (away from the controls at the sides) brighter than
    // `above`, and darker than `below`, in thousandths of the area.
    struct Middle {
        int lit, dark;
    };
    Middle middleOf(const render::gl::Image& img, int above, int below) {
        const Rect middle{kWidth * 0.3f, kHeight * 0.15f, kWidth * 0.4f, kHeight * 0.6f};
        const int area = int(middle.w * middle.h);
        return {count(img, middle, [&](const uint8_t* p) { return bright(p) > above; }) * 1000 / area,
                count(img, middle, [&](const uint8_t* p) { return bright(p) < below; }) * 1000 / area};
    }
};

TEST_F(LevelFiveShot, TheGateTheWorkshopTheCellarAndTheBarnReadInTheDark) {
    enter();
    // At the gate: the path's lamps ahead, the night around them.
    const render::gl::Image start = draw("start");
    const Rect screen{0, 0, float(kWidth), float(kHeight)};
    EXPECT_GT(count(start, screen, [](const uint8_t* p) { return bright(p) > 60; }), kWidth * kHeight / 200)
        << "the lamp posts light the path";
    EXPECT_GT(middleOf(start, 60, 25).dark, 200) << "between the lamps it is night";

    // Among the Watchmaker's clocks, the flashlight on the north wall.
    standAt({-1.5f, 0.02f, 22.2f}, 0, 8, true);
    const Middle workshop = middleOf(draw("workshop"), 60, 25);
    EXPECT_GT(workshop.lit, 150) << "the flashlight shows the clocks";

    // Beside the foot of the cellar stairs, facing the vault's barred gate and the blade's rail.
    standAt({19.6f, -3.08f, -0.6f}, 150, 14, true);
    const Middle cellar = middleOf(draw("cellar"), 60, 25);
    EXPECT_GT(cellar.lit, 150) << "the flashlight shows the gate";
    EXPECT_GT(cellar.dark, 20) << "the cellar's corners stay black";

    // In the barn's doorway, by its own lamp: the bales, the cart and the drawers read
    // without the flashlight.
    standAt({-22.0f, 0.02f, 9.6f}, 0, 6, false);
    const Middle barn = middleOf(draw("barn"), 35, 25);
    EXPECT_GT(barn.lit, 400) << "the barn's lamp lights its inside";
}

}  // namespace
