#include <gtest/gtest.h>

#include <filesystem>

#include "GlFixture.h"
#include "render/gl/Screenshot.h"
#include "engine/gfx/Sprites.h"


namespace {

// Every picture has ink in its middle and clear corners (panels excepted), and the whole
// sheet is kept as sprites.png in shotsDir() for a look by eye.
TEST(RenderSprites, EveryPictureHasInkAndClearCorners) {
    const auto& names = engine::spriteNames();
    const int cell = 64, cols = 8;
    const int rows = int(names.size() + cols - 1) / cols;
    render::gl::Image sheet;
    sheet.width = cols * cell;
    sheet.height = rows * cell;
    sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 0);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& n = names[i];
        float ink = 0, corner = 0;
        const float px = 2.0f / cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const engine::Vec2 p((x + 0.5f) * px - 1, 1 - (y + 0.5f) * px);
                const float a = engine::spriteCoverage(n, p, px);
                ink += a;
                if ((x < 3 || x >= cell - 3) && (y < 3 || y >= cell - 3)) corner = std::max(corner, a);
                uint8_t* o = &sheet.rgba[(size_t((int(i) / cols) * cell + y) * size_t(sheet.width) + size_t((int(i) % cols) * cell + x)) * 4];
                o[0] = o[1] = o[2] = uint8_t(40 + 215 * a);
                o[3] = 255;
            }
        EXPECT_GT(ink / (cell * cell), 0.04f) << n;
        // "white" is full and "vignette" is dark at the edges by design.
        if (n != "white" && n != "vignette") {
            EXPECT_LT(corner, 0.5f) << n;
        }
    }
    std::string error;
    EXPECT_TRUE(render::gl::writePng(shotsDir() + "sprites.png", sheet, error)) << error;
}

}  // namespace
