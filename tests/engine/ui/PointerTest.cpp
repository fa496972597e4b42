/*
 * Checks which object gets a press, release, click or hover, and what the interactive components
 * do with it. A point is first matched against the graphics that catch the pointer, topmost first;
 * from the one hit, the event goes up to an ancestor that handles it, and a miss is offered to the
 * world picker. Counter components record what arrives. The later tests run the same path through
 * buttons loaded from scene text, and the last one checks the messages for bad scene data.
 */
#include "UiTestSupport.h"

namespace uitest {
namespace {

// Two canvases over each other: a menu with two overlapping buttons, and a fade canvas above.
struct MenuWithFade : UiWorld {
    // These members are initialised in the order they are declared, after the UiWorld base whose
    // canvas() and box() they call. A parent must therefore stand before its children, and First
    // before Second, since sibling order decides which is on top.
    SceneObject& menu = canvas("MENU", 0);
    SceneObject& first = box(menu, "First", 100, 100, 200, 100);
    SceneObject& second = box(menu, "Second", 150, 100, 200, 100);  // later sibling: on top where they overlap
    SceneObject& fadeCanvas = canvas("FADE_CONVAS", 10);
    SceneObject& fade = box(fadeCanvas, "FadeImag", 0, 0, 1920, 1080);
    Counter& c1 = first.addComponent<Counter>();
    Counter& c2 = second.addComponent<Counter>();
    Counter& cf = fade.addComponent<Counter>();

    // The fade covers the whole screen above the menu, so it must let the pointer through for the
    // buttons to be reached. Tests that need it to block turn the flag on again.
    MenuWithFade() { fade.getComponent<Image>()->raycastTarget = false; }
    // Runs a layout before asking, so changes made just before the call count in the answer.
    SceneObject* at(Vec2 p) {
        ui.layout();
        return ui.receiverAt(p);
    }
};

TEST(uiPointerRouting, TopmostCatcherWins) {
    MenuWithFade w;
    const struct {
        // First spans x 100 to 300 and Second 150 to 350. So 120 lies on First alone, 200 on both,
        // 320 on Second alone, and (50, 50) on nothing but the fade, which does not catch.
        Vec2 point;
        const char* expected;  // null: nothing
    } table[] = {{{120, 150}, "First"}, {{200, 150}, "Second"}, {{320, 150}, "Second"}, {{50, 50}, nullptr}};
    for (const auto& row : table) {
        SceneObject* hit = w.at(row.point);
        if (!row.expected) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_TRUE(hit) << row.expected;
        EXPECT_EQ(hit->name(), row.expected);
    }
}

TEST(uiPointerRouting, AFadeThatCatchesThePointerBlocksWhatIsUnder) {
    MenuWithFade w;
    w.fade.getComponent<Image>()->raycastTarget = true;
    w.ui.tap({120, 150});
    EXPECT_EQ(w.c1.downs, 0);
    EXPECT_EQ(w.cf.clicks, 1);
    // The fade canvas drawn below the menu does not block it.
    w.fadeCanvas.getComponent<Canvas>()->sortingOrder = -1;
    w.ui.tap({120, 150});
    EXPECT_EQ(w.c1.clicks, 1);
}

TEST(uiPointerRouting, DisabledCanvasesAndInactiveObjectsAreIgnored) {
    MenuWithFade w;
    w.fade.getComponent<Image>()->raycastTarget = true;
    // The fade's image still has its flag on here; switching off the canvas is enough to take it
    // out of the search.
    w.fadeCanvas.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(w.at({200, 150}), &w.second) << "a disabled canvas catches nothing";
    w.second.setActive(false);
    EXPECT_EQ(w.at({200, 150}), &w.first);
    w.first.getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(w.at({200, 150}), nullptr) << "a disabled image catches nothing";
    // Now the other way round: the image is enabled again, but its canvas is off.
    w.menu.getComponent<Canvas>()->setEnabled(false);
    w.first.getComponent<Image>()->setEnabled(true);
    EXPECT_EQ(w.at({200, 150}), nullptr);
}

TEST(uiPointerRouting, PressesGoUpToTheObjectThatHandlesThem) {
    UiWorld w;
    SceneObject& c = w.canvas("Canvas");
    SceneObject& button = w.box(c, "Button", 0, 0, 300, 100);
    Counter& counter = button.addComponent<Counter>();
    SceneObject& label = w.box(button, "Label", 10, 10, 100, 50, false);
    // The label can be hit itself but has no handler, and neither has the icon, so a press on
    // either has to climb to the button.
    label.addComponent<Text>().raycastTarget = true;
    SceneObject& icon = w.box(label, "Icon", 0, 0, 20, 20);
    w.ui.tap({15, 15});  // on the icon, inside the label, inside the button
    EXPECT_EQ(counter.clicks, 1);
    // raycast() names the graphic under the point, receiverAt() the object that takes the press.
    // The icon covers 10 to 30 on both axes, so it is the topmost hit at (15, 15).
    EXPECT_EQ(w.ui.raycast({15, 15}), &icon);
    EXPECT_EQ(w.ui.receiverAt({15, 15}), &button);
}

TEST(uiPointerRouting, ClickOnlyWhenReleasedOverTheSameObject) {
    MenuWithFade w;
    w.ui.pointerDown({120, 150});
    // Both buttons end before x = 400, so the release happens over neither of them.
    w.ui.pointerMove({400, 150});
    w.ui.pointerUp({400, 150});
    EXPECT_EQ(w.c1.downs, 1);
    EXPECT_EQ(w.c1.ups, 1) << "the release goes where the press went";
    EXPECT_EQ(w.c1.clicks, 0);
    EXPECT_EQ(w.c2.ups, 0);
    // Each pointer id keeps its own pressed object. The two presses overlap in time and end in
    // reverse order, yet each button gets its click.
    w.ui.pointerDown({120, 150}, 3);
    w.ui.pointerDown({320, 150}, 4);  // a second finger
    w.ui.pointerUp({320, 150}, 4);
    w.ui.pointerUp({120, 150}, 3);
    EXPECT_EQ(w.c1.clicks, 1);
    EXPECT_EQ(w.c2.clicks, 1);
}

TEST(uiPointerRouting, MissesGoToTheWorldPicker) {
    MenuWithFade w;
    // The door has no graphic and no canvas, so the picker is its one way to receive a press.
    SceneObject& door = w.world.createObject("Door");
    Counter& c = door.addComponent<Counter>();
    Vec2 asked{-1, -1};
    w.ui.setWorldPicker([&](Vec2 p) -> SceneObject* {
        asked = p;
        return &door;
    });
    // Off both buttons, and the fade lets it through, so the picker is asked, with the point
    // unchanged.
    w.ui.tap({1000, 900});
    EXPECT_EQ(asked, Vec2(1000, 900));
    EXPECT_EQ(c.clicks, 1);
    w.ui.tap({120, 150});
    EXPECT_EQ(c.clicks, 1) << "a press on the interface does not reach the world";
}

TEST(uiPointerRouting, HoverSendsEnterAndExitAndTintsTheButton) {
    UiWorld w;
    SceneObject& c = w.canvas("Canvas");
    SceneObject& b = w.box(c, "Button", 0, 0, 100, 100);
    auto& button = b.addComponent<Button>();
    w.ui.layout();
    w.ui.pointerMove({50, 50});
    EXPECT_TRUE(button.isHovered());
    w.ui.pointerDown({50, 50});
    // The tint is read after a layout, which brings it in line with the button's state.
    w.ui.layout();
    EXPECT_EQ(b.getComponent<Image>()->tint, button.pressedColor);
    w.ui.pointerUp({50, 50});
    w.ui.pointerMove({500, 500});
    EXPECT_FALSE(button.isHovered());
    button.interactable = false;
    w.ui.layout();
    EXPECT_EQ(b.getComponent<Image>()->tint, button.disabledColor);
    // The button's image is the one graphic in this world, so back() is its entry; the tint's
    // alpha reaches the draw list too.
    EXPECT_EQ(w.ui.drawList().back().color.a, button.disabledColor.a);
}

// A small menu scene: a button whose click calls an operation through its scene event.
constexpr const char* kMenu = R"(
  {"name": "All MENU", "children": [
    {"name": "START_MENU", "components": [{"type": "Canvas"}], "children": [
      {"name": "NewGame", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 120]},
        {"type": "Image", "color": "#202020"},
        {"type": "Button", "onClick": [{"target": "All MENU", "component": "UiCounter", "op": "Call"}]}]},
      {"name": "Locked", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [400, 120]},
        {"type": "Image"},
        {"type": "Button", "interactable": false, "onClick": [{"target": "All MENU", "component": "UiCounter", "op": "Call"}]}]}]},
    {"name": "FADE_CONVAS", "components": [{"type": "Canvas", "sortingOrder": 100}], "children": [
      {"name": "FadeImag", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                          {"type": "RawImage", "color": [0, 0, 0, 0], "raycastTarget": false}]}]}],
   "components": [{"type": "UiCounter"}]})";

TEST(uiButton, ClickFiresItsSceneEvent) {
    UiScene s(kMenu);
    ASSERT_TRUE(s.loaded) << s.log;
    Counter* menu = s.at("All MENU").getComponent<Counter>();
    s.world->step(0.02f);
    // NewGame is anchored to the middle of the screen, so this is its centre. Locked stands on the
    // bottom edge and is 120 high, so (960, 60) below is the centre of that one.
    s.ui().tap({960, 540});
    EXPECT_EQ(menu->calls, 1);
    s.ui().tap({960, 60});
    EXPECT_EQ(menu->calls, 1) << "a button that is not interactable does nothing";
    // The fade image catches the pointer while the screen is dark: nothing below can be pressed.
    s.at("All MENU/FADE_CONVAS/FadeImag").getComponent<RawImage>()->raycastTarget = true;
    s.ui().tap({960, 540});
    EXPECT_EQ(menu->calls, 1);
    // A scripted click reaches the button directly, as a scenario's "pointer click" does.
    s.at("All MENU/START_MENU/NewGame").getComponent<Button>()->onPointerClick({});
    EXPECT_EQ(menu->calls, 2);
}

TEST(uiHoldButton, IsPressedFromDownToUp) {
    UiWorld w;
    SceneObject& c = w.canvas("JOYSTICK_can");
    SceneObject& take = w.box(c, "Hand_Take", 1700, 100, 150, 150);
    auto& hold = take.addComponent<HoldButton>();
    int presses = 0, releases = 0;
    hold.onPress.addListener(hold, [&] { ++presses; });
    hold.onRelease.addListener(hold, [&] { ++releases; });
    w.ui.pointerDown({1750, 150});
    // No pointer event arrives during these steps: the state must last without being refreshed.
    for (int i = 0; i < 5; ++i) w.world.step(0.02f);
    EXPECT_TRUE(hold.Pressed) << "held for as long as the finger stays";
    w.ui.pointerUp({1750, 150});
    EXPECT_FALSE(hold.Pressed);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    w.ui.pointerDown({1750, 150});
    // The finger is still down here, so the state is cleared by disabling the component and not by
    // a release.
    hold.setEnabled(false);
    EXPECT_FALSE(hold.Pressed) << "a disabled button lets go";
}

TEST(uiSceneData, BadFieldsAreRefusedWithThePlace) {
    UiScene s(R"({"name": "C", "components": [{"type": "Canvas", "sortingOrdr": 3}]})");
    EXPECT_FALSE(s.loaded);
    EXPECT_NE(s.log.find("did you mean 'sortingOrder'"), std::string::npos) << s.log;
    // Both scenes share the process's folder, so this one writes over the first one's file. The
    // first has already loaded and keeps its own result and log.
    UiScene e(R"({"name": "C", "components": [{"type": "Image", "fillMethod": "Diagonal"}]})");
    EXPECT_FALSE(e.loaded);
    EXPECT_NE(e.log.find("unknown fill method value 'Diagonal'"), std::string::npos) << e.log;
}

}  // namespace
}  // namespace uitest
