/*
 * Hands control to a timeline and back: entering the trigger calls Play, which disables the
 * player's components and enables the cut-scene camera, FinishScen starts a timer, and OffC
 * reverses the switch. The three calls share references held as members, each checked before use,
 * so a scene without a fader, camera or player skips just that step.
 */
#include "game/events/ActivTimeline.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/gfx/Camera.h"
#include "engine/physics/Collider.h"
#include "game/menu/Fading.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace game {

namespace {
Fading* faderOf(engine::World& w) {
    engine::SceneObject* o = w.find("FadeImag");
    return o ? o->getComponent<Fading>() : nullptr;
}
void show(const engine::Ref<engine::SceneObject>& r, bool on) {
    if (engine::SceneObject* o = r.get()) o->setActive(on);
}
}  // namespace

// Stores null when no tagged object exists, so a camera from an earlier search is not kept.
void ActivTimeline::findCamera() {
    engine::SceneObject* cam = world().findWithTag("cinmash");
    _camCinmash = cam ? cam->getComponent<engine::Camera>() : nullptr;
}

void ActivTimeline::onStart() {
    engine::World& w = world();
    _fading = faderOf(w);
    _collider = getComponent<engine::Collider>();
    findCamera();
    if (engine::SceneObject* p = w.findWithTag("Player")) {
        _fpscontrl = p->getComponent<FPSCharControlerPlayer>();
        _camfps = p->getComponent<CameraFPS>();
    }
    show(_infotext, false);
}

void ActivTimeline::onTriggerEnter(engine::Collider& other) {
    if (other.compareTag("Player")) Play();
}

void ActivTimeline::Play() {
    if (FPSCharControlerPlayer* p = _fpscontrl.get()) p->setEnabled(false);
    if (CameraFPS* c = _camfps.get()) c->setEnabled(false);
    if (Fading* f = _fading.get()) f->FadeWstart(0.3f);
    // This blocks further entries through the trigger; Play is also registered as an op, and a
    // call by that route does not depend on the collider.
    if (engine::Collider* c = _collider.get()) c->setEnabled(false);
    if (engine::Camera* c = _camCinmash.get()) c->setEnabled(true);
    finconec = true;
    if (engine::PlayableDirector* d = _playbledir.get()) d->Play();
}

void ActivTimeline::FinishScen() {
    // OffC works with the fader and camera found here, not with those from onStart.
    _fading = faderOf(world());
    findCamera();
    show(_infotext, true);
    // The name matches the op registered in describeActivTimeline, so the two must be renamed
    // together.
    invoke("OffC", 4.0f);
}

void ActivTimeline::OffC() {
    if (Fading* f = _fading.get()) f->FadeWstart(0.3f);
    show(_infotext, false);
    if (engine::Camera* c = _camCinmash.get()) c->setEnabled(false);
    finconec = false;
    if (FPSCharControlerPlayer* p = _fpscontrl.get()) p->setEnabled(true);
    if (CameraFPS* c = _camfps.get()) c->setEnabled(true);
}

void describeActivTimeline(engine::Registry& r) {
    r.type<ActivTimeline>("ActivTimeline", [](engine::TypeBuilder<ActivTimeline>& t) {
        t.field("_playbledir", &ActivTimeline::_playbledir)
            .field("_infotext", &ActivTimeline::_infotext)
            .field("finconec", &ActivTimeline::finconec)
            .op("Play", &ActivTimeline::Play)
            .op("FinishScen", &ActivTimeline::FinishScen)
            .op("OffC", &ActivTimeline::OffC);
    });
}

}  // namespace game
