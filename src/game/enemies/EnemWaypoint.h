// The small pieces of the monsters' world: the waypoint holder EnemWaypoint (filled by the
// zone spawner, read by the monster when it first becomes active), the doorway effect
// DoorProhod, the pass-through volumes ObjHole and TerrainHole, the mixer holder AudioManager
// and the test listener EnemSaundTest, an agent that walks to any noise within 7 m.
#pragma once

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace engine {
class Registry;
}

namespace game {

class ListenSaund;

class EnemWaypoint : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> _enemySpountPoint;  // the monster's waypoints
};

// A doorway that sounds and shows its particles while a monster passes.
class DoorProhod : public engine::Component {
public:
    engine::ClipRef _aclip;                       // setting
    engine::Ref<engine::AudioSource> _asurs;
    engine::Ref<engine::SceneObject> _particle;   // setting: shown while a monster is inside

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

// Whoever enters passes through `_gobjCollider`'s collider; the player gets it back on leaving,
// a monster keeps passing.
class ObjHole : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _gobjCollider;  // setting

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

// The player or a monster inside the volume passes through the ground tagged "Terrain".
class TerrainHole : public engine::Component {
public:
    engine::Ref<engine::Collider> tCollider;  // the ground's collider found at the last entry

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

class AudioManager : public engine::Component {
public:
    engine::AudioMixerRef _audioMixer;  // setting; nothing reads it through here
};

class EnemSaundTest : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> navagent;
    engine::Ref<engine::SceneObject> _point;     // setting
    engine::Ref<AudioManager> _aMixer;
    engine::Ref<ListenSaund> _lsaund;
    int _ssaundListen = 0;
    engine::Vec3 _saundpoint{0, 0, 0};
    bool _testbool = false;      // the bulletin was live this frame
    float _distans = 0;          // m: to the last noise

    void onStart() override;
    void onUpdate() override;
};

void describeEnemyWorld(engine::Registry& r);

}  // namespace game
