// JoystikMenu: the on-screen button panel of touch mode. Its operations are bound to the
// crouch, jump, run and flashlight buttons; they flip the player controller's toggles and keep
// the button icons in step. It also picks the left- or right-handed button group
// ("JOYSTICK_can/HandLeft", "JOYSTICK_can/HandRight") from AllScore._TogleHand.
// Icons are images: shown and hidden through the image component's enabled flag.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Registry;
}

namespace game {

class FPSCharControlerPlayer;

class JoystikMenu : public engine::Component {
public:
    engine::Ref<engine::Image> _boystay;    // crouch button icon: standing
    engine::Ref<engine::Image> _boycrouch;  // crouch button icon: crouching
    engine::Ref<engine::Image> _lightOn;    // flashlight button icon: light on
    engine::Ref<engine::Image> _lightOFF;   // flashlight button icon: light off
    engine::Ref<engine::Image> _RunButton;  // the run button, tinted with the run toggle
    engine::Ref<engine::SceneObject> _lefthand;   // "JOYSTICK_can/HandLeft"
    engine::Ref<engine::SceneObject> _rightHand;  // "JOYSTICK_can/HandRight"
    bool _lighteactive = false;             // the touch flashlight switch (read by Fonarik)

    void Sitdown();   // crouch button
    void PushJump();  // jump button, bound to its press and its release
    void RunGG();     // run button
    void LightOn();   // flashlight button
    // true: the left-handed group; false: the right-handed one.
    void HandChang(bool _hand);

    void onStart() override;

    // The player controller (looked up again if it has gone).
    FPSCharControlerPlayer* player();
    const engine::Color& whiteColor() const { return _witeColor; }
    const engine::Color& redColor() const { return _redcolor; }

private:
    engine::Ref<FPSCharControlerPlayer> _fpscahr;
    engine::Color _witeColor{1, 1, 1, 0.3f};  // run off
    engine::Color _redcolor{1, 0, 0, 0.3f};   // run on
};

void describeJoystikMenu(engine::Registry& r);

}  // namespace game
