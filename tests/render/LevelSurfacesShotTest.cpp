// The levels' own pieces under the flashlight, as a player stands before them on the desktop:
// the first level's room door in its frame, the barn's hay and cart, the yard's scarecrow by the field, the garden's
// bench, the mill's millstone, the crypt's altar, the additional level's woodpile and crops. Their
// surfaces carry the generated materials and their shapes are built, so what the light falls on
// is not a flat colour. The pictures are kept in shotsDir() (surfaces_*.png) for a look by eye.
#include <gtest/gtest.h>

#include <string>

#include "LevelShotFixture.h"
#include "game/player/CameraFPS.h"
#include "game/state/AllScore.h"
#include "game/ui/JoystikMenu.h"

namespace {

using namespace engine;

struct Place {
    const char* name;
    int level;
    Vec3 feet;
    float yaw, pitch;  // degrees; yaw 0 looks north (+Z), pitch down
};

class LevelSurfacesShot : public LevelShot, public ::testing::WithParamInterface<Place> {
protected:
    std::string shotPrefix() const override { return "surfaces"; }

    render::gl::Image look(const Place& p) {
        SceneObject* player = world().findWithTag("Player");
        player->transform().setPosition(p.feet);
        auto* cam = player->getComponentInChildren<game::CameraFPS>(true);
        cam->_Playerfinal.y = p.yaw;
        cam->camFinel.x = p.pitch;
        game::AllScore::Fanaric = 1;
        world().findObjectOfType<game::JoystikMenu>()->_lighteactive = true;
        run(0.3f);
        return draw(p.name);
    }
};

TEST_P(LevelSurfacesShot, WhatTheFlashlightFallsOnShowsItsSurface) {
    const Place& p = GetParam();
    enterLevel(p.level);
    const render::gl::Image img = look(p);
    const Rect middle{kWidth * 0.3f, kHeight * 0.25f, kWidth * 0.4f, kHeight * 0.5f};
    int lit = 0;
    const float g = grain(img, middle, 20, &lit);  // the dark around the light tells nothing
    EXPECT_GT(lit, 40) << "the flashlight lights what is before the player";
    EXPECT_GT(g, 4.0f) << "a flat colour where a material or a built shape should show";
}

INSTANTIATE_TEST_SUITE_P(Places, LevelSurfacesShot,
                         ::testing::Values(Place{"hall_door", 1, {0, 0.05f, 6}, 304, 5},
                                           Place{"barn", 2, {17.5f, 0.05f, 17.5f}, 100, 12},
                                           Place{"yard_scarecrow", 2, {-10, 0.05f, 15}, 0, 0},
                                           Place{"garden_bench", 3, {2.2f, 0.05f, -16.6f}, 0, 20},
                                           Place{"crypt_altar", 4, {0, 0.05f, 28.5f}, 0, 12},
                                           Place{"farm_crops", 5, {-24, 0.05f, -19}, 0, 10},
                                           Place{"woodpile", 5, {-10, 0.05f, -16.8f}, 0, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
