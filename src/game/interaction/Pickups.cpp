#include "game/interaction/Pickups.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Links.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/interaction/Item.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/state/AllScore.h"

namespace game {

namespace {
int* deliveredSlot() {
    const int i = AllScore::_LevelIndex;
    if (!AllScore::_leveldetaleGet || i < 0 || size_t(i) >= AllScore::_leveldetaleGet->size()) return nullptr;
    return &(*AllScore::_leveldetaleGet)[size_t(i)];
}
void setShown(const engine::Ref<engine::SceneObject>& r, bool on) {
    if (engine::SceneObject* o = r.get(); o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

// ---- the clock receptacle ----

void BoxHaveClock::show(int got) {
    if (engine::Text* t = _detaleCol.get()) t->text = std::to_string(got) + "/" + std::to_string(_DetalOnLevel);
}

void BoxHaveClock::onCreate() {
    const int* slot = deliveredSlot();
    _getDetal = slot ? *slot : 0;
    _zadanielevel = world().findObjectOfType<ZadanieEchLevelNewVar>();
    if (ZadanieEchLevelNewVar* z = _zadanielevel.get()) _DetalOnLevel = z->_DetalOnLevel;
    _asurs = getComponent<engine::AudioSource>();
    show(_getDetal);
}

void BoxHaveClock::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    // A detail is counted once, even when several of its colliders enter in one step.
    if (!o.compareTag("KeyNight") || !o.getComponent<Item>() || o.isDestroyed()) return;
    if (engine::ParticleSystem* p = _particleFlash.get()) p->Play();
    if (engine::AudioSource* s = _asurs.get(); s && _clip) s->PlayOneShot(_clip);
    int* slot = deliveredSlot();
    if (slot) {
        ++*slot;
        if (*slot >= 1) InventDoorKeys::setKey(45, true);
    }
    show(slot ? *slot : 0);
    world().destroy(o);
}

// ---- the large crystal ----

void HelthPlussBig::onCreate() {
    setShown(_ForView, false);
    _asurs = getComponent<engine::AudioSource>();
    if (engine::AudioSource* s = _asurs.get()) s->clip = _auCristal;
}

void HelthPlussBig::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player") || AllScore::CurentPlayerHelth > 2) return;
    while (AllScore::CurentPlayerHelth < 3) {
        ++AllScore::CurentPlayerHelth;
        if (engine::AudioSource* s = _asurs.get(); s && !s->isPlaying()) s->Play();
    }
    if (_destroyOn) world().destroy(object(), 0.2f);
}

// ---- the ghost shop's cool-down ----

void GhostShopTimer::onCreate() {
    if (engine::Text* t = _timeText.get()) t->setEnabled(false);
    _TimerOff = true;
    setShown(_cristalactive, true);
    _timerSec = 120;
    // Nothing is left to count at first: the first crystal leaves the shop ready at once, and
    // every later one starts the whole cool-down.
    _timerchek = 0;
}

void GhostShopTimer::Timeractive() {
    if (_TimerOff) startRoutine("TimerGo", TimerGo());
}

engine::Routine GhostShopTimer::TimerGo() {
    _TimerOff = false;
    setShown(_cristalactive, false);
    if (engine::Text* t = _timeText.get()) t->setEnabled(true);
    for (;;) {
        if (_timerchek > 0) {
            _timerchek -= 1;
            if (engine::Image* i = _timerImage.get()) i->fillAmount = _timerSec > 0 ? _timerchek / _timerSec : 0;
            if (engine::Text* t = _timeText.get()) t->text = std::to_string(int(_timerchek));
            co_await engine::seconds(1);
            continue;
        }
        _timerchek = _timerSec;
        if (engine::Image* i = _timerImage.get()) i->fillAmount = 1;
        setShown(_cristalactive, true);
        if (engine::Text* t = _timeText.get()) t->setEnabled(false);
        _TimerOff = true;
        co_return;
    }
}

// ---- lamps and crystals ----

void AptecActive::onCreate() { setShown(_aptekLight, false); }

void AptecActive::onUpdate() { setShown(_aptekLight, AllScore::CurentPlayerHelth < AllScore::StartPlayerHelth); }

void MoveKristal::onCreate() {
    if (engine::SceneObject* o = _obMove.get()) _startposition = o->transform().position();
}

void MoveKristal::onUpdate() {
    engine::Transform& t = transform();
    const float y = t.position().y;
    const float step = _speed * world().time().deltaTime;
    if (y <= _startposition.y) upbool = false;
    if (y >= _startposition.y + _Up) {
        upbool = true;
        t.translate(-t.up() * step);
    } else {
        t.translate((upbool ? -t.up() : t.up()) * step);
    }
}

void LampMercanie::onUpdate() {
    _rang = world().random().range(0, 2000);
    const bool lit = revers ? _rang < speed : _rang >= speed;
    setShown(Point_Lite, lit);
    setShown(_lampcolor, lit);
}

// ---- pushing ----

void PushObj::onCreate() { startRoutine("look", look()); }

void PushObj::Deactive() {
    _pushOk = false;
    if (engine::Rigidbody* rb = _rigBody.get()) {
        rb->mass = 1;
        _rigBody.reset();
    }
}

engine::Routine PushObj::look() {
    for (;;) {
        engine::World& w = world();
        engine::PhysicsWorld* ph = engine::physics(w);
        engine::SceneObject* cam = links::mainCamera(w);
        engine::RaycastHit hit;
        if (!ph || !cam || !ph->raycast(cam->transform().position(), cam->transform().forward(), hit, _rayDistance, _maskPush) ||
            !hit.object || !hit.object->compareTag("Push")) {
            Deactive();
        } else if (!_rigBody) {
            if (engine::Collider* c = hit.collider.get()) _rigBody = c->attachedRigidbody();
            _pushOk = true;
        }
        co_await engine::seconds(0.02f);
    }
}

void PushObj::onControllerHit(const engine::ControllerHit& h) {
    engine::SceneObject* o = h.object.get();
    if (!_pushOk || !o || !o->compareTag("Push")) return;
    engine::Collider* c = h.collider.get();
    engine::Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    if (!rb) return;
    _rigBody = rb;
    rb->mass = pushMass;
    _force = transform().forward();
    rb->addForce(_force * speedDrag * world().time().deltaTime);
}

// ---- clicked and turning objects ----

void PredmetForce::onCreate() { _rigbody = getComponent<engine::Rigidbody>(); }

void PredmetForce::onPointerDown(const engine::PointerEvent&) {
    if (engine::Rigidbody* rb = _rigbody.get()) {
        rb->addForce(-500.0f * transform().forward());
        rb->useGravity = true;
    }
}

void PredmetRotate::onFixedUpdate() { transform().rotate(engine::Vec3(0, _speedRotate, 0)); }

void describePickups(engine::Registry& r) {
    r.type<BoxHaveClock>("BoxHaveClock", [](engine::TypeBuilder<BoxHaveClock>& t) {
        t.field("_detaleCol", &BoxHaveClock::_detaleCol)
            .field("_DetalOnLevel", &BoxHaveClock::_DetalOnLevel)
            .field("_getDetal", &BoxHaveClock::_getDetal)
            .field("_particleFlash", &BoxHaveClock::_particleFlash)
            .field("_clip", &BoxHaveClock::_clip);
    });
    r.type<HelthPlussBig>("HelthPlussBig", [](engine::TypeBuilder<HelthPlussBig>& t) {
        t.field("_ForView", &HelthPlussBig::_ForView)
            .field("_auCristal", &HelthPlussBig::_auCristal)
            .field("_destroyOn", &HelthPlussBig::_destroyOn);
    });
    r.type<GhostShopTimer>("GhostShopTimer", [](engine::TypeBuilder<GhostShopTimer>& t) {
        t.field("_timeText", &GhostShopTimer::_timeText)
            .field("_cristalactive", &GhostShopTimer::_cristalactive)
            .field("_timerImage", &GhostShopTimer::_timerImage)
            .field("_timerSec", &GhostShopTimer::_timerSec)
            .field("_timerchek", &GhostShopTimer::_timerchek)
            .field("_TimerOff", &GhostShopTimer::_TimerOff)
            .op("Timeractive", &GhostShopTimer::Timeractive);
    });
    r.type<AptecActive>("AptecActive", [](engine::TypeBuilder<AptecActive>& t) { t.field("_aptekLight", &AptecActive::_aptekLight); });
    r.type<MoveKristal>("MoveKristal", [](engine::TypeBuilder<MoveKristal>& t) {
        t.field("_obMove", &MoveKristal::_obMove).field("_speed", &MoveKristal::_speed).field("_Up", &MoveKristal::_Up).field("upbool", &MoveKristal::upbool);
    });
    r.type<LampMercanie>("LampMercanie", [](engine::TypeBuilder<LampMercanie>& t) {
        t.field("Point_Lite", &LampMercanie::Point_Lite)
            .field("_lampcolor", &LampMercanie::_lampcolor)
            .field("_rang", &LampMercanie::_rang)
            .field("speed", &LampMercanie::speed)
            .field("revers", &LampMercanie::revers);
    });
    r.type<PushObj>("PushObj", [](engine::TypeBuilder<PushObj>& t) {
        t.field("speedDrag", &PushObj::speedDrag)
            .field("pushMass", &PushObj::pushMass)
            .field("_pushOk", &PushObj::_pushOk)
            .field("_maskPush", &PushObj::_maskPush)
            .field("_rayDistance", &PushObj::_rayDistance)
            .op("Deactive", &PushObj::Deactive);
    });
    r.type<PredmetForce>("PredmetForce");
    r.type<PredmetRotate>("PredmetRotate", [](engine::TypeBuilder<PredmetRotate>& t) { t.field("_speedRotate", &PredmetRotate::_speedRotate); });
    r.type<WiponThingHave>("WiponThingHave");
}

}  // namespace game
