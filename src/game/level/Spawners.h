// The spawners: each owns spawn points (scene objects whose position and rotation mark where
// something may appear) and a template, and when it first becomes active places instances on
// points drawn at random from the world's seeded source, never two on one point in a run.
//
//   EnemySpoun          enemies, points tagged "WayPoint" in a zone; one draw a frame
//   DetalSpoun          clock details, points tagged "KeySpPoint"; one draw per 0.1 s
//   GhostSpaun          ghost crystals, less those picked up since the last reset
//   LocalSpaunKeySerch  one key with a key number, on a tagged point of a zone
//   LocalSpaunKEY       one key with a key number, on a point listed by the designers
//   LocalSpounEnemy     enemies on listed points, again 2 s after every death
//   ScrimerSpoun        screamers, points tagged "Scrim_Point", all in one call
//
// A spawner acts only while an active object with its zone's name exists. Wanted amounts
// larger than the points are lowered for good. Placed things carry the tags of their
// templates ("Enemy", "KeyNight", "Key Room", "ScrimerO"); the level controller clears them by
// tag and runs the enemy spawners again after every revival.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Registry;
class Random;
}

namespace game {

using PointList = std::vector<engine::Ref<engine::SceneObject>>;

// `parent` and its active descendants (the parent first, then depth first) whose tag is `tag`.
PointList GetChildsWithTag(engine::SceneObject* parent, const std::string& tag);

// Up to `wanted` distinct indices of `points` points, drawn one at a time; `draws` counts
// every draw, lost ones too. Shared by the spawners that place everything in one call.
std::vector<int> drawDistinct(engine::Random& random, int points, int wanted, int* draws = nullptr);

class EnemySpoun : public engine::Component {
public:
    std::string _keyZonName;              // setting: the zone's name
    std::string _tag = "WayPoint";        // setting: tag of the points in the zone
    engine::TemplateRef _EnemyPref;       // setting
    int _amtEnemy = 0;                    // setting: enemies a run places
    std::string _remark;                  // setting: a note for the designers
    PointList _SpounPointEnemy;           // the points (from the zone when left empty)
    bool _HendPoint = false;              // cleared by the level controller before a re-run

    void SpounEnemy();
    void onStart() override;

private:
    engine::Routine SpounEnem();
    std::vector<bool> _sppointacup;
};

// The shape shared by the detail and the ghost-crystal spawners.
class ItemSpawner : public engine::Component {
public:
    std::string _keyZonName;
    std::string _tag = "KeySpPoint";
    engine::TemplateRef _detalePref;
    int _amtDetale = 0;
    std::string _remark;
    PointList _detalSpounPoint;
    bool _spounOk = false;                // without effect

    void SpreadDetale();
    void onStart() override;

protected:
    void startPlacing();
    engine::Routine Soundet();
    std::vector<bool> _sppointacup;
};

class DetalSpoun final : public ItemSpawner {};

class GhostSpaun final : public ItemSpawner {
public:
    void onStart() override;
};

class LocalSpaunKeySerch : public engine::Component {
public:
    std::string _keyZonName;
    std::string _tag = "KeySpPoint";
    engine::TemplateRef GoPrefab;
    int _keyIndex = 0;                    // setting: the key number the placed key carries
    std::string _remark;
    PointList _keySpounPoint;

    void SpounLocal();
    void onStart() override;
};

class LocalSpaunKEY : public engine::Component {
public:
    engine::TemplateRef GoPrefab;
    int _keyIndex = 0;
    PointList SpounPoint;                 // setting: the points

    void onStart() override;
};

class LocalSpounEnemy : public engine::Component {
public:
    int _enemColl = 0;                    // setting: enemies a run places
    engine::TemplateRef _prefEnemy;
    PointList _spEnemyPoint;              // setting: the points
    int tm = 0;                           // placed in the current run
    bool _PPG = false;                    // copy of the pending flag, for inspection

    void EnemySpounNight();
    void onStart() override;
    void onUpdate() override;

private:
    bool _spounready = false;             // a run is pending or not wanted
};

class ScrimerSpoun : public engine::Component {
public:
    std::string _ScemZonName;
    std::string _tag = "Scrim_Point";
    engine::TemplateRef _ScremPref;
    int _amtScrim = 0;
    std::string _remark;
    PointList _SceemSpounPoint;

    void SpreadScrimer();
    void onStart() override;

private:
    engine::Ref<engine::SceneObject> go;  // the zone found
};

void describeSpawners(engine::Registry& r);

}  // namespace game
