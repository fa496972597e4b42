#include "game/enemies/WMEnemyAI.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace game {

void WMEnemyAI::onStart() {
    begin(false);
    if (engine::SceneObject* f = _faceLight.get()) f->setActive(false);
}

void WMEnemyAI::onUpdate() {
    const FPSCharControlerPlayer* pc = _fpschar.get();
    _infoplayerDead = pc && FPSCharControlerPlayer::_playerdead;
    if (_infoplayerDead) {
        setAgentSpeed(0);
        setForward(0);
        return;
    }
    // Ghost mode does not hide the player from him; he has no hearing.
    lookAtIntervals(true, false);
    chase();
    patrol();
    noteChase();
    animateLooks();
}

void WMEnemyAI::patrol() {
    if (!_waypointActive || _fonaricHelth || _Playeractiv) return;
    // His ticking goes with him wherever he walks.
    voice(0, 10);
    walkPatrol(agentRemaining(), 1.25f);
}

void WMEnemyAI::Dead() {
    // He does not claim the death for the others: they freeze only on the player's own flag.
    if (alreadyDead()) return;
    strike(false);
    invoke("GameOver", 1.5f);
}

void WMEnemyAI::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Enemy")) return;
    if (engine::NavMeshAgent* n = navagent.get()) n->avoidancePriority = world().random().range(10, 90);
}

void WMEnemyAI::onTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Enemy")) return;
    if (engine::NavMeshAgent* n = navagent.get()) n->avoidancePriority = 50;
}

}  // namespace game
