// The first level's places as a player stands in them on the desktop: the yard before the
// house, the hall with and without the flashlight, the left room and the clock receptacle.
// The pictures are kept in shotsDir() (looks_*.png) for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ContentShotFixture.h"
#include "GlFixture.h"
#include "LevelShotFixture.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/LevelDifficul.h"
#include "game/player/CameraFPS.h"
#include "game/state/AllScore.h"
#include "game/ui/JoystikMenu.h"
#include "render/DesktopOptionsLink.h"
#include "render/DesktopSettings.h"

using namespace engine;

namespace {


struct Place {
    const char* name;
    Vec3 feet;
    float yaw;  // degrees; 0 looks along +Z (north), 90 along +X
    bool flashlight;
    Rect look{0.3f, 0.3f, 0.4f, 0.4f};  // what the player looks at, in shares of the screen
};

class LooksShot : public ContentShot {
protected:
    std::string shotPrefix() const override { return "looks"; }

    // Into the first level in Ghost mode (nobody chases), past its fade.
    void enterLevel() {
        openMainMenu();
        world().findObjectOfType<game::LevelDifficul>()->DifficulNow(0);
        menu().ChouseLevel(1);
        run(1.1f);
        step();
        run(5);
        ASSERT_EQ(world().activeScene(), 1);
    }
    render::gl::Image look(const Place& p) {
        at("Player")->transform().setPosition(p.feet);
        at("Player")->getComponent<game::CameraFPS>()->_Playerfinal.y = p.yaw;
        game::AllScore::Fanaric = p.flashlight ? 1 : 0;
        world().findObjectOfType<game::JoystikMenu>()->_lighteactive = p.flashlight;
        step(4);
        return draw(p.name);
    }
    static float meanLuma(const render::gl::Image& img, const Rect& r) {
        double sum = 0;
        long n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x, ++n) sum += lumaOf(&img.rgba[(size_t(y) * kWidth + size_t(x)) * 4]);
        return n ? float(sum / double(n)) : 0.0f;
    }
};

const Place kYard{"yard", {0, 0.05f, -8}, 0, false};
const Place kHallDark{"hall_dark", {0, 0.05f, 1.5f}, 0, false};
const Place kShedDark{"shed_dark", {-12, 0.05f, 17.2f}, 0, false};
// The floor's boards before the player.
const Place kHallLit{"hall_flashlight", {0, 0.05f, 1.5f}, 0, true, {0.3f, 0.62f, 0.4f, 0.2f}};
// The wall before the player.
const Place kRoom{"room", {-3.8f, 0.05f, 5.0f}, 315, true, {0.36f, 0.22f, 0.2f, 0.25f}};
// The receptacle's clock face.
const Place kReceptacle{"receptacle", {1.8f, 0.05f, 14.9f}, 330, true, {0.44f, 0.42f, 0.12f, 0.2f}};

// Under the flashlight the surfaces show their materials: the hall's floor and the
// receptacle's face are not flat colours but carry boards, marks and relief; the room is lit.
TEST_F(LooksShot, SurfacesUnderTheFlashlightShowTheirMaterials) {
    enterLevel();
    for (const Place& p : {kHallLit, kRoom, kReceptacle}) {
        SCOPED_TRACE(p.name);
        const auto img = look(p);
        const Rect middle{kWidth * p.look.x, kHeight * p.look.y, kWidth * p.look.w, kHeight * p.look.h};
        EXPECT_GT(meanLuma(img, middle), 25) << "the flashlight lights what is before the player";
        if (std::string(p.name) != kRoom.name) {
            int squares = 0;
            EXPECT_GT(grain(img, middle, 0, &squares), 3.0f) << "a flat colour where a material should show";
        }
    }
    // The hall's own lamps light it without the flashlight; the flashlight adds to them.
    const Rect centre{kWidth * 0.35f, kHeight * 0.4f, kWidth * 0.3f, kHeight * 0.3f};
    const float lit = meanLuma(look(kHallLit), centre), dark = meanLuma(look(kHallDark), centre);
    EXPECT_GT(dark, 15) << "the hall's lamps show nothing";
    EXPECT_GT(lit, dark + 4) << "the flashlight adds nothing";
}

// Without the flashlight the night keeps its outline: the moon and the sky's faint light
// show the yard's house and the inside of the shed against the dark, while the darkest part
// of each view (the corners where walls meet, the sky) stays black.
TEST_F(LooksShot, InTheDarkTheOutlineReadsAndTheCornersStayBlack) {
    enterLevel();
    for (const Place& p : {kYard, kShedDark}) {
        SCOPED_TRACE(p.name);
        const auto img = look(p);
        std::vector<float> l;
        l.reserve(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) l.push_back(lumaOf(&img.rgba[(size_t(y) * kWidth + size_t(x)) * 4]));
        std::sort(l.begin(), l.end());
        const float darkest = l[l.size() / 10], brighter = l[l.size() * 6 / 10];
        EXPECT_LT(darkest, 6) << "no part of the night is black";
        EXPECT_GT(brighter, 9) << "nothing of the place can be made out";
        EXPECT_LT(meanLuma(img, {0, 0, float(kWidth), float(kHeight)}), 60) << "the night is not dark";
    }
}

// A first start on the desktop: once the privacy notice is accepted the brightness screen
// covers the menu, its symbol dim on black; the slider sets the brightness and the symbol
// follows it as the world's dark would; the button ends the screen, for good.
TEST_F(LooksShot, TheFirstStartAsksForTheBrightness) {
    render::DesktopOptionsLink link(world());
    render::DesktopSettings settings;
    const std::string screen = "BrightnessCalibration/Screen";
    boot(0);
    EXPECT_FALSE(link.update(settings).any());
    step();
    EXPECT_FALSE(at(screen)->getComponent<Canvas>()->enabled()) << "the privacy notice comes first";
    openMainMenu();  // the menu again, its notice accepted
    Canvas* canvas = at(screen)->getComponent<Canvas>();
    EXPECT_FALSE(link.update(settings).any());
    step();
    ASSERT_TRUE(canvas->enabled()) << "the brightness screen follows the privacy notice";
    EXPECT_EQ(at(screen + "/Panel/Hint")->getComponent<Text>()->text, "Adjust until the symbol is barely visible");
    Slider* slider = at(screen + "/Panel/Slider")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value, 0.5f) << "the setting's value shows";
    Graphic* symbol = at(screen + "/Panel/Symbol")->getComponent<Graphic>();
    const float asDrawn = symbol->color.r;
    EXPECT_GT(asDrawn, 4 / 255.0f) << "the symbol can be made out at the default brightness";
    EXPECT_LT(asDrawn, 30 / 255.0f) << "but barely";
    const auto img = draw("calibration");
    const Rect sym = rectOf(screen + "/Panel/Symbol");
    EXPECT_GT(count(img, sym, [](const uint8_t* p) { return lumaOf(p) > 2; }), int(sym.w * sym.h) / 20) << "the symbol shows";
    EXPECT_EQ(count(img, {0, 0, 100, 100}, [](const uint8_t* p) { return lumaOf(p) > 2; }), 0) << "on black";

    // Darker and brighter: the setting follows the slider, and the symbol the setting.
    for (float v : {0.1f, 0.9f}) {
        slider->value = v;
        const auto picked = link.update(settings);
        ASSERT_TRUE(picked.brightness);
        EXPECT_FLOAT_EQ(*picked.brightness, v);
        settings.brightness = v;
        EXPECT_FALSE(link.update(settings).brightness) << "a change is reported once";
        if (v < 0.5f) {
            EXPECT_LT(symbol->color.r, asDrawn);
        } else {
            EXPECT_GT(symbol->color.r, asDrawn);
        }
    }
    // The button ends it, and it is not shown again.
    const auto ok = ui(world()).centerOf(*at(screen + "/Panel/Ok"));
    ASSERT_TRUE(ok);
    ui(world()).tap(*ok);
    step();
    EXPECT_FALSE(canvas->enabled());
    EXPECT_TRUE(link.update(settings).calibrated);
    settings.brightnessCalibrated = true;
    EXPECT_FALSE(link.update(settings).any());
    step();
    EXPECT_FALSE(canvas->enabled());
}

// A player who has been through it once never sees it again.
TEST_F(LooksShot, TheBrightnessScreenIsNotShownOnceDone) {
    openMainMenu();
    render::DesktopOptionsLink link(world());
    render::DesktopSettings settings;
    settings.brightnessCalibrated = true;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(link.update(settings).any());
        step();
    }
    EXPECT_FALSE(at("BrightnessCalibration/Screen")->getComponent<Canvas>()->enabled());
}

}  // namespace
