/*
 * Each frame runs one of two modes picked by `_fonaricHelth`: a search that looks, listens,
 * patrols and chases, or a flight to a waypoint. TakeDamage just raises the flag; onUpdate then
 * clears the pursuit state and runs EnemyHide, which lowers the flag once its timer is full. Both
 * modes share `_distansCheng`, a latch that holds the chosen waypoint until it is cleared. Dead
 * switches the agent off and starts the Leap coroutine, which places the body itself.
 */
#include "game/enemies/EnemySmallHiha.h"

#include "engine/core/World.h"
#include "game/Links.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"

namespace game {

namespace {
constexpr float kInvestigationEnd = 2;  // m: an investigation ends this close to its target
constexpr float kLeapSeconds = 1;
}  // namespace

EnemySmallHiha::EnemySmallHiha() {
    Raydistans = 30;
    _timerD = 10;
    AnglV = 100;
    _playerRunSaund = 20;
    _playerWalkSaund = 5;
}

void EnemySmallHiha::onStart() {
    findLinks(true);
    if (engine::SceneObject* p = _player.get()) _camPlayer = links::mainCameraOf(*p);
    _fonaricHelth = false;
    stopRoutines();
    ok = false;
    _waypointActive = true;
    if (engine::SceneObject* l = _faceLight.get()) l->setActive(false);
    if (engine::Rigidbody* rb = _rigbody.get()) rb->isKinematic = true;
    if (engine::Camera* c = _enemyCam.get()) c->setEnabled(false);
    // The first waypoint is waypoint 0; the avoidance priority stays as the template has it.
}

void EnemySmallHiha::onUpdate() {
    if (frozen(AllScore::_playerDied)) return;
    if (!_fonaricHelth) {
        searchSmall();
    } else {
        // Cleared on every frame of flight, not just the first, so a chase flagged between two
        // frames does not run beside it.
        t = 0;
        _Playeractiv = _waypointActive = timelost = ok = false;
        EnemyHide();
    }
    noteChase();
    animateLooks();
}

void EnemySmallHiha::TakeDamage() { _fonaricHelth = true; }

void EnemySmallHiha::RessALL() {
    t = 0;
    _Playeractiv = _waypointActive = timelost = ok = false;
}

void EnemySmallHiha::chooseWaypoint() {
    // Callers may ask every frame; without this latch each request would go to the core again and
    // the destination could keep changing.
    if (_distansCheng) return;
    EnemyCore::chooseWaypoint();
    _distansCheng = true;
}

void EnemySmallHiha::changeWaypoint() {
    _distansCheng = false;
    chooseWaypoint();
}

void EnemySmallHiha::EnemyHide() {
    TM += world().time().deltaTime;
    // At the default 5 s the flight ends here, but the rest of this call still moves the creature
    // as in flight. The search takes over on the next onUpdate.
    if (TM >= timeHide) {
        turnToPlayer(5);
        TM = 0;
        _fonaricHelth = false;
        _distansCheng = false;
    }
    // Both distances are measured further down, after any choice, so these tests see earlier
    // values and the new measurement belongs to the waypoint now in use.
    if (PlayerDistans <= _fitedistans && !_distansCheng) chooseWaypoint();
    const engine::NavMeshAgent* n = navagent.get();
    if (n && Pointdistnce <= n->stoppingDistance) changeWaypoint();
    voice(1, 13, 0.9f);
    Pointdistnce = glm::distance(transform().position(), waypointPosition());
    PlayerDistans = glm::distance(transform().position(), playerPosition());
    setAgentSpeed(_hideSpeed);
    goTo(waypointPosition());
    // With `_hideSpeed` at 4, an agent slower than 2 m/s gets 0 and one at 2 m/s or more gets 1.
    setForward(agentSpeed() < _hideSpeed * 0.5f ? 0.0f : 1.0f);
}

void EnemySmallHiha::searchSmall() {
    // The ghost's power hides the player from it at every difficulty.
    lookAtIntervals(!AllScore::_ghostOK, true);
    listen();
    patrol();
    chase();
}

void EnemySmallHiha::listen() {
    if (_fonaricHelth || _Playeractiv) {
        // patrol returns early while this flag is set, so a stale investigation must not survive a
        // flight or a chase.
        _enemylisten = false;
        return;
    }
    listenStickily(3, 0.6f, 1.5f, kInvestigationEnd);
}

void EnemySmallHiha::patrol() {
    if (!_waypointActive || _enemylisten) return;
    const engine::Vec3 self = transform().position();
    if (sameFloor(_target.y, self.y, 2)) voice(0, 10, 0.6f);
    const engine::NavMeshAgent* n = navagent.get();
    Pointdistnce = glm::distance(self, waypointPosition());
    walkPatrol(Pointdistnce, n ? n->stoppingDistance : 0);
}

void EnemySmallHiha::chase() {
    if (!_Playeractiv || FPSCharControlerPlayer::_playerdead) return;
    if (!_fonaricHelth) voice(2, 25, 0.12f);
    // Releases the waypoint held from before the chase, so the next chooseWaypoint picks a fresh
    // one.
    _distansCheng = false;
    setAgentSpeed(navRunspeed);
    goTo(playerPosition());
    setForward(agentSpeed() != 0 ? 1.0f : 0.0f);
}

void EnemySmallHiha::giveUp() {
    EnemyCore::giveUp();
    _fonaricHelth = false;
}

void EnemySmallHiha::Dead() {
    // The shared flag is tested and set before anything else, so a repeated call cannot notify the
    // player twice or start a second Leap.
    if (AllScore::_playerDied) return;
    AllScore::_playerDied = true;
    _infoplayerDead = true;
    stopVoice();
    noteKill();
    if (FPSCharControlerPlayer* pc = _fpschar.get()) pc->DeadPlayer();
    if (engine::AudioSource* s = _aSourse.get(); s && _killClip) s->PlayOneShot(_killClip, 1);
    setForward(0);
    if (engine::Animator* a = anim.get()) a->SetBool("JumpAtakBl", true);
    _target = {0, 0, 0};
    _Playeractiv = _waypointActive = false;
    if (engine::NavMeshAgent* n = navagent.get()) n->setEnabled(false);
    dangerMusic(false);
    chaseNoted_ = false;
    startRoutine("Leap", Leap());
}

engine::Routine EnemySmallHiha::Leap() {
    float gone = 0;
    while (gone < kLeapSeconds) {
        const engine::Vec3 p = playerPosition();
        const engine::Camera* cam = _camPlayer.get();
        // With no camera and the player at (2, 0, 5), y is 1.6 and the body is put at (2, 0.8,
        // 4.2). The place is worked out anew each frame, so it follows a moving player.
        const float y = cam ? cam->transform().position().y : p.y + 1.6f;
        // It hangs before the player's face, whatever way he looks.
        transform().setPosition({p.x, y - 0.8f, p.z - 0.8f});
        transform().setRotation(engine::quatLookRotation(engine::kForward));
        killViewFrame();
        co_await engine::nextFrame();
        // Added after the resume, so the new frame's duration is counted.
        gone += world().time().deltaTime;
    }
    _deadanimFin = true;
    stopRoutines();
}

}  // namespace game
