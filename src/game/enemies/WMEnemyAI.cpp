#include "game/enemies/WMEnemyAI.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace game {

void WMEnemyAI::onStart() {
    findLinks(false);
    _fonaricHelth = false;
    ok = false;
    _Playeractiv = false;
    _waypointActive = true;
    chooseWaypoint();
    if (engine::NavMeshAgent* n = navagent.get()) n->avoidancePriority = 50;
    if (engine::Camera* c = _enemyCam.get()) c->setEnabled(false);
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
    searchWatch();
    patrol();
    noteChase();
    animateLooks();
}

void WMEnemyAI::searchWatch() {
    const float dt = world().time().deltaTime;
    const engine::Vec3 self = transform().position();
    const float angle = viewAngle(transform().rotation(), self, playerPosition());
    PlayerDistans = glm::distance(self + engine::Vec3(0, 0.2f, 0), playerPosition());
    // Ghost mode does not hide the player from him.
    if (_player && inView(angle, PlayerDistans, AnglV, Raydistans)) {
        _timerRaycast += dt;
        if (_timerRaycast >= std::max(_interval, dt)) {
            _timerRaycast = 0;
            ok = castSight();
            if (ok && withinReach(PlayerDistans)) Dead();
        }
    } else {
        ok = false;
    }
    if (ok) {
        TLtime = 0;
        if (!_Playeractiv) {
            _tagr += dt;
            if (_tagr >= _wateAgr) {
                _fonaricHelth = false;
                _Playeractiv = true;
                _tagr = 0;
            }
        }
    } else {
        if (_Playeractiv) {
            timelost = true;
            lose();
        }
        if (!_Playeractiv) {
            _waypointActive = true;
            timelost = true;
        }
    }
    chase();
}

void WMEnemyAI::patrol() {
    if (!_waypointActive || _fonaricHelth || _Playeractiv) return;
    // His ticking goes with him wherever he walks.
    voice(0, 10);
    const float dt = world().time().deltaTime;
    t += dt;
    const float remaining = agentRemaining();
    if (t > _timerD || remaining <= 1.25f) {
        _ptm += dt;
        if (_ptm > _waitToPoint) {
            chooseWaypoint();
            t = _tReap = _ptm = 0;
        }
    }
    if (agentSpeed() < _navspeed - 1 && remaining > 1.25f) {
        _tReap += dt;
        if (_tReap >= 4) {
            chooseWaypoint();
            t = _tReap = 0;
        }
    } else {
        _tReap = 0;
    }
    setAgentSpeed(_navspeed);
    goTo(waypointPosition());
    setForward(agentSpeed() > 1.5f ? 0.5f : 0.25f);
}

void WMEnemyAI::Dead() {
    if (alreadyDead()) return;
    stopVoice();
    if (FPSCharControlerPlayer* pc = _fpschar.get()) pc->DeadPlayer();
    if (engine::AudioSource* s = _aSourse.get(); s && _killClip) s->PlayOneShot(_killClip, 1);
    setAgentSpeed(0);
    if (engine::NavMeshAgent* n = navagent.get()) n->setEnabled(false);
    setForward(0);
    if (engine::Animator* a = anim.get()) a->SetBool("GetUp", true);
    _Playeractiv = false;
    _waypointActive = false;
    if (engine::Rigidbody* rb = _rigbody.get()) rb->useGravity = false;
    dangerMusic(false);
    chaseNoted_ = false;
    startRoutine("KillView", KillView());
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
