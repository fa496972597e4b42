/*
 * Checks where elements land on screen and in what order they are drawn. Most tests build a small
 * scene in a UiWorld, call layout(), then read back what it wrote: screen rectangles, the draw
 * list or a label's font size. Fields set after a layout show in the results once layout() has run
 * again, so the tests repeat the call after each round of changes. The scale and image fill tests
 * need no world and call the component directly.
 */
#include "UiTestSupport.h"

namespace uitest {
namespace {

// Places and sizes are in canvas units, the result in pixels with y growing upwards.
// StretchedWithMargins: at 960 x 540 the scale is 0.5 and the canvas still measures 1920 x 1080
// units, so a sizeDelta of (-100, -40) leaves 1820 x 1040 units, or 910 x 520 pixels, and the
// centred pivot splits the margin into 25 and 10.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 screen;
    Rect expected;  // pixels
};

class uiRectLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(uiRectLayout, PlacesTheRectangleForTheScreen) {
    const LayoutCase& c = GetParam();
    UiWorld w;
    w.ui.setScreenSize(c.screen);
    SceneObject& canvas = w.canvas("Canvas");
    SceneObject& e = w.world.createObject("E", &canvas);
    auto& rt = e.addComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.anchoredPosition = c.anchoredPosition;
    // The rectangle is computed here from the five fields, so they must be set before this call.
    w.ui.layout();
    EXPECT_NEAR(rt.screenRect.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(rt.screenRect.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(rt.screenRect.w, c.expected.w, 1e-3f);
    EXPECT_NEAR(rt.screenRect.h, c.expected.h, 1e-3f);
}

// The reference screen is 1920 x 1080; half that size halves everything.
INSTANTIATE_TEST_SUITE_P(
    Cases, uiRectLayout,
    testing::Values(
        LayoutCase{"CentredBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {1920, 1080}, {860, 490, 200, 100}},
        LayoutCase{"CentredBoxHalfScreen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {960, 540}, {430, 245, 100, 50}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {300, 80}, {-20, -10}, {1920, 1080}, {1600, 990, 300, 80}},
        LayoutCase{"TopRightCornerHalfScreen", {1, 1}, {1, 1}, {1, 1}, {300, 80}, {-20, -10}, {960, 540}, {800, 495, 150, 40}},
        LayoutCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1920, 1080}, {0, 0, 1920, 1080}},
        LayoutCase{"StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -40}, {0, 0}, {960, 540}, {25, 10, 910, 520}},
        LayoutCase{"BottomStrip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 30}, {1920, 1080}, {0, 30, 1920, 120}},
        LayoutCase{"PivotLeftMiddle", {0.25f, 0.5f}, {0.25f, 0.5f}, {0, 0.5f}, {100, 100}, {10, 0}, {1920, 1080}, {490, 490, 100, 100}}),
    [](const testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

// Each ratio to the reference size is raised to its share of the match and the two are multiplied.
// For 3840 x 1080 the ratios are 2 and 1, so a match of 0.5 gives the square root of 2, not the
// average 1.5; a match of 0 takes the width alone and 1 the height alone.
TEST(uiCanvasScaler, BlendsWidthAndHeightGeometrically) {
    Canvas c;
    const struct {
        Vec2 screen;
        float match;
        float scale;
    } table[] = {{{1920, 1080}, 0.5f, 1}, {{960, 540}, 0.5f, 0.5f}, {{3840, 1080}, 0.5f, std::sqrt(2.0f)},
                 {{3840, 1080}, 0, 2},    {{3840, 1080}, 1, 1},     {{1280, 720}, 0.5f, 2.0f / 3.0f}};
    for (const auto& row : table) {
        c.matchWidthOrHeight = row.match;
        EXPECT_NEAR(c.scaleFor(row.screen), row.scale, 1e-5f) << row.screen.x << "x" << row.screen.y;
    }
    // In this mode the screen size plays no part: the factor comes back as it was set.
    c.scaleMode = CanvasScaleMode::ConstantPixelSize;
    c.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(c.scaleFor({640, 480}), 1.5f);
}

TEST(uiLayout, ChildrenFollowTheirParentsRectangleAndScale) {
    UiWorld w;
    SceneObject& canvas = w.canvas("Canvas");
    SceneObject& panel = w.box(canvas, "Panel", 100, 100, 400, 200);
    SceneObject& child = w.world.createObject("Fill", &panel);  // no RectTransform: fills its parent
    child.addComponent<Image>();
    SceneObject& corner = w.box(panel, "Corner", 0, 0, 40, 20);
    w.ui.layout();
    EXPECT_EQ(child.getComponent<Image>()->screenRect, (Rect{100, 100, 400, 200}));
    EXPECT_EQ(corner.getComponent<Image>()->screenRect, (Rect{100, 100, 40, 20}));

    // Scaling the panel about its pivot (its bottom left) doubles it and what is in it.
    panel.transform().setLocalScale({2, 2, 1});
    // The new scale reaches screenRect through a second layout. Corner sits on the panel's pivot,
    // so its position stays and its 40 x 20 grows to 80 x 40.
    w.ui.layout();
    EXPECT_EQ(panel.getComponent<RectTransform>()->screenRect, (Rect{100, 100, 800, 400}));
    EXPECT_EQ(corner.getComponent<RectTransform>()->screenRect, (Rect{100, 100, 80, 40}));
    EXPECT_EQ(corner.getComponent<RectTransform>()->rect, (Rect{100, 100, 40, 20})) << "rect is without scale";
}

TEST(uiLayout, DrawListFollowsSortOrderThenSceneOrder) {
    UiWorld w;
    // Created first but sorted last, so creation order alone would fail the test. Low and AlsoLow
    // tie at 0 and keep the order in which they were made.
    SceneObject& top = w.canvas("Top", 5);
    SceneObject& low = w.canvas("Low", 0);
    SceneObject& alsoLow = w.canvas("AlsoLow", 0);
    w.box(top, "T", 0, 0, 10, 10);
    w.box(low, "L1", 0, 0, 10, 10);
    SceneObject& l2 = w.box(low, "L2", 0, 0, 10, 10);
    w.box(l2, "L2child", 0, 0, 10, 10);
    w.box(alsoLow, "A", 0, 0, 10, 10);
    SceneObject& off = w.canvas("Off", 9);
    w.box(off, "Hidden", 0, 0, 10, 10);
    // With order 9 this canvas would end the list if it were still drawn.
    off.getComponent<Canvas>()->setEnabled(false);
    w.ui.layout();
    std::vector<std::string> order;
    for (const auto& item : w.ui.drawList()) order.push_back(item.graphic->object().name());
    // A child comes straight after its parent and before the next canvas, which is why L2child
    // precedes A.
    EXPECT_EQ(order, (std::vector<std::string>{"L1", "L2", "L2child", "A", "T"}));
    EXPECT_FALSE(off.findChild("Hidden")->getComponent<Image>()->drawn);
}

TEST(uiLayout, BestFitTakesTheLargestSizeThatFits) {
    UiWorld w;
    SceneObject& canvas = w.canvas("Canvas");
    SceneObject& label = w.box(canvas, "Label", 0, 0, 200, 50, false);
    auto& t = label.addComponent<Text>();
    t.text = "<color=red>ten chars!</color>";  // tags take no room
    t.fontSize = 30;
    w.ui.layout();
    EXPECT_EQ(t.resolvedFontSize, 30) << "without best fit the size is the label's";
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 8;
    t.resizeTextMaxSize = 60;
    w.ui.layout();
    // 10 characters at half a font size each fit 200 units up to size 40; one line of 40 needs 46 units.
    EXPECT_EQ(t.resolvedFontSize, 40);
    t.text = "a much longer text that has to wrap over several lines here";
    w.ui.layout();
    // The text has 59 characters. At size 20 a line holds 20 of them, so it needs at least three
    // lines of 23 units, 69 in all, and the box is 50 high.
    EXPECT_LT(t.resolvedFontSize, 20);
    EXPECT_GE(t.resolvedFontSize, 8);
}

TEST(uiImage, HorizontalAndVerticalFillsShowTheirPart) {
    Image img;
    // Set by hand in place of a layout, since filledRect() cuts its part out of this rectangle.
    img.screenRect = {10, 20, 100, 50};
    img.type = ImageType::Filled;
    img.fillAmount = 0.25f;
    img.fillMethod = FillMethod::Horizontal;
    EXPECT_EQ(img.filledRect(), (Rect{10, 20, 25, 50}));
    img.fillOrigin = 1;
    // Origin 1 fills from the right: 10 + 100 - 25 = 85.
    EXPECT_EQ(img.filledRect(), (Rect{85, 20, 25, 50}));
    img.fillMethod = FillMethod::Vertical;
    img.fillOrigin = 0;
    // A quarter of the height, 12.5, measured from the bottom edge, so y stays at 20.
    EXPECT_EQ(img.filledRect(), (Rect{10, 20, 100, 12.5f}));
    img.fillMethod = FillMethod::Radial360;
    EXPECT_EQ(img.filledRect(), img.screenRect) << "radial fills are the renderer's";
}

}  // namespace
}  // namespace uitest
