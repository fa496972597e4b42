/*
 * Lets the player pick up a loose prop with a look and a press, carry it by steering its velocity,
 * and let it go. Each frame onUpdate casts a ray from the main camera and chooses between taking,
 * keeping and dropping; onFixedUpdate then renews the pull on the body. Grab, _GrabOB and _gr
 * together describe the carried prop, and DounDrop clears all three. The pull is renewed only
 * while LookObOK is true, a flag that onUpdate clears but does not set.
 */
#include "game/interaction/DragDropObjects.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/Links.h"
#include "game/interaction/ActivHand.h"
#include "game/interaction/DragDropKey.h"
#include "game/menu/MenuGlav.h"
#include "game/ui/FixedButton.h"

namespace game {

void DragDropObjects::onCreate() {
    engine::World& w = world();
    _mask = engine::LayerMask::of(w.project().layerIndex("DropDown"));
    _takeButn = links::componentAt<FixedButton>(w, "Hand_Take");
    _PushButn = links::componentAt<FixedButton>(w, "Hand_off");
    _drdropkey = w.findObjectOfType<DragDropKey>();
    _galvmenu = links::menu(*this);
}

// Velocity that closes the gap to the hold point, or to the carrier's own position when no hold
// point is set. At a gain of 20 a gap of 0.5 m gives 10 m/s, and the speed fades to zero as the
// prop arrives.
engine::Vec3 DragDropObjects::pull(const engine::Rigidbody& rb) const {
    const engine::SceneObject* hold = offset.get();
    const engine::Vec3 target = hold ? hold->transform().position() : transform().position();
    return speedMove * (target - (rb.object().transform().position() + rb.centerOfMass));
}

// Also runs in each frame in which the look ray finds nothing, so it has to accept an empty hand:
// with no body in _gr it just clears the state.
void DragDropObjects::DounDrop() {
    Grab = false;
    if (engine::Rigidbody* rb = _gr.get()) {
        // Ends the light, weightless, non-rotating state set by the take. The numbers are fixed,
        // not remembered from before the take.
        rb->mass = 1;
        rb->useGravity = true;
        rb->drag = 0;
        rb->angularDrag = 0.05f;
        rb->freezeRotation = false;
        rb->velocity = transform().forward() * throwPower;
    }
    _GrabOB.reset();
    _grabCollider.reset();
    _gr.reset();
}

void DragDropObjects::onUpdate() {
    engine::World& w = world();
    engine::PhysicsWorld* ph = engine::physics(w);
    if (!camera_) camera_ = links::mainCamera(w);
    engine::SceneObject* cam = camera_.get();
    if (!ph || !cam) return;
    // The buttons of the hand layout shown now, not those of a layout hidden since.
    links::shownNamed(w, _takeButn, "Hand_Take");
    links::shownNamed(w, _PushButn, "Hand_off");
    if (!_drdropkey) _drdropkey = w.findObjectOfType<DragDropKey>();

    if (!ph->raycast(cam->transform().position(), cam->transform().forward(), hit, _rayDistance, _mask)) {
        LookObOK = false;
        DounDrop();
        ActivHand::_BoolFKey = false;
        return;
    }
    if (!Grab) ActivHand::_BoolFKey = true;

    // Looks 0.2 m down from a point 0.1 m ahead of the carrier to learn which prop is underfoot.
    // The take below refuses that prop.
    engine::RaycastHit down;
    const engine::Vec3 from = transform().position() + 0.1f * transform().forward();
    if (ph->raycast(from, -transform().up(), down, 0.2f, _mask)) _grabCollider = down.object;

    const bool takeHeld = links::held(_takeButn.get());
    const bool dropHeld = links::held(_PushButn.get());
    const bool fDown = engine::input(w).getKeyDown(engine::Key::F);
    if (!dropHeld) _pushbt = false;

    engine::SceneObject* o = hit.object.get();
    engine::Rigidbody* rb = o ? o->getComponent<engine::Rigidbody>() : nullptr;
    // This branch returns after a take, so the same F press cannot reach the drop branch below.
    if (rb && (fDown || takeHeld) && !Grab) {
        _GrabOB = o;
        _gr = rb;
        if (o != _grabCollider.get()) {
            if (DragDropKey* k = _drdropkey.get()) k->DeactivObj();
            Grab = true;
            ActivHand::_BoolFKey = false;
            rb->mass = 0.03f;
            rb->freezeRotation = true;
            rb->useGravity = false;
            rb->velocity = pull(*rb);
        }
        _grabCollider.reset();
        return;
    }
    if (rb && (fDown || (dropHeld && !_pushbt))) {
        if (!Grab) return;
        // In touch mode one press gives one drop: the latch stays closed until the finger leaves
        // the button.
        if (!links::keyboardMode(links::menu(w))) _pushbt = true;
        DounDrop();
        return;
    }
    if (!Grab) return;
    // The ray now meets another prop, for example one that slid in between, so the held one is let
    // go.
    if (o != _GrabOB.get()) DounDrop();
}

void DragDropObjects::onFixedUpdate() {
    if (!Grab || !LookObOK) return;
    if (engine::Rigidbody* rb = _gr.get()) rb->velocity = pull(*rb);
}

void describeDragDropObjects(engine::Registry& r) {
    r.type<DragDropObjects>("DragDropObjects", [](engine::TypeBuilder<DragDropObjects>& t) {
        t.field("throwPower", &DragDropObjects::throwPower)
            .field("speedMove", &DragDropObjects::speedMove)
            .field("_rayDistance", &DragDropObjects::_rayDistance)
            .field("Grab", &DragDropObjects::Grab)
            .field("offset", &DragDropObjects::offset)
            .field("_GrabOB", &DragDropObjects::_GrabOB)
            .field("LookObOK", &DragDropObjects::LookObOK)
            .op("DounDrop", &DragDropObjects::DounDrop);
    });
}

}  // namespace game
