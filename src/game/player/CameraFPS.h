// CameraFPS: the look. Turns the player's body left and right (yaw) and the main camera up and
// down (pitch) from the mouse in keyboard mode or from the touch-look field in touch mode, at
// the sensitivity AllScore._moseSpeed. It runs in the late per-frame phase, after everything
// else has moved. The body's angles are written every frame from _Playerfinal, so whoever
// turns the body must update _Playerfinal too (NullAll).
#pragma once

#include "engine/core/Component.h"
#include "engine/gfx/Camera.h"

namespace engine {
class Registry;
}

namespace game {

class MenuGlav;

class CameraFPS : public engine::Component {
public:
    static inline bool _invetmouse = false;  // inverts the vertical look

    float speed = 10;                       // sensitivity; AllScore._moseSpeed replaces it
    float smooth = 1.4f;                    // interpolation factor of a look step (1 or more: the whole step)
    float min = -60;                        // lowest pitch, degrees (negative looks up)
    float max = 75;                         // highest pitch, degrees (positive looks down)
    engine::Ref<engine::Camera> cam;        // the main camera
    engine::Vec3 _Playerfinal{0, 0, 0};     // the body's Euler angles; only y changes
    engine::Vec3 camFinel{0, 0, 0};         // the camera's local Euler angles; only x changes
    engine::Vec2 _lookAxis{0, 0};           // touch look delta, written by the joystick bridge
    bool _androidOFF = false;               // keyboard mode: the game-flow controller's, read every frame
    engine::Vec2 delta{0, 0};               // look delta of this frame (x yaw, y pitch)

    // Looking resumes from body yaw `transformY` with the camera pitched 5 degrees down.
    void NullAll(float transformY);

    void onStart() override;
    void onLateUpdate() override;

    // The look speed of the sensitivity setting in the input mode in force.
    float sensitivity() const;
    static constexpr float kMouseScale = 8;

private:
    engine::Ref<MenuGlav> menu_;  // the game-flow controller, whose input mode is the one in force
};

void describeCameraFPS(engine::Registry& r);

}  // namespace game
