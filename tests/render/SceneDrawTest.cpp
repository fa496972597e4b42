#include <gtest/gtest.h>

#include <string>

#include "GlFixture.h"
#include "engine/gfx/Gfx.h"
#include "engine/gfx/RenderSettings.h"
#include "render/DesktopSettings.h"

#include <map>

using namespace engine;

namespace {

using RenderScene = GlFixture;

float luma(const uint8_t* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// The night yard: dark, foggy, lit by the flashlight, a lamp in the distance.
TEST_F(RenderScene, NightIsDarkButTheFlashlightShowsTheWay) {
    load(0);
    Camera* cam = drawnCamera(world());
    ASSERT_TRUE(cam);
    const auto img = draw("night");
    auto at = [&](const Vec3& p) {
        auto s = cam->worldToScreenPoint(p, {float(kWidth), float(kHeight)});
        EXPECT_TRUE(s);
        return img.meanLuma(int(s->x) - 2, int(s->y) - 2, 5, 5);
    };
    const float crate = at({0.6f, 0.5f, 3.5f});
    const float sky = img.meanLuma(0, kHeight - 20, kWidth, 20);
    const float lamp = at({6, 4.1f, 14});
    EXPECT_LT(sky, 12) << "the night sky is near black";
    EXPECT_GT(crate, 80) << "the crate under the flashlight is well lit";
    EXPECT_GT(lamp, sky + 40) << "the lamp glows through the fog";

    // Switched off, the flashlight leaves the crate in the dark.
    world().find("Player/Main Camera/Flashlight")->getComponent<Light>()->setEnabled(false);
    const auto dark = draw("night_no_flashlight");
    auto s = cam->worldToScreenPoint({0.6f, 0.5f, 3.5f}, {float(kWidth), float(kHeight)});
    EXPECT_LT(dark.meanLuma(int(s->x) - 2, int(s->y) - 2, 5, 5), crate / 3);
}

// The beam is seen in the foggy air itself, against the open sky, and only where it goes.
TEST_F(RenderScene, TheFlashlightBeamShowsInTheFog) {
    load(0);
    const auto lit = draw("night_beam");
    const float inBeam = lit.meanLuma(165, 12, 10, 8);    // sky inside the beam's circle
    const float beside = lit.meanLuma(295, 12, 10, 8);    // sky well outside it
    world().find("Player/Main Camera/Flashlight")->getComponent<Light>()->setEnabled(false);
    const float off = draw("night_beam_off").meanLuma(165, 12, 10, 8);
    EXPECT_GT(inBeam, beside + 8) << inBeam << " " << beside;
    EXPECT_GT(inBeam, off + 8) << inBeam << " " << off;
    EXPECT_NEAR(off, beside, 4);
}

// The flashlight casts shadows: a small light post between the lamp and the ground darkens
// the ground behind it, seen from the eye just beside the lamp; the ground beside the shadow
// stays lit. The post itself is pale and in the beam, so were it in the way of the eye, the
// spot would look brighter, not darker.
TEST_F(RenderScene, TheFlashlightCastsShadows) {
    load(0);
    // Clear air: the beam's light in the fog would add the same in and out of the shadow.
    world().findObjectOfType<RenderSettings>()->fog = false;
    Camera* cam = drawnCamera(world());
    ASSERT_TRUE(cam);
    const Vec3 lamp = world().find("Player/Main Camera/Flashlight")->transform().position();
    const Vec3 ground{-1.2f, 0.0f, 5.5f}, beside = ground + Vec3(0.9f, 0, 0);
    auto lumaAt = [&](const render::gl::Image& img, const Vec3& p) {
        auto s = cam->worldToScreenPoint(p, {float(kWidth), float(kHeight)});
        EXPECT_TRUE(s);
        return s ? img.meanLuma(int(s->x) - 1, int(s->y) - 1, 3, 3) : 0.0f;
    };
    const auto open = draw("shadow_open");
    SceneObject& post = world().createObject("Post");
    post.transform().setPosition(glm::mix(lamp, ground, 0.35f));
    post.transform().setLocalScale({0.12f, 0.12f, 0.12f});
    post.addComponent<MeshRenderer>().color = {0.9f, 0.9f, 0.9f, 1};
    const auto shaded = draw("shadow_cast");
    EXPECT_GT(lumaAt(open, ground), 25) << "the beam lights the ground there";
    EXPECT_LT(lumaAt(shaded, ground), lumaAt(open, ground) * 0.5f) << "the post's shadow falls there";
    EXPECT_NEAR(lumaAt(shaded, beside), lumaAt(open, beside), 6) << "beside the shadow the ground is lit as before";
}

// The brightness setting: brighter lifts what is lit and what is dim, darker lowers both; the
// night's order of light and dark stays.
TEST_F(RenderScene, TheBrightnessSettingLiftsOrLowersThePicture) {
    load(0);
    Camera* cam = drawnCamera(world());
    ASSERT_TRUE(cam);
    auto lumaAt = [&](const render::gl::Image& img, const Vec3& p) {
        auto s = cam->worldToScreenPoint(p, {float(kWidth), float(kHeight)});
        EXPECT_TRUE(s);
        return s ? img.meanLuma(int(s->x) - 2, int(s->y) - 2, 5, 5) : 0.0f;
    };
    const Vec3 crate{0.6f, 0.5f, 3.5f}, barn{-3.0f, 1.0f, 7.9f};
    render::DesktopSettings settings;
    std::map<float, std::pair<float, float>> seen;
    for (float b : {0.5f, 1.0f, 0.0f}) {
        settings.brightness = b;
        frontend->applySettings(settings);
        const auto img = draw("brightness_" + std::to_string(int(b * 10)));
        seen[b] = {lumaAt(img, crate), lumaAt(img, barn)};
    }
    EXPECT_GT(seen[1.0f].first, seen[0.5f].first + 10) << "brighter lifts the lit crate";
    EXPECT_GT(seen[1.0f].second, seen[0.5f].second + 3) << "and the dim barn";
    EXPECT_LT(seen[0.0f].first, seen[0.5f].first - 10) << "darker lowers the crate";
    EXPECT_LE(seen[0.0f].second, seen[0.5f].second) << "and the barn";
    for (float b : {0.0f, 0.5f, 1.0f}) EXPECT_GT(seen[b].first, seen[b].second) << "the crate in the beam stays brighter than the barn";
}

// A lamp's halo shows only while the lamp is in sight: a post small enough to hide just the
// lamp hides its halo too, though the halo is wider than the post.
TEST_F(RenderScene, LampHaloNeedsALineOfSight) {
    load(0);
    world().find("Player/Main Camera/Flashlight")->getComponent<Light>()->setEnabled(false);
    Camera* cam = drawnCamera(world());
    const Vec3 lamp{6, 4.1f, 14};
    auto s = cam->worldToScreenPoint(lamp, {float(kWidth), float(kHeight)});
    ASSERT_TRUE(s);
    const int hx = int(s->x) + 7, hy = int(s->y);  // beside the lamp, where only the halo is bright
    const float open = draw("halo_open").meanLuma(hx - 1, hy - 1, 3, 3);
    SceneObject& post = world().createObject("Post");
    post.transform().setPosition(glm::mix(cam->transform().position(), lamp, 0.5f));
    post.transform().setLocalScale({0.3f, 0.3f, 0.3f});
    post.addComponent<MeshRenderer>().color = {0.02f, 0.02f, 0.02f, 1};
    const auto hiddenShot = draw("halo_hidden");
    const float hidden = hiddenShot.meanLuma(hx - 1, hy - 1, 3, 3);
    EXPECT_GT(open, hidden + 5);
    EXPECT_LT(hiddenShot.meanLuma(int(s->x) - 1, int(s->y) - 1, 3, 3), 20) << "the post hides the lamp";
}

// Ten small lamps along one long, turned wall: each one lights the wall where it stands,
// however many lamps share the surface and wherever on it they are. The wall is read a little
// below each lamp, clear of its halo.
TEST_F(RenderScene, EveryLampLightsTheLongWallItStandsBy) {
    load(4);
    Camera* cam = drawnCamera(world());
    ASSERT_TRUE(cam);
    const Vec3 towardWall = world().find("Wall")->transform().rotation() * Vec3(0, 0, 1);
    auto spotBelow = [&](int i) {
        return world().find("Lamp" + std::to_string(i))->transform().position() + towardWall * 0.5f + Vec3(0, -0.45f, 0);
    };
    auto lumaAt = [&](const render::gl::Image& img, const Vec3& p) {
        auto s = cam->worldToScreenPoint(p, {float(kWidth), float(kHeight)});
        EXPECT_TRUE(s);
        return s ? img.meanLuma(int(s->x) - 1, int(s->y) - 1, 3, 3) : 0.0f;
    };
    const auto all = draw("lamps_wall");
    for (int i = 0; i < 10; ++i) {
        Light* lamp = world().find("Lamp" + std::to_string(i))->getComponent<Light>();
        lamp->setEnabled(false);
        const auto without = draw("lamps_wall_one_off");
        lamp->setEnabled(true);
        EXPECT_GT(lumaAt(all, spotBelow(i)), lumaAt(without, spotBelow(i)) + 20) << "lamp " << i;
    }
}

TEST_F(RenderScene, FogSwallowsWhatIsFarAway) {
    load(0);
    SceneObject* crate = world().find("Crate");
    Camera* cam = drawnCamera(world());
    world().find("Player/Main Camera/Flashlight")->getComponent<Light>()->intensity = 0;
    // The crate glows on its own; only distance and fog change how bright it looks.
    crate->getComponent<MeshRenderer>()->emission = {1, 1, 1, 1};
    auto brightnessAt = [&](float z, const char* name) {
        crate->transform().setPosition({0, 1.5f, z});
        const auto img = draw(name);
        auto s = cam->worldToScreenPoint({0, 1.5f, z}, {float(kWidth), float(kHeight)});
        return img.meanLuma(int(s->x), int(s->y), 1, 1);
    };
    const float nearBy = brightnessAt(4, "fog_near");
    const float far = brightnessAt(30, "fog_far");
    EXPECT_GT(nearBy, 200);
    EXPECT_LT(far, 40);
}

struct HandCase {
    const char* layer;
    bool heldInFront;  // drawn over the wall
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.layer; }

class RenderInHand : public GlFixture, public ::testing::WithParamInterface<HandCase> {};

// The held box sits behind the wall; only the in-hand layer brings it to the front.
TEST_P(RenderInHand, LayerDecidesWhetherTheHeldObjectIsOverTheWall) {
    load(1);
    SceneObject* held = world().find("Camera/Held");
    held->setLayer(world().project().layerIndex(GetParam().layer));
    const auto img = draw(std::string("inhand_") + GetParam().layer);
    const uint8_t* c = img.at(kWidth / 2, kHeight / 2);
    if (GetParam().heldInFront) {
        EXPECT_GT(c[0], 3 * c[2]) << "red box";
    } else {
        EXPECT_GT(c[2], 3 * c[0]) << "blue wall";
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, RenderInHand, ::testing::Values(HandCase{"InHand", true}, HandCase{"Default", false}),
                         [](const auto& info) { return std::string(info.param.layer); });

// +X is on the right of the screen, +Y at the top: the picture is not mirrored.
TEST_F(RenderScene, RightIsRightAndUpIsUp) {
    load(1);
    world().find("Camera/Held")->setActive(false);
    SceneObject* ball = world().find("Camera/Right");
    auto greenCentre = [&](const char* name) {
        const auto img = draw(name);
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = img.at(x, y);
                if (p[1] > 120 && p[0] < 90 && p[2] < 90) sx += x, sy += y, ++n;
            }
        EXPECT_GT(n, 10) << name;
        return Vec2(float(sx / std::max(n, 1)), float(sy / std::max(n, 1)));
    };
    const Vec2 right = greenCentre("right");
    EXPECT_GT(right.x, kWidth * 0.7f);
    EXPECT_NEAR(right.y, kHeight / 2.0f, 4);
    ball->transform().setLocalPosition({0, 0.5f, 1.8f});
    const Vec2 up = greenCentre("up");
    EXPECT_NEAR(up.x, kWidth / 2.0f, 4);
    EXPECT_GT(up.y, kHeight * 0.7f);
}

TEST_F(RenderScene, WithoutACameraTheScreenIsTheNight) {
    load(2);
    const auto img = draw("no_camera");
    const Color fog = RenderSettings{}.fogColor;
    const uint8_t* p = img.at(10, 10);
    EXPECT_NEAR(p[0], fog.r * 255, 2);
    EXPECT_NEAR(p[2], fog.b * 255, 2);
    EXPECT_LT(luma(p), 10);
}

}  // namespace
