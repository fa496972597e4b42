/*
 * Drives SDL events through the desktop input into a running world and checks what the game then
 * sees. Events are pushed onto SDL's own queue, poll() takes them off, and a step of the world
 * follows before Input or a control is read. Requests such as full screen, and the news of lost
 * focus, come back in poll()'s result and need no step. SDL's y runs down the window while the
 * engine's runs up, so positions are flipped between them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "GlFixture.h"
#include "SdlEvents.h"
#include "engine/input/Input.h"
#include "render/input/SdlInput.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

class RenderSdlInput : public GlFixture {
protected:
    void key(SDL_Scancode s, bool down) { sdltest::pushKey(s, down); }
    void mouseButton(int x, int y, bool down) { sdltest::pushMouseButton(x, y, down); }
};

TEST_F(RenderSdlInput, KeysArriveByTheirNames) {
    load(2);
    render::SdlInput in(world(), *window, render::InputMode::Touch);
    struct Case {
        SDL_Scancode scancode;
        const char* name;
    } cases[] = {{SDL_SCANCODE_W, "W"}, {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_LSHIFT, "LeftShift"},
                 {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_3, "3"}, {SDL_SCANCODE_LCTRL, "LeftControl"},
                 {SDL_SCANCODE_F, "F"}, {SDL_SCANCODE_UP, "UpArrow"}};
    Input& input = engine::input(world());
    // Press and release go through separate polls and steps, so the key-down and the key-up are
    // each seen in a frame of their own.
    for (const Case& c : cases) {
        key(c.scancode, true);
        in.poll();
        world().step(1.0f / 60);
        const Key k = *keyFromName(c.name);
        EXPECT_TRUE(input.getKeyDown(k)) << c.name;
        key(c.scancode, false);
        in.poll();
        world().step(1.0f / 60);
        EXPECT_TRUE(input.getKeyUp(k)) << c.name;
        EXPECT_FALSE(input.getKey(k)) << c.name;
    }
}

TEST_F(RenderSdlInput, F11AsksForFullScreenAndFocusLossReleasesKeys) {
    load(2);
    render::SdlInput in(world(), *window, render::InputMode::Touch);
    key(SDL_SCANCODE_F11, true);
    EXPECT_TRUE(in.poll().toggleFullscreen);
    // No release is pushed for D, so the axis can return from 1 to 0 only through the lost focus
    // below.
    key(SDL_SCANCODE_D, true);
    in.poll();
    world().step(1.0f / 60);
    EXPECT_FLOAT_EQ(engine::input(world()).getAxis("Horizontal"), 1);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    EXPECT_TRUE(in.poll().focusLost);
    world().step(1.0f / 60);
    EXPECT_FLOAT_EQ(engine::input(world()).getAxis("Horizontal"), 0) << "nothing stays held while away";
}

TEST_F(RenderSdlInput, WheelAndFingersReachTheInput) {
    load(2);
    render::SdlInput in(world(), *window, render::InputMode::Touch);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 4;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;  // from the top
    SDL_PushEvent(&finger);
    in.poll();
    world().step(1.0f / 60);
    const Input& input = engine::input(world());
    EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, 2);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, Touch::Phase::Began);
    EXPECT_NEAR(input.getTouch(0).position.x, kWidth * 0.25f, 0.5f);
    // A share of 0.25 from the top is 1 - 0.25 = 0.75 from the bottom.
    EXPECT_NEAR(input.getTouch(0).position.y, kHeight * 0.75f, 0.5f);
}

// In touch mode the mouse presses the on-screen controls.
TEST_F(RenderSdlInput, TouchModeMousePressesTheJoystick) {
    load(3);
    render::SdlInput in(world(), *window, render::InputMode::Touch);
    frontend->connectInput(in);
    const UiLayout* base = ui(world()).layoutOf(*world().findPathAny("HUD/Fixed Joystick"));
    ASSERT_TRUE(base);
    // SDL counts y from the top.
    const Vec2 c = base->rect.center();
    mouseButton(int(c.x), kHeight - int(c.y), true);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = int(c.x);
    // Up is a smaller y for SDL, so the height is added before the flip. The drag ends a whole
    // height above the centre, well past the rim at half a height, and the stick must read its
    // full 1.
    move.motion.y = kHeight - int(c.y + base->rect.h);
    SDL_PushEvent(&move);
    in.poll();
    world().step(1.0f / 60);
    EXPECT_NEAR(world().findPathAny("HUD/Fixed Joystick")->getComponent<Joystick>()->Vertical(), 1, 0.05);
    // No button release was pushed, so the button is still held.
    EXPECT_TRUE(engine::input(world()).getMouseButton(0));
}

}  // namespace
