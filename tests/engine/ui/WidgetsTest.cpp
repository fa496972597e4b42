/*
 * Checks the widgets and effects: slider, drop-down, joystick, touch field, toggle, line and
 * particles. The input widgets are driven with pointer events in screen pixels, and the tests then
 * read the value, the notices sent and the child objects that display the value. Notices are
 * observed through listeners or through scene event actions that call a Counter. Effects and the
 * touch field's drag advance with world.step(), so those tests count steps of 0.02 s.
 */
#include "UiTestSupport.h"
#include "engine/core/TypeInfo.h"

namespace uitest {
namespace {

// ---- slider ----

struct SliderWorld : UiWorld {
    // The bar spans x 100 to 500, which gives the pointer positions in the tests their values.
    // Declaration order matters: obj must exist before the components and children that are added
    // to it.
    SceneObject& c = canvas("Canvas");
    SceneObject& obj = box(c, "SliderMouse", 100, 100, 400, 40);
    Slider& slider = obj.addComponent<Slider>();
    SceneObject& fill = box(obj, "Fill", 0, 0, 0, 0);
    SceneObject& handle = box(obj, "Handle", 0, 0, 20, 40);
    Counter& counter = obj.addComponent<Counter>();
    SliderWorld() {
        slider.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
        slider.handleRect = Ref<RectTransform>(handle.getComponent<RectTransform>());
        fill.getComponent<RectTransform>()->sizeDelta = {0, 0};
        // With a centred pivot the middle of the handle marks the value, so at the maximum it
        // stands on the bar's right end, x = 500.
        handle.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        SceneEventAction a;
        a.target = Ref<SceneObject>(&obj);
        // Found by name in the registry, which the UiWorld base has already filled by the time
        // this body runs. A SceneEventAction needs the target, its type and the operation.
        a.type = registry().findType("UiCounter");
        a.op = a.type->op("TakeFloat");
        slider.onValueChanged.actions.push_back(a);
    }
};

TEST(uiSlider, DragSetsTheValueAndNotifies) {
    SliderWorld w;
    w.slider.maxValue = 4;
    // (200 - 100) / 400 = 0.25 of the range 0 to 4 gives 1. The move to 450 gives 0.875 of it, or
    // 3.5.
    w.ui.pointerDown({200, 120});  // a quarter of the way
    EXPECT_NEAR(w.slider.value, 1, 1e-4f);
    EXPECT_EQ(w.counter.calls, 1);
    EXPECT_NEAR(w.counter.lastFloat, 1, 1e-4f) << "the new value reaches an action written without an argument";
    w.ui.pointerMove({450, 120});
    EXPECT_NEAR(w.slider.value, 3.5f, 1e-4f);
    // Far outside the bar, but the press began on it, so the slider goes on following this
    // pointer.
    w.ui.pointerMove({900, 120});
    EXPECT_FLOAT_EQ(w.slider.value, 4) << "clamped to the maximum";
    w.ui.pointerUp({900, 120});
    // Fill and handle take their new places in a layout, so it has to run before their rectangles
    // are read.
    w.ui.layout();
    EXPECT_EQ(w.fill.getComponent<RectTransform>()->screenRect, (Rect{100, 100, 400, 40}));
    EXPECT_NEAR(w.handle.getComponent<RectTransform>()->screenRect.center().x, 500, 1e-3f);
}

TEST(uiSlider, WholeNumbersSetValueAndQuietSets) {
    SliderWorld w;
    w.slider.minValue = 0;
    w.slider.maxValue = 10;
    w.slider.wholeNumbers = true;
    w.slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(w.slider.value, 3);
    // Both 3.4 and 3.2 round to 3, and the comparison is made with the rounded value, so the
    // second call changes nothing.
    w.slider.SetValue(3.2f);
    EXPECT_EQ(w.counter.calls, 1) << "no change, no notice";
    w.slider.SetValueWithoutNotify(7);
    EXPECT_EQ(w.counter.calls, 1);
    EXPECT_FLOAT_EQ(w.slider.normalizedValue(), 0.7f);
    w.slider.onPointerClick({});  // a scripted click has no position: the value stays
    w.slider.onPointerDown({});
    EXPECT_FLOAT_EQ(w.slider.value, 7);
}

// ---- drop-down ----

TEST(uiDropdown, OpensListsAndPicksAnOption) {
    UiWorld w;
    SceneObject& c = w.canvas("Canvas");
    SceneObject& dd = w.box(c, "Dificult", 800, 600, 300, 60);
    auto& drop = dd.addComponent<Dropdown>();
    SceneObject& label = w.box(dd, "Label", 0, 0, 300, 60, false);
    auto& caption = label.addComponent<Text>();
    auto& counter = dd.addComponent<Counter>();
    // The action holds no argument of its own, so TakeInt receives the index of the picked option.
    SceneEventAction a;
    a.target = Ref<SceneObject>(&dd);
    a.type = registry().findType("UiCounter");
    a.op = a.type->op("TakeInt");
    drop.onValueChanged.actions.push_back(a);
    drop.AddOptions({"Ghost", "easy", "hard"});
    EXPECT_EQ(caption.text, "Ghost");
    SceneObject& under = w.box(c, "Under", 800, 400, 300, 100);  // what the open list covers
    auto& underCounter = under.addComponent<Counter>();

    w.ui.tap({950, 630});
    ASSERT_TRUE(drop.expanded());
    w.ui.layout();
    ASSERT_EQ(drop.itemRects.size(), 3u);
    // Rows hang below the box, each as high as the box itself: they start at y = 540, 480 and 420.
    EXPECT_EQ(drop.itemRects[2], (Rect{800, 420, 300, 60}));
    // y = 450 lies both in the third row (420 to 480) and in Under (400 to 500), so the press
    // shows which of them wins.
    w.ui.tap({950, 450});  // the third row, over "Under"
    EXPECT_FALSE(drop.expanded());
    EXPECT_EQ(drop.value, 2);
    EXPECT_EQ(caption.text, "hard");
    EXPECT_EQ(counter.lastInt, 2);
    EXPECT_EQ(underCounter.downs, 0) << "the open list took the press";

    w.ui.tap({950, 630});
    w.ui.tap({100, 100});  // elsewhere: closes without a change
    EXPECT_FALSE(drop.expanded());
    // The one call came from the pick, so neither AddOptions() nor closing the list sent a notice.
    EXPECT_EQ(counter.calls, 1);
    drop.SetValue(7);
    EXPECT_EQ(drop.value, 2) << "clamped to the options";
    drop.ClearOptions();
    EXPECT_EQ(caption.text, "");
}

TEST(uiDropdown, OneListIsOpenAtATime) {
    UiWorld w;
    SceneObject& c = w.canvas("Canvas");
    auto& a = w.box(c, "Lang", 100, 600, 300, 60).addComponent<Dropdown>();
    auto& b = w.box(c, "Dificult", 800, 600, 300, 60).addComponent<Dropdown>();
    a.AddOptions({"English", "Русский"});
    b.AddOptions({"Ghost", "easy", "hard"});
    a.Show();
    // The first list is not closed by hand: showing the second one has to do it.
    b.Show();
    EXPECT_FALSE(a.expanded());
    EXPECT_TRUE(b.expanded());
    EXPECT_EQ(w.ui.openDropdown(), &b);
}

// ---- joystick and touch field ----

struct StickCase {
    Vec2 finger;     // offset from the base's centre, pixels
    // Measured as a share of the radius: the offset (5, 5) over 50 px has length 0.14, below 0.2,
    // and counts as no input.
    float deadZone;
    AxisOptions axes;
    Vec2 expected;
};

class uiJoystick : public testing::TestWithParam<StickCase> {};

TEST_P(uiJoystick, IsTheOffsetOverTheRadiusClampedToOne) {
    const StickCase& c = GetParam();
    UiWorld w;
    // At half the reference size the scale is 0.5, so the base at 100 units and 200 wide covers
    // pixels 50 to 150. Its centre is at (100, 100) and its radius is 50 px.
    w.ui.setScreenSize({960, 540});  // canvas units are two pixels here
    SceneObject& can = w.canvas("JOYSTICK_can");
    SceneObject& base = w.box(can, "Fixed Joystick", 100, 100, 200, 200);  // 100 px across on this screen
    auto& stick = base.addComponent<Joystick>();
    SceneObject& knob = w.box(base, "Handle", 0, 0, 50, 50);
    stick.deadZone = c.deadZone;
    stick.axisOptions = c.axes;
    const Vec2 centre{100, 100};
    w.ui.pointerDown(centre);
    w.ui.pointerMove(centre + c.finger);
    EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-4f);
    // The limit holds for the length of the vector, not for each axis, so a diagonal is no
    // stronger than a straight push.
    EXPECT_LE(glm::length(stick.Direction()), 1.0001f);
    // The knob follows in canvas units: input × radius (50 px = 100 units) × handleRange.
    EXPECT_NEAR(knob.getComponent<RectTransform>()->anchoredPosition.x, c.expected.x * 100, 1e-3f);
    w.ui.pointerUp(centre + c.finger);
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
    EXPECT_EQ(knob.getComponent<RectTransform>()->anchoredPosition, Vec2(0, 0));
}

// (300, 400) is 500 px long, ten times the radius, and is shortened to length 1 with its direction
// kept: (0.6, 0.8). With one axis chosen the other reads 0, while the chosen one keeps its share.
INSTANTIATE_TEST_SUITE_P(Cases, uiJoystick,
                         testing::Values(StickCase{{25, 0}, 0, AxisOptions::Both, {0.5f, 0}},
                                         StickCase{{0, -50}, 0, AxisOptions::Both, {0, -1}},
                                         StickCase{{300, 400}, 0, AxisOptions::Both, {0.6f, 0.8f}},
                                         StickCase{{5, 5}, 0.2f, AxisOptions::Both, {0, 0}},
                                         StickCase{{30, 40}, 0.2f, AxisOptions::Horizontal, {0.6f, 0}},
                                         StickCase{{30, 40}, 0, AxisOptions::Vertical, {0, 0.8f}}));

TEST(uiTouchField, GivesEachFrameItsOwnDrag) {
    UiWorld w;
    SceneObject& can = w.canvas("JOYSTICK_can");
    SceneObject& field = w.box(can, "TochFild", 960, 0, 960, 1080);
    field.getComponent<Image>()->color.a = 0;  // invisible, still catches the finger
    auto& touch = field.addComponent<TouchField>();
    w.world.step(0.02f);
    w.ui.pointerDown({1200, 500}, 1);
    w.ui.pointerMove({1210, 505}, 1);
    w.ui.pointerMove({1230, 495}, 1);
    w.world.step(0.02f);
    EXPECT_TRUE(touch.Pressed);
    // The moves since the last step add up: from (1200, 500) to (1230, 495) is (30, -5), where the
    // last move alone would give (20, -10).
    EXPECT_EQ(touch.TouchDist, Vec2(30, -5));
    w.world.step(0.02f);
    EXPECT_EQ(touch.TouchDist, Vec2(0, 0)) << "no movement, no drag";
    w.ui.pointerUp({1230, 495}, 1);
    // The same pointer id moves on after its release, and this must no longer count as a drag.
    w.ui.pointerMove({1300, 495}, 1);
    w.world.step(0.02f);
    EXPECT_FALSE(touch.Pressed);
    EXPECT_EQ(touch.TouchDist, Vec2(0, 0));
}

// ---- toggle, lines, particles ----

TEST(uiToggle, ClickFlipsAndShowsItsMark) {
    UiWorld w;
    SceneObject& c = w.canvas("Canvas");
    SceneObject& t = w.box(c, "HandToggle", 0, 0, 50, 50);
    auto& toggle = t.addComponent<Toggle>();
    SceneObject& mark = w.box(t, "Check", 0, 0, 50, 50);
    toggle.graphic = Ref<Graphic>(mark.getComponent<Image>());
    // The mark covers the whole toggle and lies above it; with this off, the tap lands on the
    // toggle's own image.
    mark.getComponent<Image>()->raycastTarget = false;
    // Starts as true, so reading false later proves that the listener ran and saw the state after
    // the flip.
    bool seen = true;
    toggle.onValueChanged.addListener(toggle, [&] { seen = toggle.isOn; });
    w.ui.tap({25, 25});
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(seen);
    EXPECT_FALSE(mark.getComponent<Image>()->enabled());
}

TEST(uiLineRenderer, GivesItsPointsInWorldSpace) {
    UiWorld w;
    SceneObject& gun = w.world.createObject("LineShoot");
    gun.transform().setPosition({1, 2, 3});
    auto& line = gun.addComponent<LineRenderer>();
    line.SetPosition(1, {0, 0, 5});
    EXPECT_EQ(line.positionCount(), 2);
    // In world space the points come back as given, although the object stands at (1, 2, 3). With
    // that off, its position is added: 3 + 5 = 8 on z.
    EXPECT_EQ(line.worldPositions()[1], Vec3(0, 0, 5));
    line.useWorldSpace = false;
    EXPECT_EQ(line.worldPositions()[1], Vec3(1, 2, 8));
}

TEST(uiParticleSystem, EmitsDeterministicallyAndStops) {
    auto run = [](int seed) {
        UiWorld w;
        SceneObject& o = w.world.createObject("Flash");
        // Kept inactive while the fields are set, so the effect starts at setActive(true) with its
        // full settings.
        o.setActive(false);
        auto& ps = o.addComponent<ParticleSystem>();
        ps.seed = seed;
        ps.emissionRate = 50;
        ps.startLifetime = 0.5f;
        ps.looping = false;
        ps.duration = 1;
        o.setActive(true);
        EXPECT_TRUE(ps.isPlaying());
        // 25 steps make 0.5 s. That is no longer than a particle lives, so all 25 emitted ones are
        // still there.
        for (int i = 0; i < 25; ++i) w.world.step(0.02f);
        std::vector<Vec3> where;
        for (const auto& p : ps.particles()) where.push_back(p.position);
        const int alive = ps.particleCount();
        // Another 1.6 s brings the total to 2.1 s, past the 1 s of emission and the 0.5 s that the
        // last particle lives.
        for (int i = 0; i < 80; ++i) w.world.step(0.02f);
        EXPECT_FALSE(ps.isPlaying()) << "a run that does not loop ends when its last particle dies";
        EXPECT_EQ(ps.particleCount(), 0);
        return std::make_pair(alive, where);
    };
    const auto [alive, a] = run(7);
    EXPECT_EQ(alive, 25) << "0.5 s of particles at 50 a second";
    EXPECT_EQ(run(7).second, a) << "the same seed gives the same particles";
    EXPECT_NE(run(8).second, a);
}

TEST(uiParticleSystem, StopEndsEmissionAndThePauseHoldsIt) {
    UiWorld w;
    SceneObject& o = w.world.createObject("Dust");
    auto& ps = o.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.Play();
    ps.emissionRate = 100;
    for (int i = 0; i < 10; ++i) w.world.step(0.02f);
    // 10 steps of 0.02 s at 100 a second.
    EXPECT_EQ(ps.particleCount(), 20);
    w.world.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) w.world.step(0.02f);
    EXPECT_EQ(ps.particleCount(), 20) << "game time stops the effect";
    w.world.time().timeScale = 1;
    ps.Stop();
    // At this rate a step would add two particles, so an unchanged count of 20 shows that emission
    // has ended while the existing ones live on.
    w.world.step(0.02f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_EQ(ps.particleCount(), 20);
    o.setActive(false);
    EXPECT_EQ(ps.particleCount(), 0) << "hiding the effect removes its particles";
}

}  // namespace
}  // namespace uitest
