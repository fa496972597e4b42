/*
 * Drives the player each frame: input becomes a move of the character controller, then the speed
 * for the next frame is chosen, then the height after the move is checked for a deadly fall. Death
 * and revival form a pair: DeadPlayer() switches look, controller and this component off and
 * schedules the level's reaction, and UpPlayer() puts the player at the saved spot and switches
 * them on again. The static _playerdead guards both ends, while _flip and the two stored heights
 * keep relocations from counting as falls.
 */
#include "game/player/FPSCharControlerPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Links.h"
#include "game/interaction/DragDropKey.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/MenuGlav.h"
#include "game/player/CameraFPS.h"
#include "game/player/PlayerHide.h"
#include "game/state/AllScore.h"

namespace game {

using engine::Key;
using engine::Vec3;

namespace {

// Float noise in where the capsule comes to rest must not decide a fall: a drop designed as
// exactly the limit is measured within a millimetre of it.
constexpr float kFallTolerance = 0.001f;
// The player's own steps sit well above the night's quiet but under a monster close by: at
// a thirtieth of full level they were lost under every other sound of a level.
constexpr float kStepVolume = 0.3f;

// Spherical interpolation of two vectors: the direction turns, the length goes linearly
// (t clamped to 0..1).
Vec3 slerpVector(const Vec3& a, const Vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to turn, so plain linear interpolation takes
    // over.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vec3 da = a / la, db = b / lb;
    const float dot = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    Vec3 dir;
    // Nearly parallel directions leave almost nothing to build the perpendicular from; a
    // normalized linear blend is accurate enough here.
    if (dot > 0.9999f) {
        dir = glm::normalize(da + (db - da) * t);
    } else {
        Vec3 rel = db - da * dot;
        // Exactly opposite directions leave no unique plane to turn in. A perpendicular is made
        // from the X axis, or from Y when the direction itself lies close to X, so that the cross
        // product does not vanish.
        if (glm::length(rel) < 1e-6f) rel = std::abs(da.x) < 0.9f ? glm::cross(da, Vec3(1, 0, 0)) : glm::cross(da, Vec3(0, 1, 0));
        rel = glm::normalize(rel);
        dir = da * std::cos(theta) + rel * std::sin(theta);
    }
    // The length is blended apart from the direction: from 1 to 3 at t = 0.25 it is 1.5.
    return dir * (la + (lb - la) * t);
}

}  // namespace

void FPSCharControlerPlayer::onStart() {
    _fpschar = world().findObjectOfType<FPSCharControlerPlayer>();
    _menu = links::menu(*this);
    _androidOFF = links::keyboardMode(_menu.get());
    _audSpeed = AudioWalkSpeed;
    _CurentSpeed = walkspeed;

    _dragdropkey = getComponent<DragDropKey>();
    _controller = getComponent<engine::CharacterController>();
    if (engine::CharacterController* cc = _controller.get()) {
        // The standing size is recorded before any crouch changes it; crouchOff() and the headroom
        // test depend on it.
        oldHeight = cc->height;
        CentrVectorOld = cc->center;
    }
    // Half the crouched height as centre puts the bottom of the capsule at the object's origin, so
    // crouching lowers the head and not the feet.
    CentrVectorNew = Vec3(0, newHeight * 0.5f, 0);

    m_Camera = links::mainCameraOf(object());
    if (engine::Camera* cam = m_Camera.get()) {
        _camanim = cam->getComponent<engine::Animator>();
        m_OriginalCameraPosition = cam->transform().localPosition();
    }
    a_Source = getComponent<engine::AudioSource>();
    if (engine::AudioSource* s = a_Source.get()) s->Stop();
    _camfps = getComponent<CameraFPS>();
    if (engine::Animator* a = _camanim.get()) a->SetBool("Camfield", false);

    StartYPos = EndYPos = transform().position().y;
    _playerdead = false;
    // The first landing only sets the base height, so a player placed above the floor at level
    // start takes no fall from it.
    _flip = true;
}

void FPSCharControlerPlayer::onUpdate() {
    // Published before the early return, so that a dead player is reported too.
    AllScore::_playerDied = _playerdead;
    if (_playerdead) {
        engine::logInfo("Сдох");
        return;
    }
    const float dt = world().time().deltaTime;
    // The input mode is the game-flow controller's, read where it is used: it can change while
    // playing (the help panel's controls).
    if (!_menu) _menu = links::menu(world());
    _androidOFF = links::keyboardMode(_menu.get());
    // The order matters: move() settles whether the player is crouched, which chooseSpeed() reads,
    // and checkFalls() needs the position after the move. A changed speed therefore takes effect
    // in the next frame.
    move(dt);
    chooseSpeed();
    checkFalls(dt);
}

float FPSCharControlerPlayer::speedNow() const {
    const engine::CharacterController* cc = _controller.get();
    return cc ? glm::length(cc->velocity()) : 0.0f;
}

void FPSCharControlerPlayer::move(float dt) {
    const engine::Input& in = engine::input(world());
    // Keyboard mode overwrites the crouch request every frame from the held key; in touch mode it
    // keeps what CrouchActiv() last set.
    if (_androidOFF) _crouchplayer = in.getKey(AllScore::_сrouCtr ? Key::C : Key::LeftControl);

    engine::CharacterController* cc = _controller.get();
    const bool grounded = cc && cc->isGrounded();
    const float h = _androidOFF ? in.getAxis("Horizontal") : _runAxis.x;
    const float v = _androidOFF ? in.getAxis("Vertical") : _runAxis.y;

    if (_lestnicaVert) {
        // Climbing: forward input lifts and carries forward at the same rate; no gravity, so
        // with no input and off the ground the player hangs where he is.
        const Vec3 climb(h, v, v);
        const Vec3 climbKeyboard(0, v, v);
        // Default for backward or no input off the ground: straight down at the input's rate, or
        // still at zero. Forward input replaces it with the climb, which has a sideways part in
        // touch mode only. On the ground without forward input the player walks normally, so he
        // can step away from the ladder.
        moveDirection = Vec3(0, v, 0);
        if (v > 0) moveDirection = _androidOFF ? climbKeyboard : climb;
        else if (grounded) moveDirection = Vec3(h, 0, v);
        moveDirection = transform().transformDirection(moveDirection) * _CurentSpeed;
    } else {
        if (grounded) {
            // Rebuilt on the ground only. In the air the last direction is kept, so input does not
            // steer a jump, and landing discards the gathered downward speed.
            moveDirection = transform().transformDirection(Vec3(h, 0, v)) * _CurentSpeed;
            tmfall = 0;
            if (_androidOFF) {
                if (in.getButtonDown("Jump")) moveDirection.y = jumpSpeed;
            } else if (_jumping && !_jumpingOk) {
                moveDirection.y = jumpSpeed;
                _jumpingOk = true;  // one jump per press of the button
            }
            if (speedNow() > 1) {
                // A step sounds when the timer is at zero, and the timer returns to zero once it
                // passes _audSpeed. With _audSpeed 0.45 and frames of 0.1 s, the fifth frame
                // reaches 0.5 and resets, giving one step every five frames. Below the speed limit
                // the timer keeps its value.
                if (t == 0) Footstep();
                t += dt;
                if (t > _audSpeed) t = 0;
            }
        }
        if (_crouchplayer) {
            crouchOn(dt);
        } else if (ssit) {
            // Crouch was released but the body is still low. A ray upward over the standing height
            // looks for a ceiling; while it hits one the player stays crouched, and the test
            // repeats each frame until there is room. Triggers do not count as ceilings.
            engine::PhysicsWorld* p = engine::physics(world());
            engine::RaycastHit hit;
            const bool blocked = p && p->raycast(transform().position(), engine::kUp, hit, oldHeight, _mask,
                                                 engine::QueryTriggers::Ignore);
            if (!blocked) crouchOff();
        }
        if (!ssit) {
            if (engine::Camera* cam = m_Camera.get()) {
                engine::Transform& ct = cam->transform();
                // Moves a share of the way back per frame, so the camera glides up after a crouch
                // instead of jumping.
                ct.setLocalPosition(slerpVector(ct.localPosition(), m_OriginalCameraPosition, speedcrouch * dt));
            }
        }
        // Acts as an acceleration, since the result is multiplied by dt once more in the move. On
        // the ground the vertical part was just reset, so it does not build up while standing.
        moveDirection.y -= gravity * dt;
    }

    if (cc && cc->enabled()) cc->move(moveDirection * dt);
    // _playerRun still holds last frame's value here, because chooseSpeed() runs after the move.
    _playerWalk = !ssit && !_playerRun && !_lestnicaVert && speedNow() > 0.5f;
}

void FPSCharControlerPlayer::crouchOn(float dt) {
    if (engine::CharacterController* cc = _controller.get()) {
        cc->height = newHeight;
        cc->center = CentrVectorNew;
    }
    if (engine::Camera* cam = m_Camera.get()) {
        engine::Transform& ct = cam->transform();
        // The camera drops to the crouched height but keeps its own sideways and forward offset.
        const Vec3 low(m_OriginalCameraPosition.x, newHeight, m_OriginalCameraPosition.z);
        ct.setLocalPosition(slerpVector(ct.localPosition(), low, speedcrouch * dt));
    }
    // The actual state, separate from the request in _crouchplayer: it outlasts the request while
    // a ceiling blocks standing up.
    ssit = true;
}

void FPSCharControlerPlayer::crouchOff() {
    if (engine::CharacterController* cc = _controller.get()) {
        cc->center = CentrVectorOld;
        cc->height = oldHeight;
    }
    ssit = false;
}

void FPSCharControlerPlayer::chooseSpeed() {
    const bool runHeld = engine::input(world()).getKey(Key::LeftShift) || _runInput;
    // Crouching overrides a held run input. The running speed applies as soon as run is held, but
    // _playerRun also needs real movement, so holding the key while standing still is not running.
    if (!runHeld || ssit) {
        _CurentSpeed = walkspeed;
        _audSpeed = AudioWalkSpeed;
        _playerRun = false;
    } else {
        _CurentSpeed = RunSpeed;
        _audSpeed = AudioRunSpeed;
        _playerRun = speedNow() > 0.5f;
    }
}

void FPSCharControlerPlayer::checkFalls(float dt) {
    const engine::CharacterController* cc = _controller.get();
    const bool grounded = cc && cc->isGrounded();
    const float y = transform().position().y;
    // On a ladder the player holds on: a climb down is no fall, and a fall from the ladder is
    // measured from where he let go.
    if (_lestnicaVert) StartYPos = EndYPos = y;
    if (!_flip && !grounded && !_lestnicaVert && !_portal) {
        tmfall += dt;
        // Ends a fall that never meets ground. The timer restarts at each landing, so only six
        // unbroken seconds in the air count.
        if (tmfall > 6) DeadPlayer();  // falling out of the world
        if (y > StartYPos) {
            // Jumping from height 2 to a peak of 3.2 and landing at 0 thus measures 3.2, not 2.
            StartYPos = y;  // the fall is measured from its highest point
        } else if (_firstcall) {
            // After a fatal fall the first airborne frame that does not rise takes its own height
            // as the start, once, which drops the old peak.
            StartYPos = y;
            _firstcall = false;
        }
        EndYPos = y;
    }
    if (!grounded) return;
    // Re-basing makes the difference below zero, so this landing cannot kill whatever height came
    // before.
    if (_flip) {
        StartYPos = EndYPos = y;
        _flip = false;
    }
    tmfall = 0;
    EndYPos = y;
    // With DamegHold 5, a drop from 8 to 3 is survived, since 5 is not above 5.001, while a drop
    // to 2.9 kills. During _portal the landing is harmless but still becomes the new base.
    if (StartYPos - y > DamegHold + kFallTolerance && !_portal) {
        DeadPlayer();
        _firstcall = true;
    }
    StartYPos = y;
}

void FPSCharControlerPlayer::Footstep() {
    if (ssit) return;
    const int n = int(a_clipsStep.size());
    if (n == 0) return;
    // Slot 0 holds the clip played last; it is never picked, so no clip plays twice running.
    const int i = n == 1 ? 0 : world().random().range(1, n);
    if (engine::AudioSource* s = a_Source.get()) s->PlayOneShot(a_clipsStep[size_t(i)], kStepVolume);
    // With clips A, B, C and slot 1 picked, B plays and the order becomes B, A, C, so the next
    // step is A or C.
    std::swap(a_clipsStep[size_t(i)], a_clipsStep[0]);
}

// Several causes can strike together, such as a fall and a zone's delayed call. The flag is set
// first, so later or nested calls return at once and one death costs one crystal.
void FPSCharControlerPlayer::DeadPlayer() {
    if (_playerdead) return;
    _playerdead = true;
    if (DragDropKey* inventory = _dragdropkey.get()) inventory->dounDropAfterDead();
    _flip = true;
    OffPL();
    AllScore::CurentPlayerHelth -= 1;  // one resurrection crystal spent
    if (engine::AudioSource* s = a_Source.get(); s && _a_playerD) s->PlayOneShot(_a_playerD, 1);
    if (MenuGlav* m = _menu.get()) m->FadeDarkOn();
    // The two-second wait runs on the level controller, as this component has just been disabled
    // by OffPL().
    if (ZadanieEchLevelNewVar* level = links::levelController(world())) level->invoke("DeadPlayer", 2);
}

// Goes straight to the level's reaction without delay; the crystal, inventory and fade steps of
// DeadPlayer() are not run here.
void FPSCharControlerPlayer::DeadafterEnemy() {
    if (ZadanieEchLevelNewVar* level = links::levelController(world())) level->DeadPlayer();
}

void FPSCharControlerPlayer::OffPL() {
    if (CameraFPS* look = _camfps.get()) look->setEnabled(false);
    if (engine::CharacterController* cc = _controller.get()) cc->setEnabled(false);
    if (engine::Animator* a = _camanim.get()) a->SetBool("Camfield", false);
    // Switches off the controller found at start, or this one if the reference is empty.
    // UpPlayer() makes the same choice, so the instance disabled here is the one enabled again.
    FPSCharControlerPlayer* self = _fpschar.get();
    (self ? self : this)->setEnabled(false);
}

void FPSCharControlerPlayer::UpPlayer() {
    if (!_playerdead) return;
    engine::logInfo("ВРУБИЛСЯ");
    // Killed in a hiding place, he comes back out of it: a revived player is not hidden.
    if (PlayerHide* hide = getComponent<PlayerHide>(); hide && hide->_hide) hide->HIdePlayer();
    AllScore::_playerHide = false;
    // Placed before the look and the character controller are switched on again, so that both
    // resume at the new spot.
    transform().setPosition(AllScore::_playerSPos);
    // The fall measurement restarts where the player is put, so that a revival never counts
    // as a drop from wherever the last saving spot was.
    StartYPos = EndYPos = transform().position().y;
    if (CameraFPS* look = _camfps.get()) look->setEnabled(true);
    if (engine::CharacterController* cc = _controller.get()) cc->setEnabled(true);
    if (engine::Animator* a = _camanim.get()) a->SetBool("Camfield", false);
    if (engine::Camera* cam = m_Camera.get()) cam->fieldOfView = 60;
    _playerdead = false;
    // The start height was just set to this spot, so falls can be measured at once without waiting
    // for a re-basing landing.
    _flip = false;
    FPSCharControlerPlayer* self = _fpschar.get();
    (self ? self : this)->setEnabled(true);
    if (MenuGlav* m = _menu.get()) m->FadeDarkOff();
}

// Flips the request at each call, so a hold button has to call it on press and again on release.
void FPSCharControlerPlayer::CrouchActiv() { _crouchplayer = !_crouchplayer; }

// Called on press and on release. The press raises _jumping; the first grounded frame jumps and
// sets _jumpingOk, which blocks further jumps while the button stays down. The release clears both
// and allows the next jump.
void FPSCharControlerPlayer::JumpActive() {
    const bool was = _jumping;
    _jumping = !_jumping;
    if (was) _jumpingOk = false;
}

void FPSCharControlerPlayer::RunActive() { _runInput = !_runInput; }

// The registered names are part of the contract: DamagOnTrig schedules "DeadPlayer" by name, and
// the name-based variant in PlayerLink uses "UpPlayer", "_flip" and the two heights. Renaming one
// here means changing those strings too.
void describeFPSCharControlerPlayer(engine::Registry& r) {
    using P = FPSCharControlerPlayer;
    r.type<P>("FPSCharControlerPlayer", [](engine::TypeBuilder<P>& t) {
        t.field("walkspeed", &P::walkspeed)
            .field("RunSpeed", &P::RunSpeed)
            .field("_CurentSpeed", &P::_CurentSpeed)
            .field("jumpSpeed", &P::jumpSpeed)
            .field("gravity", &P::gravity)
            .field("moveDirection", &P::moveDirection)
            .field("_controller", &P::_controller)
            .field("m_OriginalCameraPosition", &P::m_OriginalCameraPosition)
            .field("a_Source", &P::a_Source)
            .field("a_clipsStep", &P::a_clipsStep)
            .field("_a_playerD", &P::_a_playerD)
            .field("t", &P::t)
            .field("AudioWalkSpeed", &P::AudioWalkSpeed)
            .field("AudioRunSpeed", &P::AudioRunSpeed)
            .field("_audSpeed", &P::_audSpeed)
            .field("m_Camera", &P::m_Camera)
            .field("_camanim", &P::_camanim)
            .field("oldHeight", &P::oldHeight)
            .field("newHeight", &P::newHeight)
            .field("ssit", &P::ssit)
            .field("CentrVectorNew", &P::CentrVectorNew)
            .field("CentrVectorOld", &P::CentrVectorOld)
            .field("speedcrouch", &P::speedcrouch)
            .field("_camfps", &P::_camfps)
            .field("_menu", &P::_menu)
            .field("_crouchplayer", &P::_crouchplayer)
            .field("_mask", &P::_mask)
            .field("StartYPos", &P::StartYPos)
            .field("EndYPos", &P::EndYPos)
            .field("DamegHold", &P::DamegHold)
            .field("_firstcall", &P::_firstcall)
            .field("tmfall", &P::tmfall)
            .field("_flip", &P::_flip)
            .field("_runAxis", &P::_runAxis)
            .field("_jumping", &P::_jumping)
            .field("_jumpingOk", &P::_jumpingOk)
            .field("_runInput", &P::_runInput)
            .field("_androidOFF", &P::_androidOFF)
            .field("_lestnicaVert", &P::_lestnicaVert)
            .field("_portal", &P::_portal)
            .field("_playerRun", &P::_playerRun)
            .field("_playerWalk", &P::_playerWalk)
            .field("_fpschar", &P::_fpschar)
            .field("_dragdropkey", &P::_dragdropkey)
            .op("DeadPlayer", &P::DeadPlayer)
            .op("DeadafterEnemy", &P::DeadafterEnemy)
            .op("OffPL", &P::OffPL)
            .op("UpPlayer", &P::UpPlayer)
            .op("CrouchActiv", &P::CrouchActiv)
            .op("JumpActive", &P::JumpActive)
            .op("RunActive", &P::RunActive);
    });
    r.staticClass("FPSCharControlerPlayer", [](engine::StaticClassBuilder& s) { s.field("_playerdead", &P::_playerdead); });
}

}  // namespace game
