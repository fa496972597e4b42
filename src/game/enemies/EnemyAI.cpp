#include "game/enemies/EnemyAI.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/interaction/ListenSaund.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"

namespace game {

namespace {
constexpr float kGrowthLimit = 16;  // m: the light grows the sight range up to one metre past this
}

// ---- the scarecrow ----

void EnemyAIPugalo::TakeDamage() {
    _fonaricHelth = true;
    if (!_Playeractiv) {
        _waypointActive = false;
        setAgentSpeed(0);
        setForward(0);
        if (!_distanPlusCaratune) startRoutine("Fonaricplus", Fonaricplus());
    }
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
    const engine::Vec3 self = transform().position();
    const ListenSaund* bulletin = _lsaund.get();
    if (bulletin && bulletin->_oksaund) {
        _saundpoint = bulletin->_positionSuain;
        if (glm::distance(self, _saundpoint) <= _listenGameObj) {
            _target = _saundpoint;
            _enemylisten = true;
        }
    } else if (const FPSCharControlerPlayer* pc = _fpschar.get();
               pc && hearsSteps(PlayerDistans, pc->_playerRun, pc->_playerWalk, _playerRunSaund, _playerWalkSaund)) {
        _target = playerPosition();
        _enemylisten = true;
    }
    // Nothing here ends the investigation when the sound ends: it goes on to the spot.
    if (_enemylisten && sameFloor(_target.y, self.y, 2)) {
        voice(0, 10);
        setAgentSpeed(_navspeed);
        goTo(_target);
        setForward(agentSpeed() > 1 ? 0.5f : 0.25f);
    }
    if (_enemylisten) {
        if (agentRemaining() <= _fitedistans - 0.5f) _enemylisten = false;
        else if (agentSpeed() < 0.5f && !isInvoking("Distfalse")) invoke("Distfalse", 3);
    }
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
