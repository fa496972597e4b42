// Traps built from small parts that designers combine on scene objects:
//   LineShoot          a beam along its forward axis: kills the player inside its killing ray
//                      (a sphere cast, every frame), then rests 2 s; the visible beam is a line
//                      drawn once every `speedshoot` s (every frame at 0)
//   LineShoot_Move     raises its object by `_lineUp` and lowers it again, one move per period
//                      drawn once from [`_chengMin`, `_changMax`]
//   PuskaShootForvard  a gun: a projectile from the muzzle every `speedShoot` s
//   BooletTransForv    the projectile: straight ahead at `_speed`, gone 4 s later
//   Puska_Krlugl_MOVE  slides left or right and turns back at stop volumes tagged "PushCollider"
//   PivotLook          faces the object tagged "Golova" every frame
//   ProbCollTEST       test aid: writes contact points to the log
// Only the beam kills by itself; projectiles and sliders carry a deadly zone (DamagOnTrig).
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
class Registry;
}

namespace game {

class FPSCharControlerPlayer;

class LineShoot : public engine::Component {
public:
    std::vector<engine::ClipRef> _aclip;  // setting: clip 0 is the beam's hum
    float _range = 100;                   // metres: reach of the beam and of the killing ray
    engine::LayerMask _mask;              // setting: what the killing ray can hit
    float speedshoot = 0;                 // seconds between flashes of the visible beam
    float _distansP = 0;                  // distance to the last visual hit
    bool _deodOk = false;                 // resting after a kill
    float _spherRadius = 0.3f;            // metres: radius of the killing ray
    bool AUOK = false;                    // the hum was requested (not read)

    void AuClPlay(int index);
    void Shoot();
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::LineRenderer> _lineShoot;
    engine::Ref<engine::AudioSource> _aSurse;
    engine::Ref<engine::ParticleSystem> _particlepe;
    engine::Ref<FPSCharControlerPlayer> _fpschar;
    engine::RaycastHit _shootHit;
    float _tm = 0;
    float tm = 0;
};

class LineShoot_Move : public engine::Component {
public:
    float _lineUp = 0;       // setting: metres raised, along the object's up direction
    float _timechengUp = 0;  // the period, drawn once
    float _chengMin = 0;     // setting: seconds
    float _changMax = 0;     // setting: seconds
    float _smoothUp = 1;     // setting: share of the way covered by one move
    bool UpOk = false;       // raised
    float _tm = 0;           // seconds since the last move

    void onStart() override;
    void onUpdate() override;

private:
    engine::Vec3 _startpositionLine{0, 0, 0};
};

class PuskaShootForvard : public engine::Component {
public:
    engine::TemplateRef _bullet;                  // setting: the projectile
    float speedShoot = 1;                         // seconds between shots
    float _zaderjka = 0;                          // not used
    engine::Ref<engine::SceneObject> spounBullet;  // setting: the muzzle
    float _agrDistans = 15;                       // not used
    bool _shootOk = false, _activate = false;     // not used

    void onUpdate() override;

private:
    float t = 0;
};

class BooletTransForv : public engine::Component {
public:
    float _speed = 50;  // metres per second
    void onUpdate() override;

private:
    bool flying_ = false;
};

class Puska_Krlugl_MOVE : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _puska;  // not used
    bool LeftRight = false;                  // true: moves left, false: right
    float speedwark = 5;                     // metres per second
    float Tm = 0;                            // not used

    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
};

class PivotLook : public engine::Component {
public:
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::SceneObject> _playerGolovs;
};

class ProbCollTEST : public engine::Component {
public:
    void onCollisionStay(const engine::Collision& c) override;
};

void describeTraps(engine::Registry& r);

}  // namespace game
