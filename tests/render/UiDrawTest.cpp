#include <gtest/gtest.h>

#include "GlFixture.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

class RenderUi : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        load(3);
    }
    // The laid-out rectangle of an interface object, pixels from the bottom left.
    Rect rectOf(const char* path) {
        const UiLayout* l = ui(world()).layoutOf(*world().findPathAny(path));
        EXPECT_TRUE(l) << path;
        return l ? l->rect : Rect{};
    }
    void frame() {
        frontend->beginFrame(kWidth, kHeight);
        world().step(1.0f / 60);
    }
};

// At a share of the resolution the world is drawn smaller and stretched to the whole window,
// while the interface stays at full resolution: the same letters, pixel for pixel, over the
// same wall.
TEST_F(RenderUi, AtHalfResolutionTheWorldIsStretchedAndTheInterfaceStaysSharp) {
    const auto full = draw("hud_scale_full");
    frontend->setRenderScale(0.5f);
    EXPECT_FLOAT_EQ(frontend->renderScale(), 0.5f);
    const auto half = draw("hud_scale_half");
    ASSERT_EQ(half.width, kWidth);
    ASSERT_EQ(half.height, kHeight);
    // The wall fills the window at both shares, as bright.
    for (int x : {4, kWidth / 2, kWidth - 5})
        for (int y : {4, kHeight / 4, kHeight - 5})
            EXPECT_NEAR(half.meanLuma(x - 2, y - 2, 5, 5), full.meanLuma(x - 2, y - 2, 5, 5), 6) << x << ", " << y;
    // The title's white letters are the same pixels.
    const Rect panel = rectOf("HUD/Panel");
    int same = 0, whiteFull = 0;
    for (int y = int(panel.y); y < int(panel.y + panel.h); ++y)
        for (int x = int(panel.x); x < int(panel.x + panel.w); ++x) {
            auto white = [&](const render::gl::Image& im) {
                const uint8_t* p = im.at(x, y);
                return p[0] > 200 && p[1] > 200 && p[2] > 200;
            };
            if (white(full)) ++whiteFull, same += white(half);
        }
    EXPECT_GT(whiteFull, 40);
    EXPECT_GE(same, whiteFull * 98 / 100);
}

TEST_F(RenderUi, DrawsTheInterfaceOverTheWorld) {
    const auto img = draw("hud");
    // The dark panel covers the yellow wall; the wall shows where there is no interface.
    const Rect panel = rectOf("HUD/Panel");
    const uint8_t* wall = img.at(kWidth / 2, kHeight / 4 - 5);
    EXPECT_GT(wall[0], 60);
    EXPECT_GT(wall[1], 60);
    EXPECT_LT(wall[2], 40);
    const uint8_t* onPanel = img.at(int(panel.x + panel.w - 6), int(panel.y + panel.h / 2));
    EXPECT_LT(onPanel[0], 40);
    EXPECT_LT(onPanel[1], 40);
    // The title's words: white letters, and the red count.
    int white = 0, red = 0;
    for (int y = int(panel.y); y < int(panel.y + panel.h); ++y)
        for (int x = int(panel.x); x < int(panel.x + panel.w); ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
            if (p[0] > 180 && p[1] < 90 && p[2] < 90) ++red;
        }
    EXPECT_GT(white, 40);
    EXPECT_GT(red, 5);
    // The crystal is tinted cyan in the middle of its box, clear at its corners.
    const Rect c = rectOf("HUD/Crystal");
    const uint8_t* mid = img.at(int(c.center().x), int(c.center().y));
    EXPECT_GT(mid[2], 200);
    EXPECT_LT(mid[0], 120);
    const uint8_t* corner = img.at(int(c.x + 1), int(c.y + 1));
    EXPECT_GT(corner[0], 60) << "the wall shows through the picture's clear corner";
}

struct FillCase {
    FillMethod method;
    int origin;
    float amount;
    Vec2 filled;  // a point (fractions of the image) that must be drawn
    Vec2 empty;   // and one that must not
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount; }

class RenderUiFill : public RenderUi, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RenderUiFill, ShowsOnlyTheFilledPart) {
    const FillCase& fc = GetParam();
    Image* img = world().findPathAny("HUD/Cooldown")->getComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = fc.method;
    img->fillOrigin = fc.origin;
    img->fillAmount = fc.amount;
    img->fillClockwise = true;
    frame();
    const auto shot = draw("fill");
    const Rect r = rectOf("HUD/Cooldown");
    auto magenta = [&](Vec2 f) {
        const uint8_t* p = shot.at(int(r.x + f.x * r.w), int(r.y + f.y * r.h));
        return p[0] > 200 && p[2] > 200 && p[1] < 80;
    };
    EXPECT_TRUE(magenta(fc.filled));
    EXPECT_FALSE(magenta(fc.empty));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, RenderUiFill,
    ::testing::Values(FillCase{FillMethod::Horizontal, 0, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
                      FillCase{FillMethod::Horizontal, 1, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
                      FillCase{FillMethod::Vertical, 0, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
                      // A quarter turn clockwise from the top: the top right quarter.
                      FillCase{FillMethod::Radial360, 2, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
                      FillCase{FillMethod::Radial360, 2, 0.75f, {0.2f, 0.2f}, {0.2f, 0.8f}},
                      FillCase{FillMethod::Radial360, 0, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
                      // Clockwise about a corner starts along the side that points up.
                      FillCase{FillMethod::Radial90, 0, 0.5f, {0.3f, 0.9f}, {0.9f, 0.3f}},
                      FillCase{FillMethod::Radial180, 0, 0.5f, {0.2f, 0.6f}, {0.8f, 0.6f}}));

// The mouse drives the on-screen joystick: its knob follows the drag and comes back.
TEST_F(RenderUi, JoystickKnobFollowsThePointer) {
    const Rect base = rectOf("HUD/Fixed Joystick");
    UiService& service = ui(world());
    service.pointerDown(base.center(), 0);
    service.pointerMove(base.center() + Vec2(base.w, 0), 0);
    frame();
    Joystick* stick = world().findPathAny("HUD/Fixed Joystick")->getComponent<Joystick>();
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-4);
    auto knobX = [&](const char* name) {
        const auto img = draw(name);
        double sx = 0;
        int n = 0;
        for (int y = int(base.y); y < int(base.y + base.h); ++y)
            for (int x = int(base.x); x < int(base.x + base.w) && x < kWidth; ++x)
                if (img.at(x, y)[2] > 200) sx += x, ++n;
        return n ? float(sx / n) : -1.0f;
    };
    const float pushed = knobX("joystick_pushed");
    EXPECT_GT(pushed, base.center().x + base.w * 0.2f);
    service.pointerUp(base.center() + Vec2(base.w, 0), 0);
    frame();
    EXPECT_NEAR(knobX("joystick_released"), base.center().x, base.w * 0.1f);
}

TEST_F(RenderUi, PressedButtonShowsItsPressedColour) {
    const Rect b = rectOf("HUD/RunButton");
    ui(world()).pointerDown(b.center(), 0);
    frame();
    const auto img = draw("button_pressed");
    int red = 0;
    for (int y = int(b.y); y < int(b.y + b.h); ++y)
        for (int x = int(b.x); x < int(b.x + b.w); ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[0] > 180 && p[1] < 60 && p[2] < 60) ++red;
        }
    EXPECT_GT(red, 20);
}

}  // namespace

namespace {

// Lines, particles and 3D text belong to the world: drawn in it, hidden behind what is nearer.
TEST_F(RenderUi, LinesParticlesAndSignsAreDrawnInTheWorld) {
    world().findPathAny("HUD")->setActive(false);
    SceneObject& beam = world().createObject("Beam");
    LineRenderer& line = beam.addComponent<LineRenderer>();
    line.positions = {{-3, -0.5f, 3}, {3, -0.5f, 3}};
    line.startWidth = line.endWidth = 0.15f;
    SceneObject& sign = world().createObject("Sign");
    sign.transform().setPosition({0, 0.6f, 3});
    TextMesh& text = sign.addComponent<TextMesh>();
    text.text = "EXIT";
    text.fontSize = 40;
    text.characterSize = 0.1f;
    text.color = {0, 0, 1, 1};
    SceneObject& dust = world().createObject("Dust");
    dust.transform().setPosition({0, -1.2f, 3});
    ParticleSystem& ps = dust.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.startSpeed = 0;
    ps.startSize = 0.6f;
    ps.startLifetime = 10;
    ps.startColor = {0, 1, 0, 1};
    ps.Emit(5);
    frame();
    Camera* cam = drawnCamera(world());
    const auto img = draw("world_effects");
    const Vec2 size{float(kWidth), float(kHeight)};
    auto at = [&](Vec3 p) {
        auto s = cam->worldToScreenPoint(p, size);
        return img.at(int(s->x), int(s->y));
    };
    const uint8_t* inDust = at({0, -1.2f, 3});
    EXPECT_GT(inDust[1], 150);
    EXPECT_LT(inDust[0], 120);
    const uint8_t* onBeam = at({1, -0.5f, 3});
    EXPECT_GT(onBeam[0], 200);
    EXPECT_LT(onBeam[1], 60);
    // The sign's letters, centred on its object, left to right as read.
    int blue = 0;
    double sx = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[2] > 150 && p[0] < 80 && p[1] < 80) ++blue, sx += x;
        }
    EXPECT_GT(blue, 30);
    EXPECT_NEAR(sx / std::max(blue, 1), kWidth / 2.0, 12);

    // Behind the wall, the beam is hidden.
    line.positions = {{-3, -0.5f, 6}, {3, -0.5f, 6}};
    const auto hidden = draw("world_effects_hidden");
    auto s = cam->worldToScreenPoint({1, -0.5f, 4}, size);
    EXPECT_LT(hidden.at(int(s->x), int(s->y))[0] - hidden.at(int(s->x), int(s->y))[1], 40);
}

// A canvas in the world (the receptacle's count, the ghost shop's dial): its text and its
// picture stand where its transform puts them, a canvas unit being a unit of that transform,
// readable from the front; a wall in front of them hides them.
TEST_F(RenderUi, AWorldSpaceCanvasShowsItsTextAndPictureInTheWorld) {
    SceneObject& sign = world().createObject("Sign");
    sign.transform().setPosition({-1.5f, 0.2f, 3});
    sign.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    sign.addComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    SceneObject& label = world().createObject("Count", &sign);
    label.addComponent<RectTransform>().sizeDelta = {200, 60};
    Text& text = label.addComponent<Text>();
    text.text = "8/10";
    text.fontSize = 40;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = {0.1f, 0.2f, 1, 1};
    SceneObject& ring = world().createObject("Ring", &sign);
    auto& rr = ring.addComponent<RectTransform>();
    rr.sizeDelta = {80, 80};
    rr.anchoredPosition = {300, 0};  // 3 m to the right of the text
    Image& pic = ring.addComponent<Image>();
    pic.sprite = SpriteRef{"ring"};
    pic.color = {0.1f, 1, 0.2f, 1};
    frame();
    Camera* cam = drawnCamera(world());
    const Vec2 size{float(kWidth), float(kHeight)};
    auto blueAndGreen = [&](const render::gl::Image& img, double& blueX, double& greenX) {
        int blue = 0, green = 0;
        blueX = greenX = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = img.at(x, y);
                if (p[2] > 150 && p[0] < 90 && p[1] < 110) ++blue, blueX += x;
                if (p[1] > 150 && p[0] < 90 && p[2] < 110) ++green, greenX += x;
            }
        if (blue) blueX /= blue;
        if (green) greenX /= green;
        return std::pair{blue, green};
    };
    double blueX = 0, greenX = 0;
    const auto [blue, green] = blueAndGreen(draw("world_canvas"), blueX, greenX);
    EXPECT_GT(blue, 40) << "the count's letters";
    EXPECT_GT(green, 30) << "the ring";
    const auto textAt = cam->worldToScreenPoint({-1.5f, 0.2f, 3}, size);
    const auto ringAt = cam->worldToScreenPoint({1.5f, 0.2f, 3}, size);
    ASSERT_TRUE(textAt && ringAt);
    EXPECT_NEAR(blueX, textAt->x, 6);
    EXPECT_NEAR(greenX, ringAt->x, 6) << "canvas +X is the reader's right";

    // Moved behind the wall (at z 4), nothing of it shows.
    sign.transform().setPosition({-1.5f, 0.2f, 5});
    frame();
    const auto [blueHidden, greenHidden] = blueAndGreen(draw("world_canvas_hidden"), blueX, greenX);
    EXPECT_EQ(blueHidden, 0);
    EXPECT_EQ(greenHidden, 0);

    // A countdown dial: half a turn left, filled clockwise from the top, is the ring's right half.
    sign.transform().setPosition({-1.5f, 0.2f, 3});
    pic.type = ImageType::Filled;
    pic.fillMethod = FillMethod::Radial360;
    pic.fillOrigin = 2;
    pic.fillAmount = 0.5f;
    frame();
    const auto [blueHalf, greenHalf] = blueAndGreen(draw("world_canvas_dial"), blueX, greenX);
    EXPECT_GT(blueHalf, 40);
    EXPECT_NEAR(double(greenHalf), green / 2.0, green * 0.15);
    EXPECT_GT(greenX, ringAt->x + 3) << "the right half is left";
}

}  // namespace

namespace {

// An open drop-down lists its options over everything else, the chosen one marked.
TEST_F(RenderUi, OpenDropdownListsItsOptionsOnTop) {
    SceneObject& dd = world().createObject("Languages", world().findPathAny("HUD"));
    RectTransform& rt = dd.addComponent<RectTransform>();
    rt.sizeDelta = {500, 90};
    rt.anchoredPosition = {0, 300};
    dd.addComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
    Dropdown& d = dd.addComponent<Dropdown>();
    d.options = {"English", "Русский", "Deutsch", "Français", "Español"};
    d.value = 1;
    frame();
    d.Show();
    frame();
    ASSERT_EQ(d.itemRects.size(), 5u);
    const auto img = draw("dropdown_open");
    for (size_t i = 0; i < d.itemRects.size(); ++i) {
        const Rect& r = d.itemRects[i];
        int light = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && img.at(x, y)[0] > 180) ++light;
        EXPECT_GT(light, 10) << "option " << i << " shows its text";
    }
    // The rows cover the magenta square that lies under them.
    const Rect& last = d.itemRects.back();
    const uint8_t* p = img.at(int(last.x + last.w - 3), int(last.y + last.h / 2));
    EXPECT_FALSE(p[0] > 200 && p[2] > 200 && p[1] < 80);
}

}  // namespace
