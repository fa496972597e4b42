// Scene-event targets: operations that the designers bind to scene events (an object's use, a
// door, a trigger zone, a cut-scene's track). Nothing in the code calls them.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "game/events/VolumeTriggers.h"

namespace engine {
class Collider;
class Registry;
}

namespace game {

// A switch: DeistvieActive toggles it (or, with `_onTime`, only ever switches it on). On: the
// animation's "ActiveAnimOn" true, `_activclip`, `_deactivObj` off; off: the reverse.
class ActSobitie : public engine::Component {
public:
    engine::Ref<engine::Animator> _anim;     // setting, optional
    ObjectList _deactivObj;
    engine::ClipRef _activclip, _deactivClip;
    bool _onTime = false;                    // every call switches on

    void DeistvieActive();
    void onStart() override;

private:
    void ActiveOn();
    void ActiveOff();
    bool _active = false;
    engine::Ref<engine::AudioSource> _asurs;
};

// ActiveOn: plays `_activclip`, switches `_Active` on and `_deactivObj` off.
class ActivEvent : public engine::Component {
public:
    ObjectList _deactivObj, _Active;
    engine::ClipRef _activclip;
    engine::ClipRef _deactivClip;  // kept for the designers; not played
    void ActiveOn();
};

// Planks and loose parts that hang until the event: ActiveOn makes the rigid bodies of `_Active`
// dynamic (they fall). With `_deactivOn`, `_deactiveTime` s later Deactiv settles them: kinematic,
// collider off, and with `_destroy` gone 4 s later. The level memory calls Deactiv on a
// restored padlock, so what fell before the save is settled (or gone) again.
class ActivEventRigBody : public engine::Component {
public:
    ObjectList _Active;
    bool _deactivOn = false;
    bool _destroy = false;
    float _deactiveTime = 2;  // seconds from the fall to the settling

    void ActiveOn();
    void Deactiv();
};

// A switch with an optional once mode and a key flag it sets when switched on.
class ActivMany : public engine::Component {
public:
    engine::Ref<engine::Animator> _anim;
    ObjectList _deactivObj;  // kept for the designers; not used
    bool _onTime = false;    // once mode: the first call switches on, later ones do nothing
    int _keyIndex = 0;       // > 0: this key flag is set when switched on
    engine::SceneEvent _event;  // kept for the designers; not used

    void ActionActive();
    void onStart() override;

private:
    void ActiveOn();
    void ActiveOff();
    bool _active = false;
    bool _ontimeOk = false;
    engine::Ref<engine::AudioSource> _asurs;
};

// KeyActiv: the player owns key `_keyID` from now on.
class ActiveteKey : public engine::Component {
public:
    int _keyID = 0;
    void KeyActiv();
};

// Its collider is off until CollOn.
class ColliderOn : public engine::Component {
public:
    engine::Ref<engine::Collider> _colobj;
    void CollOn();
    void onStart() override;
};

void describeEventTargets(engine::Registry& r);

}  // namespace game
