/*
 * Stages scares around the player: entry handlers start a sound and set flags or timers, and
 * per-frame updates then carry a picture until an ending method hides it or removes the object.
 * Scrimer_01V resets itself for another entry, while ScrimerMP, ScrimerMP2V and ScrimMonstReact2V
 * destroy their object. In the two picture kinds _picok links the phases: onUpdate leaves the
 * picture alone until it is set, and DestImage clears it. References to pictures and sources are
 * tested before use, so one left unset skips its step.
 */
#include "game/events/Screamers.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/events/ComfortOptions.h"

namespace game {

namespace {

bool isPlayer(const engine::Collider& c) { return c.compareTag("Player"); }

void showPicture(engine::Graphic* g, bool on) {
    if (g) g->object().setActive(on);
}

void setPictureScale(engine::Graphic* g, const engine::Vec3& s) {
    if (g) g->object().transform().setLocalScale(s);
}

// One frame of a picture's growth towards its full size.
void growPicture(engine::Graphic* g, const engine::Vec3& full, float dt) {
    if (!g) return;
    engine::Transform& t = g->object().transform();
    const engine::Vec3 s = t.localScale();
    // Adds a share of the remaining gap, so growth slows as full size nears: from 0.5 towards 1, a
    // share of 0.1 gives 0.55, then 0.595.
    t.setLocalScale(s + (full - s) * ComfortOptions::pictureGrowth(dt));
}

}  // namespace

// ---- Scrimer_01V ----

void Scrimer_01V::onStart() {
    // Hidden and already at half size, so the first showing grows just like those that follow a
    // DestImage.
    showPicture(_rwImage.get(), false);
    setPictureScale(_rwImage.get(), havscale);
    _asurse = getComponent<engine::AudioSource>();
}

void Scrimer_01V::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    if (engine::AudioSource* s = _asurse.get()) {
        s->Stop();
        s->clip = _a_krik;
        s->Play();
    }
    // Only raises the flag; onUpdate shows the picture and grows it from there.
    _picok = true;
    // A showing cut short by an exit does not shorten the next one.
    cancelInvoke("DestImage");
    invoke("DestImage", timedestroy);
}

void Scrimer_01V::onUpdate() {
    if (!_picok) return;
    showPicture(_rwImage.get(), true);
    growPicture(_rwImage.get(), fuulscale, world().time().deltaTime);
}

void Scrimer_01V::onTriggerExit(engine::Collider& other) {
    if (!isPlayer(other)) return;
    // The showing ends here, so the timer is dropped to keep DestImage from running a second time
    // for it.
    cancelInvoke("DestImage");
    DestImage();
}

// Common ending for the timer, the exit and the registered op. The scale returns to half because
// growPicture continues from whatever scale it finds; otherwise the next showing would start near
// full size.
void Scrimer_01V::DestImage() {
    _picok = false;
    setPictureScale(_rwImage.get(), havscale);
    showPicture(_rwImage.get(), false);
    if (engine::AudioSource* s = _asurse.get()) s->Stop();
}

// ---- ScrimerMP ----

void ScrimerMP::choose() {
    engine::AudioSource* s = _asurse.get();
    if (!s || _akrik.empty()) return;
    // The draw is used as an index without a check, so range must exclude its upper bound: three
    // clips give 0, 1 or 2.
    cl = world().random().range(0, int(_akrik.size()));
    s->clip = _akrik[size_t(cl)];
}

void ScrimerMP::onStart() {
    _asurse = getComponent<engine::AudioSource>();
    choose();
}

void ScrimerMP::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    _asurse = getComponent<engine::AudioSource>();
    // Draws afresh on entry, so the clip picked in onStart counts only when AdPlay is run as an op
    // beforehand.
    choose();
    AdPlay();
}

void ScrimerMP::AdPlay() {
    // A source that is already sounding is not restarted and an empty list plays nothing; the
    // removal below is scheduled in either case.
    if (engine::AudioSource* s = _asurse.get(); s && !_akrik.empty() && !s->isPlaying()) s->Play();
    world().destroy(object(), timedestroy);
}

// ---- ScrimerMP2V ----

void ScrimerMP2V::onStart() {
    if (engine::Graphic* g = _rwImage.get()) {
        showPicture(g, false);
        setPictureScale(g, havscale);
    }
    _asurse = getComponent<engine::AudioSource>();
}

void ScrimerMP2V::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other)) startRoutine("AdPlay", AdPlay());
}

// Wakes every 2 s and screams only if the source is quiet, so a clip longer than 2 s delays the
// next one to a later pass. With _colPlay = 2 and a short clip, the first pass makes i 1, and the
// second makes it 2 and sets _picok at once, while that last scream sounds. With _colPlay = 0 the
// first pass goes straight to the picture phase. The count is a field, so a routine started by
// another entry continues from it.
engine::Routine ScrimerMP2V::AdPlay() {
    for (;;) {
        if (!_picok) {
            if (engine::AudioSource* s = _asurse.get()) {
                s->clip = _akrik;
                if (i < _colPlay && !s->isPlaying()) {
                    s->PlayOneShot(_akrik, 1.0f);
                    ++i;
                    proverka = i;
                }
            }
            if (i >= _colPlay) _picok = true;
        }
        co_await engine::seconds(2);
    }
}

void ScrimerMP2V::onUpdate() {
    engine::AudioSource* s = _asurse.get();
    _prbool = s && s->isPlaying();
    if (!_picok) return;
    if (engine::Graphic* g = _rwImage.get()) {
        showPicture(g, true);
        growPicture(g, fuulscale, world().time().deltaTime);
    }
    // The end of the last scream ends the picture phase; a missing source counts as silent and
    // ends it immediately.
    if (!_prbool) DestImage();
}

void ScrimerMP2V::DestImage() {
    _picok = false;
    if (engine::Graphic* g = _rwImage.get()) {
        // The picture may belong to another object that outlives this one, so it is reset and
        // hidden before the removal.
        setPictureScale(g, havscale);
        showPicture(g, false);
    }
    world().destroy(object());
}

// ---- ScrimMonstReact2V ----

void ScrimMonstReact2V::onStart() {
    engine::AudioSource* s = getComponent<engine::AudioSource>();
    if (!s) {
        // A screamer placed without a source gets its own, set not to sound until ActivMonst plays
        // the clip.
        s = &object().addComponent<engine::AudioSource>();
        s->playOnAwake = false;
    }
    _asurs = s;
    if (engine::SceneObject* m = _monstr.get()) {
        _anim = m->getComponent<engine::Animator>();
        m->setActive(false);
    }
}

void ScrimMonstReact2V::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    ActivMonst();
    // Runs on a separate timer from the monster's: with the defaults the monster goes after 1 s
    // and this object half a second later.
    world().destroy(object(), _destrTriger);
}

void ScrimMonstReact2V::ActivMonst() {
    if (engine::AudioSource* s = _asurs.get(); s && _scrimClip) s->PlayOneShot(_scrimClip);
    engine::SceneObject* m = _monstr.get();
    // Without a monster the scream has still been played; only the appearance and its removal are
    // skipped.
    if (!m) return;
    m->setActive(true);
    if (engine::Animator* a = _anim.get()) a->SetFloat("RUN", _CrouchRun ? 1.0f : 0.0f);
    world().destroy(*m, _destrMonstr);
}

// ---- ScrimMoveForvard ----

void ScrimMoveForvard::onStart() { _player = world().findWithTag("Player"); }

void ScrimMoveForvard::onUpdate() {
    engine::SceneObject* p = _player.get();
    if (!p) return;
    engine::Transform& t = transform();
    // The clamp keeps a long frame or a high speed from overshooting the player. At _speed 2 and a
    // 0.02 s frame the share is 0.04, so from 10 m away the object moves 0.4 m, then 0.384 m.
    const float f = std::clamp(_speed * world().time().deltaTime, 0.0f, 1.0f);
    t.setPosition(t.position() + (p->transform().position() - t.position()) * f);
}

// ---- ScrimFlash ----

void ScrimFlash::onEnable() {
    auto* g = getComponent<engine::Graphic>();
    if (!g) return;
    // The colour is read only on the first enable; a picture hidden in mid-flash would otherwise
    // hand over a whitened colour as its own.
    if (!known_) own_ = g->color, known_ = true;
    t_ = 0;
    g->color = ComfortOptions::gentleScares ? own_ : engine::Color{1, 1, 1, 1};
}

void ScrimFlash::onUpdate() {
    auto* g = getComponent<engine::Graphic>();
    if (!g || !known_) return;
    t_ += world().time().deltaTime;
    // Tested every frame, so turning gentle scares on during a flash ends it at once.
    if (ComfortOptions::gentleScares || t_ >= _fadeSeconds) {
        g->color = own_;
        return;
    }
    const float u = _fadeSeconds > 0 ? t_ / _fadeSeconds : 1.0f;
    const engine::Color w{1, 1, 1, 1};
    // Blends each channel, alpha included, from white to the own colour: 0.05 s into a 0.15 s
    // fade, a channel whose own value is 0 stands at about 0.67.
    g->color = {w.r + (own_.r - w.r) * u, w.g + (own_.g - w.g) * u, w.b + (own_.b - w.b) * u, w.a + (own_.a - w.a) * u};
}

// The strings are the names by which the registry knows these members. ScrimerMP offers AdPlay as
// an op, but in ScrimerMP2V it is a private routine and only DestImage is offered.
void describeScreamers(engine::Registry& r) {
    r.type<Scrimer_01V>("Scrimer_01V", [](engine::TypeBuilder<Scrimer_01V>& t) {
        t.field("_rwImage", &Scrimer_01V::_rwImage)
            .field("timedestroy", &Scrimer_01V::timedestroy)
            .field("_picok", &Scrimer_01V::_picok)
            .field("_a_krik", &Scrimer_01V::_a_krik)
            .op("DestImage", &Scrimer_01V::DestImage);
    });
    r.type<ScrimerMP>("ScrimerMP", [](engine::TypeBuilder<ScrimerMP>& t) {
        t.field("timedestroy", &ScrimerMP::timedestroy)
            .field("_akrik", &ScrimerMP::_akrik)
            .field("proverka", &ScrimerMP::proverka)
            .op("AdPlay", &ScrimerMP::AdPlay);
    });
    r.type<ScrimerMP2V>("ScrimerMP2V", [](engine::TypeBuilder<ScrimerMP2V>& t) {
        t.field("_rwImage", &ScrimerMP2V::_rwImage)
            .field("timedestroy", &ScrimerMP2V::timedestroy)
            .field("_picok", &ScrimerMP2V::_picok)
            .field("_akrik", &ScrimerMP2V::_akrik)
            .field("_colPlay", &ScrimerMP2V::_colPlay)
            .field("proverka", &ScrimerMP2V::proverka)
            .field("_prbool", &ScrimerMP2V::_prbool)
            .op("DestImage", &ScrimerMP2V::DestImage);
    });
    r.type<ScrimMonstReact2V>("ScrimMonstReact2V", [](engine::TypeBuilder<ScrimMonstReact2V>& t) {
        t.field("_monstr", &ScrimMonstReact2V::_monstr)
            .field("_scrimClip", &ScrimMonstReact2V::_scrimClip)
            .field("_destrMonstr", &ScrimMonstReact2V::_destrMonstr)
            .field("_destrTriger", &ScrimMonstReact2V::_destrTriger)
            .field("_CrouchRun", &ScrimMonstReact2V::_CrouchRun)
            .op("ActivMonst", &ScrimMonstReact2V::ActivMonst);
    });
    r.type<ScrimMoveForvard>("ScrimMoveForvard", [](engine::TypeBuilder<ScrimMoveForvard>& t) {
        t.field("_speed", &ScrimMoveForvard::_speed);
    });
    r.type<ScrimFlash>("ScrimFlash", [](engine::TypeBuilder<ScrimFlash>& t) { t.field("_fadeSeconds", &ScrimFlash::_fadeSeconds); });
}

}  // namespace game
