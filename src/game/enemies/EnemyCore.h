// EnemyCore: what every monster kind shares. It holds the basic monster's fields (each kind
// registers the ones it has, under its own names) and the basic monster's whole round of a
// frame: look (view cone and two sight rays), listen (the player's steps and the noise
// bulletin), patrol between waypoints, chase, losing the player, the flashlight hold and the
// kill with its kill view. The kinds override the few steps in which they differ.
//
// A monster is a scene object tagged "Enemy" with a NavMeshAgent, a kinematic Rigidbody, an
// AudioSource, an Animator (own or in its children: float "Forward", bool "GetUp"), an
// EnemWaypoint and one monster component. Links to the player, the main camera, the menu and
// the bulletin are found when it first becomes active.
//
// Beside the game's own fields, the looks: steps while it walks (`_stepClips`), a head
// (`_head`, optional) that turns toward what the monster attends to, and the kill sting.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/gfx/Camera.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/enemHealth.h"

namespace game {

class FPSCharControlerPlayer;
class ListenSaund;
class MenuGlav;

class EnemyCore : public enemHealth {
public:
    engine::Ref<engine::NavMeshAgent> navagent;
    engine::LayerMask _mask;                     // setting: layers the sight rays hit
    engine::Ref<engine::AudioSource> _aSourse;
    std::vector<engine::ClipRef> _aClips;        // setting: 0 patrol voice, 1 chase voice (kinds add more)
    std::vector<engine::Ref<engine::SceneObject>> _WayPoint;  // from EnemWaypoint
    engine::Ref<engine::Animator> anim;          // "Forward", "GetUp"
    engine::Ref<engine::Animator> animplayer;    // the main camera's: "Camfield"
    engine::Ref<engine::SceneObject> _player;
    float Raydistans = 20;       // m: sight ray length; the view range is one metre more
    float _timerD = 180;         // s: longest walk toward one waypoint
    float _tReap = 5;            // s: stuck timer
    int wayPointIndex = 0;
    float PlayerDistans = 0;     // m: to the player, refreshed every frame
    float _fitedistans = 0;      // setting, m: reach of the kill; an investigation ends this close
    float t = 0;                 // s: walking toward the current waypoint
    float AnglV = 80;            // degrees: half-angle of the view cone
    float _wateAgr = 0.6f;       // s: sight needed before the chase
    float _tagr = 0;             // s: sight gathered toward _wateAgr
    bool _Playeractiv = false;   // chasing
    bool _waypointActive = true; // patrolling allowed
    bool timelost = false;       // the chase has lost sight of the player
    bool ok = false;             // the player was seen this frame
    float _timerlost = 4;        // s: a chase goes on this long without sight
    float TLtime = 0;            // s: without sight during a chase
    float _navspeed = 2.5f;      // m/s: patrol and investigation
    float navRunspeed = 5.5f;    // m/s: chase
    float _waitToPoint = 2;      // s: wait at a waypoint; also how long the light holds
    engine::Ref<engine::SceneObject> _headpoint;  // setting: the eyes
    engine::Ref<engine::Camera> _enemyCam;        // setting: kill view, off until the kill
    bool _fonaricHelth = false;  // held by the flashlight (fleeing, for the small creature)
    float vectUp = 0.4f;         // m: upper ray aim above the player's body centre
    float vectDown = -0.5f;      // m: lower ray aim (below the centre)
    float _fildOfview = 35;      // degrees: the kill view zooms to this
    float fildtime = 2;          // zoom rate of the kill view
    engine::RaycastHit hitgolova;  // upper ray's hit
    engine::RaycastHit hitsNogi;   // lower ray's hit
    engine::Ref<FPSCharControlerPlayer> _fpschar;
    float _ptm = 0;              // s: waited at the reached waypoint
    bool _infoplayerDead = false;
    engine::Ref<engine::Rigidbody> _rigbody;
    engine::Ref<ListenSaund> _lsaund;
    engine::Vec3 _saundpoint{0, 0, 0};
    float _playerRunSaund = 15;  // m: a running player is heard this far
    float _playerWalkSaund = 4;  // m: a walking player is heard this far
    float _listenGameObj = 4;    // m: a posted noise is heard this far
    engine::Vec3 _target{0, 0, 0};  // where an investigation leads
    bool _enemylisten = false;   // investigating
    int _levdifficul = 0;        // difficulty when it started
    engine::Ref<MenuGlav> _galvnemu;
    bool _deficalGhost = false;  // the player is invisible to it
    float _interval = 0.4f;      // s between two sight casts (the kinds that look at intervals)
    float _timerRaycast = 0;     // s since the last cast

    // The looks.
    std::vector<engine::ClipRef> _stepClips;     // setting: steps, one at random per stride
    float _stepLength = 0.9f;                    // setting, m: stride between two steps
    engine::ClipRef _killClip;                   // setting: the sting at the kill
    engine::Ref<engine::SceneObject> _head;      // setting: turns toward what it attends to
    engine::Ref<engine::SceneObject> _faceLight; // setting: lit in the kill view (face or leap light)

    // The flashlight's reaction of the basic monster: hold still and turn to the player.
    void TakeDamage() override;
    // Kill view and kill animation off, its routines stopped.
    void GameOver();
    // Ends an investigation when the agent stands still.
    void Distfalse();
    // The flashlight's hold ends.
    void FlFonar();
    // Puts the monster at (x, z) on the navigation mesh, facing `yaw` degrees: a scripted
    // appearance (scene events, scenarios).
    void Appear(float x, float z, float yaw);

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    // ---- shared steps, also for tests and the other kinds ----
    // The angle between the monster's rotation and one that looks at `at` (degrees, full 3D).
    static float viewAngle(const engine::Quat& rotation, const engine::Vec3& from, const engine::Vec3& at);
    // Inside the view cone and range (both bounds exclusive).
    static bool inView(float angle, float distance, float halfAngle, float rayLength);
    // A moving player is heard: running within the running radius or walking within the walking one.
    static bool hearsSteps(float distance, bool run, bool walk, float runRadius, float walkRadius);
    // A target on this floor: strictly within `band` metres of the monster's height.
    static bool sameFloor(float targetY, float ownY, float band);

protected:
    // The basic monster's round of a frame after the freeze test.
    void search();
    // Look: the cone and the rays; true when the player was seen this frame.
    void look();
    // Casts both sight rays; true when one of them ends on the player.
    bool castSight();
    virtual void listen();
    enum class Heard { Nothing, Noise, FarNoise, Steps };
    // Reads the bulletin, else the player's steps; a near noise or the steps become the target.
    Heard hear();
    // Walks to the target when `go` and it is on this floor; ends the investigation on arrival.
    void investigate(bool go, float band, float volume, float forwardAbove, float endDistance);
    // The frozen frame while the player is dead (`dead`) or the game paused; true when frozen.
    bool frozen(bool dead);
    // The kill's shared steps: the player's death, the kill animation and the kill view.
    void strike(bool kinematic);
    // What drew it last (for the death recap): 0 nothing, 1 his footsteps, 2 his running, 3 a
    // noise; and how far off he stood when its chase began (-1: no chase yet).
    int _drawnBy = 0;
    float _seenFrom = -1;
    void chaseBegins() { _seenFrom = PlayerDistans; }
    // Time seen adds up; once it reaches _wateAgr the chase begins.
    void gatherNotice(float dt) {
        _tagr += dt;
        if (_tagr < _wateAgr) return;
        _fonaricHelth = false;
        _Playeractiv = true;
        _tagr = 0;
        chaseBegins();
    }
    // Tells the death recap who kills and why, just before the kill.
    void noteKill();
    virtual void afterListen() {}
    virtual bool withinReach(float d) const { return d < _fitedistans; }
    virtual bool alreadyDead() const;
    virtual void patrol();
    // Patrol steps after the gates and the voice: the walk to the current waypoint, the wait
    // there, the stuck test. `remaining` is how far the waypoint is, `arrived` when it counts
    // as reached.
    void walkPatrol(float remaining, float arrived);
    virtual void nextWaypoint() { chooseWaypoint(); }
    // Look every `_interval` seconds (the small creature, the Watchmaker): between two casts the
    // last result stands. `visible` is false while the player cannot be seen at all.
    // `holdWhileNoticing` stops the patrol while the notice time gathers.
    void lookAtIntervals(bool visible, bool holdWhileNoticing);
    // Investigating that goes on after the sound has ended (the white scarecrow, the small
    // creature): a noise within reach or the player's steps set the target, then it walks there
    // within `band` metres of height; the investigation ends `endDistance` from the target or
    // when it stands still 3 s.
    void listenStickily(float band, float volume, float forwardAbove, float endDistance);
    // The flashlight's hold: it stands where it is unless it chases.
    void holdStill();
    virtual void chase();
    void lose();
    virtual void chooseWaypoint();
    virtual void giveUp();
    // The kill of the basic monster and the scarecrows.
    virtual void Dead();
    // FlFonar runs `seconds` after the latest flashlight hit.
    void holdUntilDark(float seconds);
    void turnToPlayer(float factor);
    void voice(int clip, float maxDistance, float volume = -1);
    void stopVoice();
    void setForward(float v);
    void setAgentSpeed(float v);
    void goTo(const engine::Vec3& p);
    float agentSpeed() const;
    float agentRemaining() const;
    engine::Vec3 playerPosition() const;
    // Where the sight rays aim: the player's body centre.
    engine::Vec3 playerBody() const;
    engine::Vec3 waypointPosition() const;
    // The start shared by the basic monster, the scarecrows and the Watchmaker: links, flags,
    // a first waypoint, the kill view off.
    void begin(bool withBulletin);
    // Finds the player, the camera, the menu, the bulletin and its own parts.
    void findLinks(bool withBulletin);
    engine::Routine KillView();
    // Kill view: the monster's own camera zooms in; `_faceLight` shows when set.
    void killViewFrame();
    // The looks: steps, the head's turn and the danger music.
    void animateLooks();
    void noteChase();
    // The danger music plays while a monster of the scene chases.
    void dangerMusic(bool on);
    // A waypoint list taken from the EnemWaypoint when it first becomes active.
    void takeWaypoints();

    float stepGone_ = 0;         // metres walked since the last step
    engine::Vec3 lastPos_{0, 0, 0};
    bool chaseNoted_ = false;    // counted as chasing for the danger music
    engine::Ref<engine::Component> music_;  // the level's ALLAudio
};

}  // namespace game
