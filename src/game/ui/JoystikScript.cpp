/*
 * Carries touch input to the player once a frame. The two sources are found by path and the two
 * targets on this script's own object, all in onStart, and onUpdate only copies between them.
 */
#include "game/ui/JoystikScript.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Links.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace game {

void JoystikScript::onStart() {
    if (engine::SceneObject* j = links::findPath(*this, "Fixed Joystick")) _movjoyst = j->getComponent<engine::Joystick>();
    if (engine::SceneObject* f = links::findPath(*this, "TochFild")) _tochfild = f->getComponent<engine::TouchField>();
    _camfps = getComponent<CameraFPS>();
    _fpschar = getComponent<FPSCharControlerPlayer>();
}

void JoystikScript::onUpdate() {
    // The two copies are independent: without a joystick _runAxis keeps its last value while the
    // look axis is still fed, and the other way round.
    if (FPSCharControlerPlayer* p = _fpschar.get())
        if (const engine::Joystick* j = _movjoyst.get()) p->_runAxis = j->Direction();
    if (CameraFPS* look = _camfps.get())
        if (const engine::TouchField* f = _tochfild.get()) look->_lookAxis = f->TouchDist;
}

void describeJoystikScript(engine::Registry& r) {
    r.type<JoystikScript>("JoystikScript", [](engine::TypeBuilder<JoystikScript>& t) {
        t.field("_fpschar", &JoystikScript::_fpschar)
            .field("_camfps", &JoystikScript::_camfps)
            .field("_movjoyst", &JoystikScript::_movjoyst)
            .field("_tochfild", &JoystikScript::_tochfild);
    });
}

}  // namespace game
