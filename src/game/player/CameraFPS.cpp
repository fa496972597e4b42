/*
 * Turns look input into two stored angles, body yaw and camera pitch, and writes them to the
 * transforms every late update. Each frame rereads the input mode, picks the matching delta and
 * sensitivity, steps both angles and clamps the pitch. The stored angles are the master copy, so a
 * rotation set directly on the body is overwritten in the next late update.
 */
#include "game/player/CameraFPS.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/menu/MenuGlav.h"
#include "game/Links.h"
#include "game/state/AllScore.h"

namespace game {

void CameraFPS::NullAll(float transformY) {
    _Playerfinal.y = transformY;
    camFinel.x = 5;
}

float CameraFPS::sensitivity() const {
    // The setting is one share from 0 to 1 in both modes; the mouse moves many more pixels
    // than a finger drags, so keyboard mode turns it into degrees per pixel (a half: 4).
    return AllScore::_moseSpeed * (_androidOFF ? kMouseScale : 1.0f);
}

void CameraFPS::onStart() {
    menu_ = links::menu(*this);
    _androidOFF = links::keyboardMode(menu_.get());
    cam = links::mainCameraOf(object());
    if (engine::Camera* c = cam.get()) c->fieldOfView = 60;
    speed = sensitivity();
}

void CameraFPS::onLateUpdate() {
    const engine::Input& in = engine::input(world());
    // The input mode can change while playing (the help panel's controls).
    if (!menu_) menu_ = links::menu(world());
    _androidOFF = links::keyboardMode(menu_.get());
    delta = _androidOFF ? engine::Vec2(in.getAxis("Mouse X"), in.getAxis("Mouse Y")) : _lookAxis;
    speed = sensitivity();
    // The default 1.4 becomes 1 here, so the whole step is applied at once and cannot overshoot.
    const float k = std::clamp(smooth, 0.0f, 1.0f);

    // The target is built from the current angle, so the step is k * speed * delta.x: with k 0.5,
    // speed 4 and delta 10 the body turns 20 degrees. Frame time plays no part.
    _Playerfinal.y = engine::lerp(_Playerfinal.y, _Playerfinal.y + speed * delta.x, k);
    transform().setLocalEulerAngles(_Playerfinal);

    const float c = delta.y * speed;
    // Negative pitch looks up, so an upward delta is subtracted unless the look is inverted.
    camFinel.x = engine::lerp(camFinel.x, _invetmouse ? camFinel.x + c : camFinel.x - c, k);
    camFinel.x = std::clamp(camFinel.x, min, max);
    if (engine::Camera* camera = cam.get()) camera->transform().setLocalEulerAngles(camFinel);
}

void describeCameraFPS(engine::Registry& r) {
    r.type<CameraFPS>("CameraFPS", [](engine::TypeBuilder<CameraFPS>& t) {
        t.field("speed", &CameraFPS::speed)
            .field("smooth", &CameraFPS::smooth)
            .field("min", &CameraFPS::min)
            .field("max", &CameraFPS::max)
            .field("cam", &CameraFPS::cam)
            .field("_Playerfinal", &CameraFPS::_Playerfinal)
            .field("camFinel", &CameraFPS::camFinel)
            .field("_lookAxis", &CameraFPS::_lookAxis)
            .field("_androidOFF", &CameraFPS::_androidOFF)
            .field("delta", &CameraFPS::delta)
            .op("NullAll", &CameraFPS::NullAll);
    });
    // The inversion flag is static, one for all instances, and is therefore registered on the
    // static class.
    r.staticClass("CameraFPS", [](engine::StaticClassBuilder& s) { s.field("_invetmouse", &CameraFPS::_invetmouse); });
}

}  // namespace game
