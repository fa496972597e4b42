// Where an open drop-down lists its options: below it when they fit there, above it when they
// fit there instead, and otherwise as many rows as fit on the roomier side, scrolled by the
// mouse wheel, so that every option can be seen and picked on the screen.
#include "UiTestSupport.h"

#include "engine/input/Input.h"

namespace uitest {
namespace {

struct PlaceCase {
    const char* name;
    float y;       // the drop-down's bottom, canvas units from the screen's bottom (1080 high)
    int options;
    bool below;    // the list opens below it
    int shown;     // rows on the screen
};
class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, EveryShownRowIsOnTheScreen) {
    const PlaceCase c = GetParam();
    UiWorld w;
    SceneObject& canvas = w.canvas("Canvas");
    auto& drop = w.box(canvas, "Lang", 800, c.y, 300, 60).addComponent<Dropdown>();
    for (int i = 0; i < c.options; ++i) drop.AddOption("option " + std::to_string(i));
    drop.Show();
    w.ui.layout();
    ASSERT_EQ(drop.itemRects.size(), size_t(c.options));
    int shown = 0;
    for (int i = 0; i < c.options; ++i) {
        const Rect& r = drop.itemRects[size_t(i)];
        if (r.h <= 0) continue;
        ++shown;
        EXPECT_GE(r.y, 0) << c.name << " row " << i;
        EXPECT_LE(r.y + r.h, 1080) << c.name << " row " << i;
        EXPECT_EQ(r.y + r.h <= c.y, c.below) << c.name << " row " << i;
        if (i > 0 && drop.itemRects[size_t(i - 1)].h > 0) {
            EXPECT_FLOAT_EQ(drop.itemRects[size_t(i - 1)].y, r.y + r.h) << "option " << i << " follows the one before, downwards";
        }
    }
    EXPECT_EQ(shown, c.shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Lists, Placement,
                         ::testing::Values(PlaceCase{"RoomBelow", 600, 3, true, 3}, PlaceCase{"OnlyRoomAbove", 100, 5, false, 5},
                                           PlaceCase{"NeitherSideScrollsAbove", 500, 20, false, 8},
                                           PlaceCase{"NeitherSideScrollsBelow", 540, 20, true, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(uiDropdown, TheWheelScrollsAListTooLongForTheScreen) {
    UiWorld w;
    Input& in = input(w.world);
    SceneObject& canvas = w.canvas("Canvas");
    auto& drop = w.box(canvas, "Lang", 800, 500, 300, 60).addComponent<Dropdown>();
    for (int i = 0; i < 20; ++i) drop.AddOption("option " + std::to_string(i));
    drop.Show();
    w.ui.layout();
    ASSERT_EQ(drop.rowsShown, 8);
    auto wheel = [&](float notches) {
        in.addScroll({0, notches});
        w.world.step(1.0f / 60);
        w.ui.layout();
    };
    wheel(-3);  // towards the player: the options further down
    EXPECT_EQ(drop.firstShown, 3);
    EXPECT_EQ(drop.itemRects[2].h, 0) << "scrolled out";
    EXPECT_GT(drop.itemRects[3].h, 0);
    // A press on the top row picks the option shown there.
    w.ui.tap(drop.itemRects[3].center());
    EXPECT_EQ(drop.value, 3);
    EXPECT_FALSE(drop.expanded());
    // Opened again it starts at the chosen option; the wheel stops at either end.
    drop.Show();
    w.ui.layout();
    EXPECT_EQ(drop.firstShown, 3);
    wheel(10);
    EXPECT_EQ(drop.firstShown, 0);
    wheel(-40);
    EXPECT_EQ(drop.firstShown, 12);
    EXPECT_GT(drop.itemRects[19].h, 0) << "the last option can be reached";
}

}  // namespace
}  // namespace uitest
