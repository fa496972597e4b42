/*
 * Checks the input state that game code polls: keys, named buttons, axes, the mouse and touches.
 * Events are fed in between frames and a step of the world turns them into what that frame sees,
 * so the tests alternate between setting and stepping. Changes such as going down or moving last
 * for one frame, while held keys and touches stay until released.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace engine {
namespace {

struct InputWorld {
    World world{Project{}};
    // Must stay below world, since members are initialised in the order they are declared.
    Input& in = input(world);
    void frame() { world.step(0.02f); }
};

TEST(inputState, KeysGoDownHoldAndGoUpOncePerFrame) {
    InputWorld w;
    w.in.setKey(Key::E, true);
    w.frame();
    EXPECT_TRUE(w.in.getKeyDown(Key::E));
    EXPECT_TRUE(w.in.getKey(Key::E));
    EXPECT_TRUE(w.in.anyKeyDown());
    w.frame();
    // No new event came, so the key is still held but no longer counts as going down.
    EXPECT_FALSE(w.in.getKeyDown(Key::E));
    EXPECT_TRUE(w.in.anyKey());
    w.in.setKey(Key::E, false);
    w.frame();
    EXPECT_TRUE(w.in.getKeyUp(Key::E));
    EXPECT_FALSE(w.in.anyKey());
    // A tap between two frames still counts as going down.
    w.in.setKey(Key::F, true);
    w.in.setKey(Key::F, false);
    w.frame();
    EXPECT_TRUE(w.in.getKeyDown(Key::F));
}

TEST(inputState, NamedButtonsAndAxes) {
    InputWorld w;
    const struct {
        Key key;
        const char* button;
    } table[] = {{Key::Space, "Jump"}, {Key::Return, "Submit"}, {Key::Escape, "Cancel"}, {Key::Mouse0, "Fire1"},
                 {Key::LeftControl, "Fire1"}, {Key::Mouse1, "Fire2"}};
    for (const auto& row : table) {
        // Two keys share Fire1: without a release and a frame of its own, the button would still
        // be held from the row before and could not go down again.
        w.in.releaseAll();
        w.frame();
        w.in.setKey(row.key, true);
        w.frame();
        EXPECT_TRUE(w.in.getButtonDown(row.button)) << row.button;
        EXPECT_TRUE(w.in.getButton(row.button)) << row.button;
    }
    // An unknown button reads as not pressed.
    EXPECT_FALSE(w.in.getButton("Jumpp"));
    w.in.releaseAll();
    w.in.setKey(Key::W, true);
    w.in.setKey(Key::A, true);
    w.frame();
    EXPECT_FLOAT_EQ(w.in.getAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(w.in.getAxis("Horizontal"), -1);
    // Takes effect without a frame and wins over the A key, which is still held and gave -1.
    w.in.setAxis("Horizontal", 0.25f);
    EXPECT_FLOAT_EQ(w.in.getAxis("Horizontal"), 0.25f);
    EXPECT_EQ(keyFromName("LeftShift"), Key::LeftShift);
    EXPECT_EQ(keyFromName("Alpha3"), Key::Alpha3);
    EXPECT_FALSE(keyFromName("Hyper").has_value());
}

TEST(inputState, MouseMotionAndScrollBelongToOneFrame) {
    InputWorld w;
    w.in.addMouseDelta({10, -4});
    w.in.addMouseDelta({5, 0});
    w.in.addScroll({0, 2});
    w.frame();
    // Motion within a frame adds up and is scaled by a tenth: 10 + 5 = 15 gives 1.5.
    EXPECT_FLOAT_EQ(w.in.getAxis("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(w.in.getAxis("Mouse Y"), -0.4f);
    EXPECT_EQ(w.in.mouseScrollDelta(), Vec2(0, 2));
    w.frame();
    EXPECT_FLOAT_EQ(w.in.getAxis("Mouse X"), 0);
    EXPECT_EQ(w.in.mouseScrollDelta(), Vec2(0, 0));
}

TEST(inputState, TouchesBeginMoveAndEnd) {
    InputWorld w;
    using P = Touch::Phase;
    w.in.setTouch(3, {100, 100}, true);
    w.frame();
    ASSERT_EQ(w.in.touchCount(), 1);
    EXPECT_EQ(w.in.getTouch(0).phase, P::Began);
    // The id is the caller's number and the index only a place in the list, so the two differ.
    EXPECT_EQ(w.in.getTouch(0).id, 3);
    w.in.setTouch(3, {110, 95}, true);
    w.in.setTouch(7, {900, 500}, true);
    w.frame();
    ASSERT_EQ(w.in.touchCount(), 2);
    EXPECT_EQ(w.in.getTouch(0).phase, P::Moved);
    EXPECT_EQ(w.in.getTouch(0).deltaPosition, Vec2(10, -5));
    EXPECT_EQ(w.in.getTouch(1).phase, P::Began);
    w.in.setTouch(3, {110, 95}, false);
    w.frame();
    // A lifted touch stays listed for one frame as Ended, then leaves and the later ones move up:
    // touch 7 goes from index 1 to 0.
    EXPECT_EQ(w.in.getTouch(0).phase, P::Ended);
    EXPECT_EQ(w.in.getTouch(1).phase, P::Stationary);
    w.frame();
    ASSERT_EQ(w.in.touchCount(), 1);
    EXPECT_EQ(w.in.getTouch(0).id, 7);
    // A tap between two frames: seen as begun, then ended.
    w.in.setTouch(9, {1, 1}, true);
    w.in.setTouch(9, {1, 1}, false);
    w.frame();
    // Touch 7 is still held at index 0, so the tap sits at index 1. Its end is put off by a frame
    // so that neither phase is lost.
    EXPECT_EQ(w.in.getTouch(1).phase, P::Began);
    w.frame();
    EXPECT_EQ(w.in.getTouch(1).phase, P::Ended);
    w.in.setTouch(42, {0, 0}, false);  // never down: ignored
    w.frame();
    EXPECT_EQ(w.in.touchCount(), 1);
}

}  // namespace
}  // namespace engine
