// The interface is laid out again only when something the layout reads has changed: frames in
// which nothing changes leave the pass undone and the draw list as it was; every kind of change
// a scene, a script or a player makes lays it out again, with the result a fresh pass gives.
#include <functional>

#include "UiTestSupport.h"

using namespace uitest;

namespace {

// Two canvases with a panel, a button with a label (best fit), a slider, a nested canvas and
// an image under an inactive object.
struct Screen : UiWorld {
    SceneObject& main = canvas("Main", 1);
    SceneObject& side = canvas("Side", 0);
    SceneObject& panel = box(main, "Panel", 100, 100, 800, 600);
    SceneObject& button = box(panel, "Button", 20, 20, 300, 80);
    SceneObject& label = box(button, "Label", 0, 0, 300, 80, false);
    SceneObject& sliderObj = box(panel, "Slider", 20, 200, 400, 40);
    SceneObject& fill = box(sliderObj, "Fill", 0, 0, 400, 40);
    SceneObject& nested = box(panel, "Nested", 500, 20, 200, 200);
    SceneObject& inNested = box(nested, "InNested", 0, 0, 50, 50);
    SceneObject& hidden = box(side, "Hidden", 0, 0, 50, 50);
    SceneObject& sideBox = box(side, "SideBox", 60, 0, 50, 50);
    Text& text = label.addComponent<Text>();
    Button& btn = button.addComponent<Button>();
    Slider& slider = sliderObj.addComponent<Slider>();
    Screen() {
        text.text = "Play";
        text.resizeTextForBestFit = true;
        text.resizeTextMinSize = 8;
        text.resizeTextMaxSize = 60;
        slider.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
        slider.value = 0.25f;
        nested.addComponent<Canvas>();
        hidden.setActive(false);
        ui.layout();
    }
};

struct Snapshot {
    std::vector<std::string> names;
    std::vector<Rect> rects;
    std::vector<Color> colors;
    int fontSize = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snap(Screen& s) {
    Snapshot out;
    for (const auto& item : s.ui.drawList()) {
        out.names.push_back(item.graphic ? item.graphic->object().name() : "?");
        out.rects.push_back(item.rect);
        out.colors.push_back(item.color);
    }
    out.fontSize = s.text.resolvedFontSize;
    return out;
}

TEST(uiDirtyLayout, FramesWithoutChangesLeaveThePassUndone) {
    Screen s;
    const uint64_t passes = s.ui.layoutPasses();
    const Snapshot before = snap(s);
    for (int i = 0; i < 10; ++i) s.world.step(0.02f);
    s.ui.layout();
    EXPECT_EQ(s.ui.layoutPasses(), passes);
    EXPECT_TRUE(snap(s) == before);
    ASSERT_TRUE(s.ui.layoutOf(s.button));
    EXPECT_EQ(s.ui.layoutOf(s.button)->rect, (Rect{120, 120, 300, 80}));
}

// Objects made, switched and removed in the world outside the interface leave it as it was.
TEST(uiDirtyLayout, ChangesOutsideTheInterfaceLeaveThePassUndone) {
    Screen s;
    SceneObject& lamp = s.world.createObject("Lamp");
    SceneObject& bulb = s.world.createObject("Bulb", &lamp);
    s.world.step(0.02f);
    const uint64_t passes = s.ui.layoutPasses();
    const Snapshot before = snap(s);
    for (int i = 0; i < 6; ++i) {
        bulb.setActive(i % 2 == 0);
        s.world.createObject("Spark", &lamp);
        s.world.step(0.02f);
    }
    s.world.destroy(lamp);
    s.world.step(0.02f);
    s.world.step(0.02f);
    EXPECT_EQ(s.ui.layoutPasses(), passes);
    EXPECT_TRUE(snap(s) == before);
    // The interface still sees its own changes at once.
    s.button.getComponent<RectTransform>()->anchoredPosition = {40, 30};
    s.world.step(0.02f);
    EXPECT_EQ(s.ui.layoutPasses(), passes + 1);
    EXPECT_EQ(s.ui.layoutOf(s.button)->rect, (Rect{140, 130, 300, 80}));
}

struct Change {
    const char* name;
    std::function<void(Screen&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class AnyChange : public ::testing::TestWithParam<Change> {};

// After the change the interface is laid out again, and what it shows is what a world built
// with the change from the start shows.
TEST_P(AnyChange, LaysTheInterfaceOutAgainAsAFreshPassWould) {
    Screen s;
    const uint64_t passes = s.ui.layoutPasses();
    const Snapshot before = snap(s);
    GetParam().apply(s);
    s.world.step(0.02f);
    s.world.step(0.02f);  // a removal ends with the frame: the next one shows it
    EXPECT_GT(s.ui.layoutPasses(), passes);
    const Snapshot after = snap(s);
    EXPECT_FALSE(after == before) << "the change shows";

    Screen fresh;
    GetParam().apply(fresh);
    fresh.world.step(0.02f);
    fresh.world.step(0.02f);
    EXPECT_TRUE(snap(fresh) == after);
}

INSTANTIATE_TEST_SUITE_P(
    uiDirtyLayout, AnyChange,
    ::testing::Values(
        Change{"anchoredPosition", [](Screen& s) { s.button.getComponent<RectTransform>()->anchoredPosition = {40, 30}; }},
        Change{"sizeDelta", [](Screen& s) { s.panel.getComponent<RectTransform>()->sizeDelta = {700, 500}; }},
        Change{"anchors",
               [](Screen& s) {
                   auto* rt = s.panel.getComponent<RectTransform>();
                   rt->anchorMin = {0.1f, 0.1f};
                   rt->anchorMax = {0.9f, 0.9f};
               }},
        Change{"pivot", [](Screen& s) { s.button.getComponent<RectTransform>()->pivot = {0.5f, 0.5f}; }},
        Change{"localScale", [](Screen& s) { s.panel.transform().setLocalScale(Vec3(0.5f, 0.5f, 1)); }},
        Change{"colour", [](Screen& s) { s.sideBox.getComponent<Image>()->color = Color{1, 0, 0, 1}; }},
        Change{"graphicDisabled", [](Screen& s) { s.sideBox.getComponent<Image>()->setEnabled(false); }},
        Change{"objectDeactivated", [](Screen& s) { s.button.setActive(false); }},
        Change{"objectActivated", [](Screen& s) { s.hidden.setActive(true); }},
        Change{"childAdded", [](Screen& s) { s.box(s.side, "Late", 200, 0, 10, 10); }},
        Change{"grandchildAdded", [](Screen& s) { s.box(s.inNested, "Deep", 5, 5, 10, 10); }},
        Change{"graphicAdded", [](Screen& s) { s.label.addComponent<Image>(); }},
        Change{"graphicRemoved", [](Screen& s) { s.world.destroy(*s.inNested.getComponent<Image>()); }},
        Change{"siblingOrder", [](Screen& s) { s.nested.transform().setSiblingIndex(0); }},
        Change{"reparented", [](Screen& s) { s.sideBox.transform().setParent(&s.panel, false); }},
        Change{"bestFitText", [](Screen& s) { s.text.text = "A much longer label that has to wrap"; }},
        Change{"fontSize",
               [](Screen& s) {
                   s.text.resizeTextForBestFit = false;
                   s.text.fontSize = 22;
               }},
        Change{"sliderValue", [](Screen& s) { s.slider.value = 0.75f; }},
        Change{"buttonNotInteractable", [](Screen& s) { s.btn.interactable = false; }},
        Change{"nestedCanvasOff", [](Screen& s) { s.nested.getComponent<Canvas>()->setEnabled(false); }},
        Change{"sortingOrder", [](Screen& s) { s.side.getComponent<Canvas>()->sortingOrder = 5; }},
        Change{"canvasOff", [](Screen& s) { s.side.getComponent<Canvas>()->setEnabled(false); }},
        Change{"scaleMode", [](Screen& s) { s.main.getComponent<Canvas>()->referenceResolution = {960, 540}; }},
        Change{"screenSize", [](Screen& s) { s.ui.setScreenSize({1280, 720}); }},
        Change{"removed", [](Screen& s) { s.world.destroy(s.sideBox); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(uiDirtyLayout, APressAndItsTintAreSeenAtOnce) {
    Screen s;
    const Rect r = s.ui.layoutOf(s.button)->rect;
    const Vec2 at = r.center();
    s.ui.pointerDown(at);
    s.ui.layout();
    const Color pressed = s.btn.pressedColor;
    EXPECT_EQ(s.button.getComponent<Image>()->tint.r, pressed.r);
    s.ui.pointerUp(at);
    s.ui.layout();
    EXPECT_EQ(s.button.getComponent<Image>()->tint.r, s.btn.normalColor.r);
}

}  // namespace
