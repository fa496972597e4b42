/*
 * Runs a monster's frame from flags that its steps hand to each other. onUpdate() leaves at once
 * while frozen() holds; otherwise search() looks, listens, patrols and chases in that order, and
 * animateLooks() dresses the result. Sight gathers into _Playeractiv, sound into _enemylisten and
 * the flashlight into _fonaricHelth, and patrol() walks only when none of the three is set.
 * begin() has to run first, since the steps work on the links it finds. A kill passes from Dead()
 * to strike(), and from then on the KillView() routine drives the monster's camera.
 */
#include "game/enemies/EnemyCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/Links.h"
#include "game/enemies/EnemWaypoint.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemySmallHiha.h"
#include "game/enemies/WMEnemyAI.h"
#include "game/interaction/ListenSaund.h"
#include "game/menu/ALLAudio.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"
#include "game/ui/DeathRecap.h"

namespace game {

namespace {
constexpr float kEyeRaise = 0.2f;      // m: distances are measured from this far above the feet
constexpr float kArrived = 1.25f;      // m: a waypoint this close is reached
constexpr float kStuckSeconds = 4;     // s: slower than it should be this long: another waypoint
constexpr float kHeadTurn = 75;        // degrees: the head turns no farther than this
}  // namespace

// ---- pure tests ----

float EnemyCore::viewAngle(const engine::Quat& rotation, const engine::Vec3& from, const engine::Vec3& at) {
    // Two points that coincide give 0 degrees, so they count as straight ahead and nothing of zero
    // length is normalized.
    const engine::Vec3 d = at - from;
    if (glm::dot(d, d) < 1e-10f) return 0;
    const engine::Quat look = engine::quatLookRotation(glm::normalize(d));
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
    // keeps rounding from pushing acos out of its domain. A dot product of 0.7071 gives 2 x 45 =
    // 90 degrees.
    const float c = std::min(1.0f, std::fabs(glm::dot(glm::normalize(rotation), look)));
    return glm::degrees(2.0f * std::acos(c));
}

bool EnemyCore::inView(float angle, float distance, float halfAngle, float rayLength) {
    // With a half-angle of 80 and a ray of 20 m, a player at 79 degrees and 20.5 m passes, while
    // one at exactly 21 m does not.
    return angle < halfAngle && distance < rayLength + 1;
}

bool EnemyCore::hearsSteps(float distance, bool run, bool walk, float runRadius, float walkRadius) {
    return (distance <= runRadius && run) || (distance <= walkRadius && walk);
}

bool EnemyCore::sameFloor(float targetY, float ownY, float band) {
    // With a band of 2 m, a target 1.9 m above or below passes and one exactly 2 m away does not.
    const float dy = targetY - ownY;
    return -band < dy && dy < band;
}

// ---- links ----

void EnemyCore::takeWaypoints() {
    if (EnemWaypoint* w = getComponent<EnemWaypoint>()) _WayPoint = w->_enemySpountPoint;
}

void EnemyCore::findLinks(bool withBulletin) {
    engine::World& w = world();
    _rigbody = getComponent<engine::Rigidbody>();
    takeWaypoints();
    navagent = getComponent<engine::NavMeshAgent>();
    _aSourse = getComponent<engine::AudioSource>();
    engine::Animator* a = getComponent<engine::Animator>();
    anim = a ? a : object().getComponentInChildren<engine::Animator>(true);
    // Without the bulletin neither _lsaund nor _galvnemu is looked up here. While they are empty,
    // hear() goes by footsteps alone and frozen() ignores the pause.
    if (withBulletin) _lsaund = links::objectOfType<ListenSaund>(*this, "ListenSaund");
    t = 0;
    if (engine::SceneObject* cam = links::mainCamera(w)) animplayer = cam->getComponent<engine::Animator>();
    _player = links::player(w);
    if (engine::SceneObject* p = _player.get()) _fpschar = p->getComponent<FPSCharControlerPlayer>();
    if (withBulletin) _galvnemu = links::menu(*this);
    if (engine::SceneObject* m = links::findPath(w, "MUSIK_LEVEL")) music_ = m->getComponentInChildren<ALLAudio>(true);
    // Starts the stride count from the present place; otherwise the first frame would measure a
    // step from the origin.
    lastPos_ = transform().position();
}

void EnemyCore::onStart() {
    begin(true);
    _levdifficul = AllScore::DifficultLevel;
    // In Ghost mode the player stays invisible to the monster for the whole level.
    _deficalGhost = _levdifficul == 0;
}

void EnemyCore::begin(bool withBulletin) {
    // The links come first: chooseWaypoint() draws from the list that takeWaypoints() fills, and
    // the agent must be known before its priority is set.
    findLinks(withBulletin);
    _fonaricHelth = false;
    ok = false;
    _Playeractiv = false;
    _waypointActive = true;
    chooseWaypoint();
    if (engine::NavMeshAgent* n = navagent.get()) n->avoidancePriority = 50;
    if (engine::Camera* c = _enemyCam.get()) c->setEnabled(false);
}

// ---- the frame ----

bool EnemyCore::frozen(bool dead) {
    // Kept as a field because the white scarecrow's alreadyDead() reads it instead of the global
    // flag.
    _infoplayerDead = dead;
    const MenuGlav* menu = _galvnemu.get();
    if (!_infoplayerDead && !(menu && menu->m_isPause)) return false;
    setAgentSpeed(0);
    setForward(0);
    return true;
}

void EnemyCore::onUpdate() {
    if (frozen(AllScore::_playerDied)) return;
    search();
    // Read after search(), so a change of the ghost state reaches look() on the next frame.
    // Difficulty 0 skips this and keeps the value set in onStart().
    if (_levdifficul != 0) _deficalGhost = AllScore::_ghostOK;
    animateLooks();
}

void EnemyCore::search() {
    // The order matters. look() refreshes PlayerDistans, which hear() uses, and settles
    // _Playeractiv, which the later steps test. chase() follows listen() and patrol() so that its
    // speed and destination win, and noteChase() sees the outcome of the frame.
    look();
    listen();
    afterListen();
    patrol();
    chase();
    noteChase();
}

void EnemyCore::look() {
    const engine::Vec3 self = transform().position();
    const engine::Vec3 player = playerPosition();
    const float angle = viewAngle(transform().rotation(), self, player);
    PlayerDistans = glm::distance(self + engine::Vec3(0, kEyeRaise, 0), player);
    // The cheap cone and range test comes before the ray casts, so a player outside the view costs
    // no physics query.
    if (_player && inView(angle, PlayerDistans, AnglV, Raydistans) && !_deficalGhost) {
        if (castSight()) {
            ok = true;
            TLtime = 0;
            // Sight and reach are enough: no completed notice is needed for the kill.
            if (withinReach(PlayerDistans)) Dead();
            if (!_Playeractiv) gatherNotice(world().time().deltaTime);
            return;
        }
        ok = false;  // behind cover the gathered sight time is kept
    } else {
        ok = false;
        // Leaving the cone or range forfeits the gathered notice: after 0.4 s of the needed 0.6 s,
        // the count starts again from 0.
        _tagr = 0;
    }
    if (_Playeractiv) {
        // Must be set before lose(), which only counts lost time while timelost is true and the
        // patrol is off.
        timelost = true;
        lose();
    }
    // Also reached in the frame in which lose() gave up, so the patrol can resume at once. During
    // a flashlight hold this sets _waypointActive too, and patrol() is then stopped by
    // _fonaricHelth alone.
    if (!ok && !_Playeractiv) {
        _waypointActive = true;
        timelost = true;
    }
}

bool EnemyCore::castSight() {
    engine::PhysicsWorld* p = engine::physics(world());
    const engine::SceneObject* eyes = _headpoint.get();
    // Without a physics world or eyes nothing is ever seen, so such a monster can only hear.
    if (!p || !eyes) return false;
    const engine::Vec3 from = eyes->transform().position();
    const engine::Vec3 body = playerBody();
    bool seen = false;
    // Two heights let a half-covered player be seen. With the fallback body centre of 0.9 m and
    // the default offsets, the rays aim 1.3 m and 0.4 m above the player's feet.
    for (auto [aim, hit] : {std::pair{body + engine::Vec3(0, vectUp, 0), &hitgolova}, std::pair{body + engine::Vec3(0, vectDown, 0), &hitsNogi}}) {
        *hit = {};
        const engine::Vec3 dir = aim - from;
        if (glm::dot(dir, dir) < 1e-8f) continue;
        if (!p->raycast(from, glm::normalize(dir), *hit, Raydistans, _mask, engine::QueryTriggers::Ignore)) continue;
        // Only what the ray actually hit counts, so a wall on a layer of _mask that stands in
        // front hides the player. The loop goes on after a success, which keeps both hit fields
        // current.
        if (const engine::SceneObject* o = hit->object.get(); o && o->compareTag("Player")) seen = true;
    }
    return seen;
}

EnemyCore::Heard EnemyCore::hear() {
    const ListenSaund* bulletin = _lsaund.get();
    if (bulletin && bulletin->_oksaund) {
        _saundpoint = bulletin->_positionSuain;
        // A posted noise that is too far away still ends the method here, so footsteps are not
        // tested while it is on the bulletin.
        if (glm::distance(transform().position(), _saundpoint) > _listenGameObj) return Heard::FarNoise;
        _target = _saundpoint;
        _enemylisten = true;
        _drawnBy = 3;
        return Heard::Noise;
    }
    const FPSCharControlerPlayer* pc = _fpschar.get();
    if (!pc || !hearsSteps(PlayerDistans, pc->_playerRun, pc->_playerWalk, _playerRunSaund, _playerWalkSaund)) return Heard::Nothing;
    _target = playerPosition();
    _enemylisten = true;
    // Running wins when both flags are set. The numbers go to the death recap through noteKill().
    _drawnBy = pc->_playerRun ? 2 : 1;
    return Heard::Steps;
}

void EnemyCore::investigate(bool go, float band, float volume, float forwardAbove, float endDistance) {
    if (go && !AllScore::_playerDied && sameFloor(_target.y, transform().position().y, band)) {
        voice(0, 10, volume);
        setAgentSpeed(_navspeed);
        goTo(_target);
        setForward(agentSpeed() > forwardAbove ? 0.5f : 0.25f);
    }
    // Stands outside the walking branch so that an investigation can also end when its target lies
    // on another floor.
    if (_enemylisten) {
        // A monster without an agent reports 0 m remaining, which counts as arrived for any end
        // distance of 0 or more.
        if (agentRemaining() <= endDistance) _enemylisten = false;
        else if (agentSpeed() < 0.5f && !isInvoking("Distfalse")) invoke("Distfalse", 3);
    }
}

void EnemyCore::listen() {
    if (_fonaricHelth || _Playeractiv) {
        _enemylisten = false;
        return;
    }
    bool go = true;
    switch (hear()) {
        case Heard::FarNoise: go = _enemylisten; break;  // on to the noise heard before, if any
        // Silence drops the investigation in the same frame, unlike in listenStickily(), where it
        // goes on.
        case Heard::Nothing: go = _enemylisten = false; break;
        default: break;
    }
    investigate(go, 2, -1, 1, _fitedistans);
}

void EnemyCore::patrol() {
    if (!_waypointActive || _fonaricHelth || _Playeractiv || _enemylisten) return;
    if (sameFloor(_target.y, transform().position().y, 2)) voice(0, 10);
    walkPatrol(agentRemaining(), kArrived);
}

void EnemyCore::walkPatrol(float remaining, float arrived) {
    const float dt = world().time().deltaTime;
    t += dt;
    // Arrival and the time limit share the same wait: with the defaults, a walk that passes 180 s
    // goes on for about 2 s more before another waypoint is chosen.
    if (t > _timerD || remaining <= arrived) {
        _ptm += dt;
        if (_ptm > _waitToPoint) {
            nextWaypoint();
            t = _tReap = _ptm = 0;
        }
    }
    // At the default 2.5 m/s, less than 1.5 m/s counts as stuck. The distance test leaves out a
    // monster that is merely waiting at its waypoint, and one frame at normal speed clears the
    // count.
    if (agentSpeed() < _navspeed - 1 && remaining > arrived) {
        _tReap += dt;
        if (_tReap >= kStuckSeconds) {
            nextWaypoint();
            t = _tReap = 0;
        }
    } else {
        _tReap = 0;
    }
    setAgentSpeed(_navspeed);
    // Sent after the choices above, so a new waypoint becomes the destination in the same frame.
    goTo(waypointPosition());
    setForward(agentSpeed() > 1.5f ? 0.5f : 0.25f);
}

void EnemyCore::lookAtIntervals(bool visible, bool holdWhileNoticing) {
    const float dt = world().time().deltaTime;
    const engine::Vec3 self = transform().position();
    const float angle = viewAngle(transform().rotation(), self, playerPosition());
    PlayerDistans = glm::distance(self + engine::Vec3(0, kEyeRaise, 0), playerPosition());
    // The ghost state is not tested here; a caller has to express it through `visible`.
    if (_player && inView(angle, PlayerDistans, AnglV, Raydistans) && visible) {
        _timerRaycast += dt;
        // Between two casts the last result stands: a player who stepped behind cover is still seen.
        if (_timerRaycast >= std::max(_interval, dt)) {
            // Starting again from 0 keeps casts at least _interval apart: with frames of 0.15 s
            // and an interval of 0.4 s, every third frame casts, at 0.45 s.
            _timerRaycast = 0;
            ok = castSight();
            if (ok && withinReach(PlayerDistans)) Dead();
        }
    } else {
        ok = false;  // the gathered notice time is kept
    }
    if (ok) {
        TLtime = 0;
        if (!_Playeractiv) {
            if (holdWhileNoticing) _waypointActive = false;
            gatherNotice(dt);
        }
        return;
    }
    if (_Playeractiv) {
        timelost = true;
        lose();
    }
    if (!_Playeractiv) {
        _waypointActive = true;
        timelost = true;
    }
}

void EnemyCore::listenStickily(float band, float volume, float forwardAbove, float endDistance) {
    // Nothing here ends the investigation when the sound ends: it goes on to the spot.
    hear();
    investigate(_enemylisten, band, volume, forwardAbove, endDistance);
}

void EnemyCore::chase() {
    if (!_Playeractiv) return;
    // A flashlight hit sets the hold even during a chase; clearing it here is what keeps the light
    // from stopping a chaser.
    _fonaricHelth = false;
    voice(1, 25);
    // Besides stopping the patrol, this is the sign by which lose() knows that a chase is under
    // way.
    _waypointActive = false;
    turnToPlayer(5);
    setAgentSpeed(navRunspeed);
    goTo(playerPosition());
    setForward(agentSpeed() != 0 ? 1.0f : 0.0f);
}

void EnemyCore::lose() {
    if (!(timelost && !_waypointActive)) {
        TLtime = 0;
        return;
    }
    // While it has lost sight it keeps running to where the player truly is.
    if (TLtime < _timerlost) chase();
    // With the default limit of 4 s and frames of 0.5 s, the eighth frame without sight gives up.
    // A sighting in between sets TLtime back to 0.
    TLtime += world().time().deltaTime;
    if (TLtime >= _timerlost) giveUp();
}

void EnemyCore::giveUp() {
    _Playeractiv = false;
    stopVoice();
    _waypointActive = true;
    timelost = false;
    // The waypoint index is untouched, so the monster returns to the waypoint it left, with the
    // full walking time again.
    t = 0;
    TLtime = 0;
}

void EnemyCore::chooseWaypoint() {
    // The 0 for an empty list is no valid index; waypointPosition() checks the bounds and answers
    // with the monster's own place.
    wayPointIndex = _WayPoint.empty() ? 0 : world().random().range(0, int(_WayPoint.size()));
}

// ---- the flashlight and the delayed calls ----

void EnemyCore::holdStill() {
    _fonaricHelth = true;
    if (_Playeractiv) return;
    _waypointActive = false;
    setAgentSpeed(0);
    setForward(0);
}

void EnemyCore::TakeDamage() {
    holdStill();
    if (!_Playeractiv) turnToPlayer(5);
    holdUntilDark(_waitToPoint);
}

void EnemyCore::holdUntilDark(float seconds) {
    // The hold ends that long after the last hit: a sweeping beam that touches the monster only
    // every few frames holds it without a gap.
    cancelInvoke("FlFonar");
    invoke("FlFonar", seconds);
}

void EnemyCore::FlFonar() { _fonaricHelth = false; }

void EnemyCore::Distfalse() {
    // Tested again because 3 s have passed since the call was set up: a monster that has started
    // moving meanwhile goes on investigating.
    if (agentSpeed() < 0.5f) _enemylisten = false;
}

void EnemyCore::Appear(float x, float z, float yaw) {
    const engine::Vec3 at{x, transform().position().y, z};
    engine::NavMeshAgent* n = navagent.get();
    // Falls back to a plain move when there is no agent or it refuses the warp. The height stays
    // the one the monster already had.
    if (!n || !n->warp(at)) transform().setPosition(at);
    transform().setRotation(engine::quatFromEuler({0, yaw, 0}));
    lastPos_ = transform().position();
}

void EnemyCore::GameOver() {
    if (engine::Animator* a = animplayer.get()) a->SetBool("Camfield", false);
    if (engine::Animator* a = anim.get()) a->SetBool("GetUp", false);
    stopRoutines();
}

// ---- the kill ----

bool EnemyCore::alreadyDead() const { return AllScore::_playerDied; }

void EnemyCore::Dead() {
    if (alreadyDead()) return;
    // Set before strike(), so a later call that finds the player dead returns early and the kill
    // is staged once.
    AllScore::_playerDied = true;
    _infoplayerDead = true;
    strike(true);
}

void EnemyCore::noteKill() {
    DeathCause why;
    why.kind = DeathCause::Kind::Monster;
    why.who = dynamic_cast<WMEnemyAI*>(this)                                                   ? DeathCause::Who::Watchmaker
              : dynamic_cast<EnemySmallHiha*>(this)                                            ? DeathCause::Who::Creature
              : (dynamic_cast<EnemyAIPugalo*>(this) || dynamic_cast<EnemyAIpugaloWight*>(this)) ? DeathCause::Who::Scarecrow
                                                                                               : DeathCause::Who::Monster;
    why.seenFrom = _seenFrom;
    // A plain cast of the number, so the codes written by hear() must keep matching the values of
    // DeathCause::Drawn.
    why.drawn = DeathCause::Drawn(_drawnBy);
    DeathRecap::note(why);
}

void EnemyCore::strike(bool kinematic) {
    noteKill();
    if (FPSCharControlerPlayer* pc = _fpschar.get()) pc->DeadPlayer();
    if (engine::Rigidbody* rb = _rigbody.get(); rb && kinematic) rb->isKinematic = true;
    // The voice stops before the sting starts on the same source; in the other order the stop
    // could cut the sting off.
    stopVoice();
    if (engine::AudioSource* s = _aSourse.get(); s && _killClip) s->PlayOneShot(_killClip, 1);
    setAgentSpeed(0);
    // A disabled agent also makes goTo() ignore any later destination.
    if (engine::NavMeshAgent* n = navagent.get()) n->setEnabled(false);
    setForward(0);
    if (engine::Animator* a = anim.get()) a->SetBool("GetUp", true);
    _Playeractiv = false;
    _waypointActive = false;
    if (engine::Rigidbody* rb = _rigbody.get()) rb->useGravity = false;
    dangerMusic(false);
    chaseNoted_ = false;
    startRoutine("KillView", KillView());
}

engine::Routine EnemyCore::KillView() {
    // Needs its own routine because onUpdate() returns at the freeze test once the player is dead.
    // The loop has no end of its own; GameOver() stops it.
    for (;;) {
        killViewFrame();
        co_await engine::nextFrame();
    }
}

void EnemyCore::killViewFrame() {
    if (engine::Camera* c = _enemyCam.get()) {
        c->setEnabled(true);
        // Covers a share of the remaining gap each frame, so the zoom slows as it nears its goal:
        // from 60 toward 35 degrees at 0.02 s and rate 2, the first step is 4% of 25, giving 59.
        c->fieldOfView = engine::lerp(c->fieldOfView, _fildOfview, world().time().deltaTime * fildtime);
    }
    if (engine::SceneObject* f = _faceLight.get()) f->setActive(true);
}

// ---- small steps ----

void EnemyCore::turnToPlayer(float factor) {
    const engine::SceneObject* p = _player.get();
    if (!p) return;
    engine::Vec3 d = p->transform().position() - transform().position();
    if (glm::dot(d, d) < 1e-8f) return;
    const engine::Quat look = engine::quatLookRotation(glm::normalize(d));
    // With factor 5 and a frame of 0.02 s it turns a tenth of what is left, so 90 degrees become
    // 81. The clamp keeps a long frame from overshooting. The direction keeps its height, so the
    // body tilts toward a player above or below.
    transform().setRotation(glm::slerp(transform().rotation(), look, std::clamp(factor * world().time().deltaTime, 0.0f, 1.0f)));
}

void EnemyCore::voice(int clip, float maxDistance, float volume) {
    engine::AudioSource* s = _aSourse.get();
    // A kind with too few clips simply keeps silent for the missing one.
    if (!s || clip < 0 || size_t(clip) >= _aClips.size()) return;
    if (s->clip.name != _aClips[size_t(clip)].name && s->isPlaying()) {
        // The chase voice cuts the patrol voice off at once: the change is what a player hears.
        if (clip != 0) s->Stop();
    }
    s->clip = _aClips[size_t(clip)];
    s->maxDistance = maxDistance;
    if (volume >= 0) s->volume = volume;
    // Callers ask for their voice every frame; a clip already playing is left to run instead of
    // being restarted.
    if (!s->isPlaying()) s->Play();
}

void EnemyCore::stopVoice() {
    if (engine::AudioSource* s = _aSourse.get(); s && s->isPlaying()) s->Stop();
}

void EnemyCore::setForward(float v) {
    if (engine::Animator* a = anim.get()) a->SetFloat("Forward", v);
}

void EnemyCore::setAgentSpeed(float v) {
    if (engine::NavMeshAgent* n = navagent.get()) n->speed = v;
}

void EnemyCore::goTo(const engine::Vec3& p) {
    if (engine::NavMeshAgent* n = navagent.get(); n && n->enabled()) n->setDestination(p);
}

float EnemyCore::agentSpeed() const {
    const engine::NavMeshAgent* n = navagent.get();
    // This is the real velocity, not the limit given to setAgentSpeed(); the stuck and standstill
    // tests depend on that difference.
    return n ? glm::length(n->velocity()) : 0;
}

float EnemyCore::agentRemaining() const {
    const engine::NavMeshAgent* n = navagent.get();
    return n ? n->remainingDistance() : 0;
}

engine::Vec3 EnemyCore::playerPosition() const {
    const engine::SceneObject* p = _player.get();
    // Far below the level, so a missing player is out of range for both hearing and sight.
    return p ? p->transform().position() : engine::Vec3(0, -1000, 0);
}

engine::Vec3 EnemyCore::playerBody() const {
    const engine::SceneObject* p = _player.get();
    if (!p) return playerPosition();
    const auto* cc = p->getComponent<engine::CharacterController>();
    return p->transform().position() + (cc ? cc->center : engine::Vec3(0, 0.9f, 0));
}

engine::Vec3 EnemyCore::waypointPosition() const {
    if (wayPointIndex < 0 || size_t(wayPointIndex) >= _WayPoint.size()) return transform().position();
    const engine::SceneObject* w = _WayPoint[size_t(wayPointIndex)].get();
    return w ? w->transform().position() : transform().position();
}

// ---- the looks ----

void EnemyCore::animateLooks() {
    const engine::Vec3 pos = transform().position();
    // Height is left out, so only ground covered horizontally adds to the stride.
    const float moved = glm::distance(engine::Vec3(pos.x, 0, pos.z), engine::Vec3(lastPos_.x, 0, lastPos_.z));
    lastPos_ = pos;
    if (moved < 1.0f) stepGone_ += moved;  // a warp is no stride
    // At a patrol speed of 2.5 m/s, a stride of 0.9 m gives a step about every 0.36 s.
    if (stepGone_ >= _stepLength && !_stepClips.empty()) {
        stepGone_ = 0;
        const size_t i = size_t(world().random().range(0, int(_stepClips.size())));
        if (engine::AudioSource* s = _aSourse.get()) s->PlayOneShot(_stepClips[i], 0.7f);
    }
    engine::SceneObject* head = _head.get();
    if (!head) return;
    // The head turns toward what the monster attends to: the player it sees, chases or is lit
    // by, or the noise it investigates; otherwise it looks ahead.
    float yaw = 0;
    bool attend = false;
    engine::Vec3 at{0, 0, 0};
    if (_Playeractiv || ok || _fonaricHelth) {
        at = playerPosition();
        attend = bool(_player);
    } else if (_enemylisten) {
        at = _target;
        attend = true;
    }
    if (attend) {
        const engine::Vec3 local = transform().inverseTransformDirection(at - pos);
        // Straight ahead is 0 and local (1, 0, 1) is 45 degrees; (1, 0, 0) gives 90 and is held at
        // 75. A target directly above or below has no heading, so the head looks ahead.
        if (local.x * local.x + local.z * local.z > 1e-6f) yaw = std::clamp(glm::degrees(std::atan2(local.x, local.z)), -kHeadTurn, kHeadTurn);
    }
    const float now = head->transform().localEulerAngles().y;
    // deltaAngle takes the short way round: from 350 to 10 degrees is +20, and a frame of 0.05 s
    // covers 30% of it, giving 356.
    const float next = now + engine::deltaAngle(now, yaw) * std::clamp(6 * world().time().deltaTime, 0.0f, 1.0f);
    head->transform().setLocalEulerAngles({0, next, 0});
}

void EnemyCore::noteChase() {
    if (_Playeractiv) {
        chaseNoted_ = true;
        dangerMusic(true);
    } else if (chaseNoted_) {
        chaseNoted_ = false;
        bool anyone = false;
        // The music belongs to the whole scene, so only the last chaser ends it. If two give up in
        // one frame, the first still finds the other's mark and leaves the music on, and the
        // second then turns it off.
        for (EnemyCore* e : world().findObjectsOfType<EnemyCore>())
            if (e != this && e->chaseNoted_) anyone = true;
        if (!anyone) dangerMusic(false);
    }
}

void EnemyCore::dangerMusic(bool on) {
    // The cast relies on findLinks() storing nothing but an ALLAudio in music_.
    auto* a = static_cast<ALLAudio*>(music_.get());
    if (!a) return;
    // Only a repeated "off" is dropped; a repeated "on" reaches DengClip() in every frame of a
    // chase.
    if (a->audioDangeros == on && !on) return;
    a->audioDangeros = on;
    a->DengClip();
}

void EnemyCore::onDestroy() {
    // A chaser removed with the others at a death leaves no danger music behind it.
    if (chaseNoted_) dangerMusic(false);
}

}  // namespace game
