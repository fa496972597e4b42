#include "game/enemies/EnemyAI.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {
constexpr float kGrowthLimit = 16;  // m: the light grows the sight range up to one metre past this
}

// ---- the scarecrow ----

void EnemyAIPugalo::TakeDamage() {
    holdStill();
    if (!_Playeractiv && !_distanPlusCaratune) startRoutine("Fonaricplus", Fonaricplus());
    holdUntilDark(2);
    if (!isRoutineRunning("FonarTake")) startRoutine("FonarTake", FonarTake());
}

engine::Routine EnemyAIPugalo::FonarTake() {
    while (_fonaricHelth && !_Playeractiv) {
        turnToPlayer(2);
        co_await engine::nextFrame();
    }
}

engine::Routine EnemyAIPugalo::Fonaricplus() {
    const float before = Raydistans;
    _distanPlusCaratune = true;
    while (_fonaricHelth && !_Playeractiv && Raydistans <= kGrowthLimit) {
        Raydistans += 1;
        co_await engine::seconds(1);
    }
    _distanPlusCaratune = false;
    Raydistans = before;
}

// ---- the white scarecrow ----

void EnemyAIpugaloWight::listen() {
    // It hears all the time, while chasing or lit too; the chase step after it has the last word.
    listenStickily(2, -1, 1, _fitedistans - 0.5f);
}

void EnemyAIpugaloWight::afterListen() {
    if (!takeplayer || ok) return;
    _waypointActive = false;
    setAgentSpeed(0);
    setForward(0);
    turnToPlayer(5);
}

void EnemyAIpugaloWight::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Player")) return;
    takeplayer = true;
    invoke("OtklTakePL", 2);
}

void EnemyAIpugaloWight::OtklTakePL() { takeplayer = false; }

void EnemyAIpugaloWight::Dead() {
    if (alreadyDead()) return;
    takeplayer = false;
    EnemyCore::Dead();
}

}  // namespace game
