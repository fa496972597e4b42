// Volume triggers: components whose own object carries a trigger volume and that react when
// the player (a collider tagged "Player") walks in or out. They switch objects on and off,
// light lamps, let rigid bodies fall and fire scene events. Every list entry that is empty or
// gone is skipped.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Registry;
class Rigidbody;
}

namespace game {

using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

// Switches every object of the list on or off.
void setAllActive(const ObjectList& list, bool active);

// On entry: `_onActive` on, `_OffActive` off at once; `_timeOn` s later `_onActiOnTimer` comes
// on and is held on every frame; `_timeOff` s later `_offActiOnTimer` goes off one object per
// frame. Every entry starts one more pair of timers; the player's death stops them all.
class ActiveZone : public engine::Component {
public:
    ObjectList _onActive;        // on at entry
    ObjectList _OffActive;       // off at entry
    ObjectList _destroiObj;      // kept for the designers; this kind does not use it
    float _timeOn = 3;           // seconds: delay of the timed switch-on
    ObjectList _onActiOnTimer;   // on `_timeOn` after entry, and held on
    float _timeOff = 3;          // seconds: delay of the timed switch-off
    ObjectList _offActiOnTimer;  // off `_timeOff` after entry, one per frame

    void ActiveOnTime();    // all of `_onActiOnTimer` on at once
    void DeActiveOnTime();  // all of `_offActiOnTimer` off at once

    void onTriggerEnter(engine::Collider& other) override;
    void onUpdate() override;

private:
    engine::Routine ActOnTimer();
    engine::Routine ActOffTimer();
};

// At start `_onActive` off. Entry: `_onActive` on, then `_OffActive` off.
class ActiveObject : public engine::Component {
public:
    ObjectList _onActive, _OffActive, _destroiObj;
    void DestrOb();  // `_destroiObj` on
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
};

// DeActive (also at start): `_onActive` off, `_destroiObj` on. ActiveOn (entry): the reverse.
class ActiveSobitie : public engine::Component {
public:
    ObjectList _onActive, _destroiObj;
    void ActiveOn();
    void DeActive();
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
};

// Lamps that burn while the player is inside the volume: off at start, on at entry, off at exit.
class ActiveLight : public engine::Component {
public:
    ObjectList _onActive;
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

// Objects shown while the player is inside the volume.
class ActiveDeActiveObj : public engine::Component {
public:
    ObjectList _activeObj;
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

// One lamp shown while the player is inside the volume.
class OBJLightLook : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _lightObj;
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

// Its own rigid body hangs (kinematic) until the player walks in; then it falls.
class RigBodyActiv : public engine::Component {
public:
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::Rigidbody> _rigbody;
};

// Fires its scene event when the player or a carried prop ("DragDrop") goes in, and again when
// it comes out.
class ActiveEventOnTriger : public engine::Component {
public:
    engine::SceneEvent _event;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

enum class ChouseDistr { _NoDestroy = 0, _Destroy = 1 };

// Entry (or React): with `_Destroy` its object goes at the end of the frame; then the event
// fires, still in that frame.
class Reaction : public engine::Component {
public:
    ChouseDistr _chousedistr = ChouseDistr::_NoDestroy;
    engine::SceneEvent m_MyEvent;
    void React();
    void onTriggerEnter(engine::Collider& other) override;
};

void describeVolumeTriggers(engine::Registry& r);

}  // namespace game
