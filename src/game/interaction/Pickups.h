// Pick-ups and living props: the clock receptacle (BoxHaveClock) that counts delivered details,
// the large resurrection crystal, the ghost shop's cool-down, the first-aid lamp, the bobbing
// crystal, the flickering lamp, pushing props (PushObj, on the player), and objects that jump
// away when clicked or keep turning.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Registry;
class Text;
class Image;
class AudioSource;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

class ZadanieEchLevelNewVar;

class BoxHaveClock : public engine::Component {
public:
    engine::Ref<engine::Text> _detaleCol;   // setting: "delivered/needed"
    int _DetalOnLevel = 0;                  // needed, from the level controller
    int _getDetal = 0;                      // delivered, read at creation
    engine::Ref<ZadanieEchLevelNewVar> _zadanielevel;
    engine::Ref<engine::ParticleSystem> _particleFlash;  // setting
    engine::ClipRef _clip;                  // setting
    engine::Ref<engine::AudioSource> _asurs;

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void show(int got);
};

class HelthPlussBig : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _ForView;  // setting: hidden at creation
    engine::Ref<engine::AudioSource> _asurs;
    engine::ClipRef _auCristal;                 // setting
    bool _destroyOn = false;                    // setting: destroy after use
    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;
};

class GhostShopTimer : public engine::Component {
public:
    engine::Ref<engine::Text> _timeText;          // setting: the countdown
    engine::Ref<engine::SceneObject> _cristalactive;  // setting: shown while ready
    engine::Ref<engine::Image> _timerImage;       // setting: the dial
    float _timerSec = 120;   // seconds of the cool-down
    float _timerchek = 0;    // seconds left of the cool-down (full when the shop is created)
    bool _TimerOff = false;  // ready

    void Timeractive();
    void onCreate() override;

private:
    engine::Routine TimerGo();
};

class AptecActive : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _aptekLight;  // setting
    void onCreate() override;
    void onUpdate() override;
};

class MoveKristal : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _obMove;  // setting: bottom of the movement
    engine::Vec3 _startposition{0, 0, 0};
    float _speed = 5;   // m/s
    float _Up = 0.5f;   // setting: height of the movement, metres
    bool upbool = false;  // moving down
    void onCreate() override;
    void onUpdate() override;
};

class LampMercanie : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Point_Lite, _lampcolor;  // settings
    int _rang = 0;
    int speed = 200;      // chance of a flicker in 2000
    bool revers = false;  // setting: normally off, flashes on
    void onUpdate() override;
};

class PushObj : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> _rigBody;
    float speedDrag = 25;
    float pushMass = 0.05f;
    bool _pushOk = false;
    engine::Vec3 _force{0, 0, 0};
    engine::LayerMask _maskPush = engine::LayerMask::everything();  // setting
    float _rayDistance = 1.5f;

    void Deactive();
    void onCreate() override;
    void onControllerHit(const engine::ControllerHit& h) override;

private:
    engine::Routine look();
};

class PredmetForce : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> _rigbody;
    void onCreate() override;
    void onPointerDown(const engine::PointerEvent&) override;
};

class PredmetRotate : public engine::Component {
public:
    float _speedRotate = 2;  // degrees per physics step
    void onFixedUpdate() override;
};

class WiponThingHave : public engine::Component {};

void describePickups(engine::Registry& r);

}  // namespace game
