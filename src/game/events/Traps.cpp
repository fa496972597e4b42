/*
 * Drives beams, guns, projectiles and moving parts, each from its own per-frame update and its own
 * timer. LineShoot follows two separate paths: Shoot draws the visible line with a thin ray, while
 * onUpdate kills with a wider sphere cast that has its own layer mask. A gun creates projectiles
 * from a template, and a projectile schedules its own removal. The movers change only their
 * transform, so they combine with other parts on the same object.
 */
#include "game/events/Traps.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Effects.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/ui/DeathRecap.h"

namespace game {

// ---- LineShoot ----

void LineShoot::onStart() {
    _lineShoot = getComponent<engine::LineRenderer>();
    _aSurse = getComponent<engine::AudioSource>();
    _particlepe = object().getComponentInChildren<engine::ParticleSystem>();
    AuClPlay(0);
    // The player may not exist yet; in that case onUpdate looks the component up from the object
    // it hits.
    if (engine::SceneObject* p = world().findWithTag("Player")) _fpschar = p->getComponent<FPSCharControlerPlayer>();
}

// Can be called every frame: it returns while the source is playing, so a hum that has ended
// starts again on the next call. An index outside the list, negative ones included, plays nothing.
void LineShoot::AuClPlay(int index) {
    AUOK = true;
    engine::AudioSource* s = _aSurse.get();
    if (!s || s->isPlaying() || index < 0 || size_t(index) >= _aclip.size()) return;
    s->clip = _aclip[size_t(index)];
    s->Play();
}

void LineShoot::onUpdate() {
    engine::World& w = world();
    const float dt = w.time().deltaTime;
    const bool paused = w.time().timeScale == 0;

    _tm += dt;
    // At speedshoot 0 this holds on every update and the line stays lit. At 0.5 the line shows for
    // one update about every half second, since the next update switches it off.
    if (_tm >= speedshoot) {
        Shoot();
        _tm = 0;
    } else if (engine::LineRenderer* l = _lineShoot.get()) {
        l->setEnabled(false);
    }
    // Stopping the hum works together with the check before AuClPlay below, which would otherwise
    // start it again on the same paused frame.
    if (paused)
        if (engine::AudioSource* s = _aSurse.get()) s->Stop();

    if (!_deodOk) {
        if (!paused) AuClPlay(0);
        engine::PhysicsWorld* ph = engine::physics(w);
        engine::RaycastHit hit;
        const engine::Vec3 from = transform().position(), dir = transform().forward();
        // Only the player dies of the ray: while no player is near its path it is not cast.
        // Invisible volumes (triggers) neither stop nor take the killing ray.
        if (!ph || !ph->sphereCastMayMeetTag(from, _spherRadius, dir, _range, "Player") ||
            !ph->sphereCast(from, _spherRadius, dir, hit, _range, _mask, engine::QueryTriggers::Ignore))
            return;
        engine::SceneObject* o = hit.object.get();
        // The hit object itself must carry the tag, and a player who is already dead is not killed
        // or noted again.
        if (!o || !o->compareTag("Player") || FPSCharControlerPlayer::_playerdead) return;
        if (!_fpschar) _fpschar = o->getComponent<FPSCharControlerPlayer>();
        // The cause is noted before DeadPlayer, so it is already in place when the death is
        // handled.
        DeathRecap::note({DeathCause::Kind::Trap});
        if (FPSCharControlerPlayer* p = _fpschar.get()) p->DeadPlayer();
        _deodOk = true;
    }
    // Reached only after a kill, because the returns above leave earlier; tm thus measures nothing
    // but the rest. The frame of the kill already counts towards the 2 s.
    tm += dt;
    if (tm >= 2) {
        _deodOk = false;
        tm = 0;
    }
}

void LineShoot::Shoot() {
    engine::LineRenderer* l = _lineShoot.get();
    if (!l) return;
    l->setEnabled(true);
    // The points set below are world positions, so the line must not apply the object's own
    // transform to them.
    l->useWorldSpace = true;
    l->setPositionCount(2);
    const engine::Vec3 from = transform().position(), dir = transform().forward();
    l->SetPosition(0, from);
    engine::PhysicsWorld* ph = engine::physics(world());
    _shootHit = {};
    // Uses the default raycast layers rather than _mask, so the line may end at a different place
    // than the killing ray.
    if (ph && ph->raycast(from, dir, _shootHit, _range, ph->defaultRaycastLayers(), engine::QueryTriggers::Ignore)) {
        l->SetPosition(1, _shootHit.point);
        _distansP = _shootHit.distance;
        // The speed equals the distance, so a particle that lives 1 s just reaches the hit: 12 m
        // gives 12 m/s. On a miss the speed and _distansP keep their previous values.
        if (engine::ParticleSystem* p = _particlepe.get()) p->startSpeed = _distansP;
    } else {
        l->SetPosition(1, from + dir * _range);
    }
}

// ---- LineShoot_Move ----

void LineShoot_Move::onStart() {
    _timechengUp = world().random().range(_chengMin, _changMax);
    _startpositionLine = transform().localPosition();
}

// Makes a single jump per period, not a glide over frames, and flips UpOk whether or not the
// target was reached. With _lineUp 2 and _smoothUp 1 the height alternates between 2 and 0. With
// _smoothUp 0.5 it runs 1, 0.5, 1.25, 0.625, since each jump covers half of what is left.
void LineShoot_Move::onUpdate() {
    _tm += world().time().deltaTime;
    if (_tm < _timechengUp) return;
    engine::Transform& t = transform();
    const float f = std::clamp(_smoothUp, 0.0f, 1.0f);
    // Raised is the start position lifted by `_lineUp` along the object's up direction.
    const engine::Vec3 target = UpOk ? _startpositionLine : _startpositionLine + t.up() * _lineUp;
    t.setLocalPosition(t.localPosition() + (target - t.localPosition()) * f);
    UpOk = !UpOk;
    _tm = 0;
}

// ---- PuskaShootForvard, BooletTransForv ----

void PuskaShootForvard::onUpdate() {
    t += world().time().deltaTime;
    if (t < speedShoot) return;
    // Reset before the references are checked, so a gun without a muzzle or template waits a full
    // period between tries.
    t = 0;
    engine::SceneObject* muzzle = spounBullet.get();
    if (!muzzle || !_bullet) return;
    world().instantiate(_bullet, muzzle->transform().position(), muzzle->transform().rotation());
}

void BooletTransForv::onUpdate() {
    engine::World& w = world();
    transform().translate(transform().forward() * (_speed * w.time().deltaTime));
    // Schedules the removal once, on the first update, rather than again on every frame. At 50 m/s
    // the 4 s allow a flight of about 200 m.
    if (!flying_) {
        flying_ = true;
        w.destroy(object(), 4.0f);
    }
}

// ---- Puska_Krlugl_MOVE ----

void Puska_Krlugl_MOVE::onUpdate() {
    const engine::Vec3 dir = LeftRight ? -transform().right() : transform().right();
    transform().translate(dir * (speedwark * world().time().deltaTime));
}

void Puska_Krlugl_MOVE::onTriggerEnter(engine::Collider& other) {
    // Only entering a stop turns the slider, so it can move back out of the volume without turning
    // again.
    if (other.compareTag("PushCollider")) LeftRight = !LeftRight;
}

// ---- PivotLook, ProbCollTEST ----

void PivotLook::onStart() { _playerGolovs = world().findWithTag("Golova"); }

void PivotLook::onUpdate() {
    // The target is looked up once, at the start; if none was found or it is gone, the object
    // keeps its last rotation.
    if (engine::SceneObject* g = _playerGolovs.get()) transform().lookAt(g->transform().position(), engine::kUp);
}

void ProbCollTEST::onCollisionStay(const engine::Collision& c) {
    engine::logInfo("contact ", c.point.x, " ", c.point.y, " ", c.point.z);
}

// Some running state is registered next to the settings, such as UpOk and _tm of LineShoot_Move,
// while the private timers of LineShoot stay out. PivotLook and ProbCollTEST have no fields to
// offer but are still registered by name.
void describeTraps(engine::Registry& r) {
    r.type<LineShoot>("LineShoot", [](engine::TypeBuilder<LineShoot>& t) {
        t.field("_aclip", &LineShoot::_aclip)
            .field("_range", &LineShoot::_range)
            .field("_mask", &LineShoot::_mask)
            .field("speedshoot", &LineShoot::speedshoot)
            .field("_distansP", &LineShoot::_distansP)
            .field("_deodOk", &LineShoot::_deodOk)
            .field("_spherRadius", &LineShoot::_spherRadius)
            .field("AUOK", &LineShoot::AUOK)
            .op("AuClPlay", &LineShoot::AuClPlay)
            .op("Shoot", &LineShoot::Shoot);
    });
    r.type<LineShoot_Move>("LineShoot_Move", [](engine::TypeBuilder<LineShoot_Move>& t) {
        t.field("_lineUp", &LineShoot_Move::_lineUp)
            .field("_timechengUp", &LineShoot_Move::_timechengUp)
            .field("_chengMin", &LineShoot_Move::_chengMin)
            .field("_changMax", &LineShoot_Move::_changMax)
            .field("_smoothUp", &LineShoot_Move::_smoothUp)
            .field("UpOk", &LineShoot_Move::UpOk)
            .field("_tm", &LineShoot_Move::_tm);
    });
    r.type<PuskaShootForvard>("PuskaShootForvard", [](engine::TypeBuilder<PuskaShootForvard>& t) {
        t.field("_bullet", &PuskaShootForvard::_bullet)
            .field("speedShoot", &PuskaShootForvard::speedShoot)
            .field("_zaderjka", &PuskaShootForvard::_zaderjka)
            .field("spounBullet", &PuskaShootForvard::spounBullet)
            .field("_agrDistans", &PuskaShootForvard::_agrDistans)
            .field("_shootOk", &PuskaShootForvard::_shootOk)
            .field("_activate", &PuskaShootForvard::_activate);
    });
    r.type<BooletTransForv>("BooletTransForv", [](engine::TypeBuilder<BooletTransForv>& t) { t.field("_speed", &BooletTransForv::_speed); });
    r.type<Puska_Krlugl_MOVE>("Puska_Krlugl_MOVE", [](engine::TypeBuilder<Puska_Krlugl_MOVE>& t) {
        t.field("_puska", &Puska_Krlugl_MOVE::_puska)
            .field("LeftRight", &Puska_Krlugl_MOVE::LeftRight)
            .field("speedwark", &Puska_Krlugl_MOVE::speedwark)
            .field("Tm", &Puska_Krlugl_MOVE::Tm);
    });
    r.type<PivotLook>("PivotLook", [](engine::TypeBuilder<PivotLook>&) {});
    r.type<ProbCollTEST>("ProbCollTEST", [](engine::TypeBuilder<ProbCollTEST>&) {});
}

}  // namespace game
