#include "game/interaction/ListenSaund.h"

#include <span>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

namespace {

// Raises the listeners' event with an integer: every action gets `value` as its argument when
// its operation takes one.
void fireWithInt(const engine::SceneEvent& e, int value) {
    const engine::Value arg(value);
    for (const engine::SceneEventAction& a : e.actions) {
        engine::SceneObject* target = a.target.get();
        if (!target || !a.op || !a.type) continue;
        engine::Object* self = nullptr;
        if (a.type->objectType) {
            self = target;
        } else {
            for (const auto& c : target->components())
                if (a.type->cast && a.type->cast(c.get())) {
                    self = c.get();
                    break;
                }
        }
        if (!self) continue;
        if (a.op->args.empty()) a.op->call(self, {});
        else a.op->call(self, std::span<const engine::Value>(&arg, 1));
    }
}

}  // namespace

void ListenSaund::ChangPosition(engine::Vec3 _pos, float _dist) {
    fireWithInt(_mylistensaund, 1);
    _positionSuain = _pos;
    _oksaund = true;
    invoke("Off_ms", 1);
    _distansSaund = _dist;
}

void ListenSaund::Off_ms() {
    fireWithInt(_mylistensaund, 0);
    _oksaund = false;
}

void VolumeDropBox::onCreate() {
    engine::audio(world());  // it knows when the scene was built
    _asurse = getComponent<engine::AudioSource>();
    _listner = world().findObjectOfType<ListenSaund>();
}

void VolumeDropBox::onCollisionEnter(const engine::Collision& c) {
    const engine::SceneObject* other = c.object.get();
    if (!other || other->compareTag("Player") || other->compareTag("Enemy")) return;
    // What a level places comes to rest on its floors and shelves in its first moments, and a
    // thing set down where it lies meets its shelf without speed: neither strikes anything, for
    // the player or for the monsters.
    if (engine::audio(world()).sceneSeconds() < kSettleSeconds || glm::length(c.relativeVelocity) < kTouchSpeed) return;
    if (engine::AudioSource* s = _asurse.get(); s && _dropAudio) s->PlayOneShot(_dropAudio);
    _Testeee = true;
    _posss = transform().position();
    if (!_listner) _listner = world().findObjectOfType<ListenSaund>();
    if (ListenSaund* l = _listner.get()) l->ChangPosition(_posss, _distansSaund);
}

void describeListenSaund(engine::Registry& r) {
    r.type<ListenSaund>("ListenSaund", [](engine::TypeBuilder<ListenSaund>& t) {
        t.field("_mylistensaund", &ListenSaund::_mylistensaund)
            .field("_oksaund", &ListenSaund::_oksaund)
            .field("_positionSuain", &ListenSaund::_positionSuain)
            .field("_distansSaund", &ListenSaund::_distansSaund)
            .op("Off_ms", &ListenSaund::Off_ms);
    });
    r.type<VolumeDropBox>("VolumeDropBox", [](engine::TypeBuilder<VolumeDropBox>& t) {
        t.field("_dropAudio", &VolumeDropBox::_dropAudio)
            .field("_posss", &VolumeDropBox::_posss)
            .field("_Testeee", &VolumeDropBox::_Testeee)
            .field("_distansSaund", &VolumeDropBox::_distansSaund);
    });
}

}  // namespace game
