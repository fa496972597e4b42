// Doors, drawers and locks. SkaffDoorOpen turns a hinged door about a local axis or slides a
// drawer along one, by script, when the inspector sees it and the use input is pressed; it
// checks its key flag (or the electric lock of an Item on the same object), makes a noise on
// the scene's bulletin, and stops where it is when something gets into its trigger volume.
// The smaller ones: DverOpen1 (an animated door aimed at with the pointer), KeyDoor (a key
// taken by looking at it), ZamokOpen (a padlock that falls apart), DoorOpenOnEvent (a door
// toggled by a scene event) and Electr_Open_Close (no behaviour).
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Registry;
class AudioSource;
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

class FixedButton;
class Item;
class ListenSaund;

class SkaffDoorOpen : public engine::Component {
public:
    bool _door = true;          // setting: hinged door (true) or drawer (false)
    bool _invertDoor = false;   // setting: turns the other way
    bool _notClose = false;     // setting: once open, never closes
    bool _colliderOff = false;  // setting: a hinged door disables its collider when fully open
    bool _XRotate = false;      // setting: turns about local X instead of Y
    bool _xPosition = false;    // setting: a drawer slides along local X instead of Z
    bool _useEvent = false;     // setting: fire _event at the first unlock
    float _eventwaiteTime = 0.5f;  // seconds before WaitEvent
    float _positionLeght = 0.5f;   // metres a drawer slides out
    int _angldoor = 90;         // degrees a hinged door opens
    float _speed = 120;         // degrees per second (drawer: _speed * 0.01 m/s); 125 once active
    engine::Ref<engine::AudioSource> _asurs;
    std::vector<engine::ClipRef> _audioClip;  // hinged: 1 open, 0 close; drawer: 0 open, 1 close
    float i = 0;                // current opening, degrees or metres
    bool _open = false;
    bool _opennow = false;
    int ZamokIndex = 0;         // setting: key flag that unlocks it; 0 needs none
    bool doorActiv = false;     // unlocked
    bool _pushButn = false;
    engine::Ref<FixedButton> _fibutton;
    bool GG = false;
    bool _androidOFF = false;
    engine::Ref<Item> _item;
    engine::SceneEvent _event;  // setting
    engine::Ref<ListenSaund> _listner;
    float _distansSaund = 15;   // metres: radius of the door's noise

    void Reaction();
    void ZamokOk();
    void WaitEvent();

    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void stopMoving();
    void noise();
    void playClip(int k);
    engine::Routine OpenDoor();
    engine::Routine CloseDoor();
    engine::Routine Openjshik();
    engine::Routine Closejshik();
    engine::Vec3 axis() const;
};

class DverOpen1 : public engine::Component {
public:
    int ZamokIndex = -1;          // setting
    float _MaxDistance = 2.5f;
    engine::Ref<engine::SceneObject> _player;
    engine::Ref<engine::Animator> _anim;
    bool doorActiv = false;
    engine::Ref<engine::SceneObject> DoorObj;  // setting
    bool ok = false;
    bool distansOk = false;

    void doorOpnClose();
    void actKartinka();
    void onCreate() override;
    void onUpdate() override;
    void onPointerEnter(const engine::PointerEvent&) override;
    void onPointerExit(const engine::PointerEvent&) override;
};

class KeyDoor : public engine::Component {
public:
    int keyIndex = 0;             // setting
    float _MaxDistance = 2;       // setting
    engine::Ref<engine::SceneObject> _player;
    bool KeyActiv = false;
    engine::Ref<engine::SceneObject> KeyObj;            // setting
    engine::Ref<engine::SceneObject> _handActPictures;  // setting
    void onCreate() override;
    void onUpdate() override;
};

class ZamokOpen : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> zamok, dushka;  // settings: body and shackle
    void EventActiv();
    void onCreate() override;
};

class DoorOpenOnEvent : public engine::Component {
public:
    engine::Ref<engine::Animator> _anim;
    engine::ClipRef _ClipOpen, _clipClose;  // settings
    engine::Ref<engine::AudioSource> _asurs;
    bool _doorOpn = false;
    void DoorActive();
    void onCreate() override;
};

class Electr_Open_Close : public engine::Component {};

void describeDoors(engine::Registry& r);

}  // namespace game
