// JoystikScript: the joystick bridge on the player. Every frame it copies the on-screen
// joystick ("Fixed Joystick") into the player controller's _runAxis and the touch-look field's
// drag ("TochFild") into the look component's _lookAxis. The copy runs in both input modes;
// the player components use the fields only in touch mode.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/TouchControls.h"

namespace engine {
class Registry;
}

namespace game {

class FPSCharControlerPlayer;
class CameraFPS;

class JoystikScript : public engine::Component {
public:
    engine::Ref<FPSCharControlerPlayer> _fpschar;
    engine::Ref<CameraFPS> _camfps;
    engine::Ref<engine::Joystick> _movjoyst;
    engine::Ref<engine::TouchField> _tochfild;

    void onStart() override;
    void onUpdate() override;
};

void describeJoystikScript(engine::Registry& r);

}  // namespace game
