/*
 * Settles whether the carried light is on and turns a lit beam into a hold on monsters. An update
 * first checks the pickup, then takes _fonarik_light from the touch panel or the right mouse
 * button, passes it to the light object through OnOff, and ends with one sweep step while the flag
 * is set. The sweep state, _angle and _anglemines, carries over between frames and stands still
 * while the light is off.
 */
#include "game/player/Fonarik.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/menu/MenuGlav.h"
#include "game/Links.h"
#include "game/enemies/enemHealth.h"
#include "game/state/AllScore.h"
#include "game/ui/JoystikMenu.h"

namespace game {

void Fonarik::OnOff() {
    if (engine::SceneObject* light = _fonarik.get()) light->setActive(_fonarik_light);
}

void Fonarik::onStart() {
    _menuglav = links::menu(*this);
    _fonarik_light = false;
    _jmenu = world().findObjectOfType<JoystikMenu>();
    cam_ = links::mainCameraOf(object());
    if (engine::SceneObject* light = _fonarik.get()) light->setActive(false);
}

void Fonarik::onUpdate() {
    // Until the pickup nothing below runs, so neither input nor the sweep can act.
    if (AllScore::Fanaric != 1) {
        if (engine::SceneObject* light = _fonarik.get()) light->setActive(false);
        return;
    }
    // Touch mode, which also applies when no controller is found, rewrites the flag every frame,
    // so hiding puts the light out by itself; the keyboard branch changes it only on a click.
    if (!links::keyboardMode(_menuglav.get())) {
        if (!_jmenu) _jmenu = world().findObjectOfType<JoystikMenu>();
        JoystikMenu* panel = _jmenu.get();
        const bool on = panel && panel->_lighteactive && !AllScore::_playerHide;
        _fonarik_light = on;
        if (panel) {
            if (engine::Image* i = panel->_lightOn.get()) i->setEnabled(on);
            if (engine::Image* i = panel->_lightOFF.get()) i->setEnabled(!on);
        }
        OnOff();
    } else if (engine::input(world()).getMouseButtonDown(1) && !AllScore::_playerHide) {
        _fonarik_light = !_fonarik_light;
        OnOff();
    }
    if (_fonarik_light) sweep();
}

void Fonarik::sweep() {
    // The step is per frame, not per second: with the defaults the ray takes the offsets
    // 0.15, 1.4, 0.15, -1.1, -1.1 in a repeating five-frame cycle.
    const float step = _speedfonarangle * _speedfonar;
    // Keeps the second test from taking back this frame's upward step.
    bool rising = false;
    if (_angle <= 0.7f && !_anglemines) {
        _angle += step;
        rising = true;
    } else {
        _anglemines = true;
    }
    // At -1.1 this test fails, so the frame only clears _anglemines and the ray stays put; that is
    // why the cycle holds -1.1 twice.
    if (_angle >= -0.7f && !rising) _angle -= step;
    else _anglemines = false;

    engine::PhysicsWorld* p = engine::physics(world());
    if (!cam_) cam_ = links::mainCameraOf(object());
    engine::Camera* cam = cam_.get();
    if (!p || !cam) return;
    const engine::Transform& ct = cam->transform();
    // The offset is a sideways length added to the forward vector, not an angle: with the two
    // vectors at right angles, 1.4 leans the ray about 54 degrees.
    const engine::Vec3 dir = ct.forward() + transform().right() * _angle;
    shootHit = {};
    if (!p->raycast(ct.position(), dir, shootHit, lineR, p->defaultRaycastLayers())) return;
    engine::SceneObject* hit = shootHit.object.get();
    if (!hit || !(hit->compareTag("Enemy") || hit->compareTag("EnemLocal"))) return;
    if (enemHealth* e = hit->getComponent<enemHealth>()) {
        _enemhealth = e;
        e->TakeDamage();
    }
}

void describeFonarik(engine::Registry& r) {
    r.type<Fonarik>("Fonarik", [](engine::TypeBuilder<Fonarik>& t) {
        t.field("_fonarik_light", &Fonarik::_fonarik_light)
            .field("_fonarik", &Fonarik::_fonarik)
            .field("lineR", &Fonarik::lineR)
            .field("_enemhealth", &Fonarik::_enemhealth)
            .field("_menuglav", &Fonarik::_menuglav)
            .field("_jmenu", &Fonarik::_jmenu)
            .field("_angle", &Fonarik::_angle)
            .field("_anglemines", &Fonarik::_anglemines)
            .field("_speedfonarangle", &Fonarik::_speedfonarangle)
            .field("_speedfonar", &Fonarik::_speedfonar)
            .op("OnOff", &Fonarik::OnOff);
    });
}

}  // namespace game
