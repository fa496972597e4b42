// FPSCharControlerPlayer: the player's body. Walking, running, crouching under the ceiling
// test, jumping, vertical ladders, gravity, footsteps, deaths from falls, and the one way to
// kill the player (DeadPlayer) and to bring him back (UpPlayer).
//
// It sits on the object tagged "Player" beside a CharacterController, an AudioSource, the look
// component CameraFPS, the flashlight Fonarik and the hiding component PlayerHide; the main
// camera (with an Animator that has the bool "Camfield") is a child of that object.
//
// Two input modes: keyboard mode (_androidOFF true: keys, mouse and the named axes) and touch
// mode (false: the on-screen joystick and buttons write _runAxis, _jumping, _runInput and
// _crouchplayer). The flag is copied from the game-flow controller when the component first
// becomes active.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/gfx/Camera.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Registry;
}

namespace game {

class CameraFPS;
class DragDropKey;
class MenuGlav;

class FPSCharControlerPlayer : public engine::Component {
public:
    // True from the moment the player dies until UpPlayer brings him back. Read by enemies,
    // traps, spawners and event zones.
    static inline bool _playerdead = false;

    float walkspeed = 4;                    // m/s
    float RunSpeed = 7;                     // m/s
    float _CurentSpeed = 4;                 // m/s used this frame: walkspeed or RunSpeed
    float jumpSpeed = 8;                    // m/s upwards at the start of a jump
    float gravity = 20;                     // m/s²
    engine::Vec3 moveDirection{0, 0, 0};    // velocity handed to the controller (world, m/s)
    engine::Ref<engine::CharacterController> _controller;
    engine::Vec3 m_OriginalCameraPosition{0, 0, 0};  // standing camera position (local)
    engine::Ref<engine::AudioSource> a_Source;
    std::vector<engine::ClipRef> a_clipsStep;  // footsteps, at least two; slot 0: the one played last
    engine::ClipRef _a_playerD;             // death sound
    float t = 0;                            // footstep timer, s
    float AudioWalkSpeed = 0.65f;           // s between footsteps walking
    float AudioRunSpeed = 0.35f;            // s between footsteps running
    float _audSpeed = 0.65f;                // footstep interval in use, s
    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<engine::Animator> _camanim;  // bool "Camfield"
    float oldHeight = 2;                    // standing controller height, m
    float newHeight = 0.7f;                 // crouched controller height and camera height, m
    bool ssit = false;                      // crouched
    engine::Vec3 CentrVectorNew{0, 0.35f, 0};
    engine::Vec3 CentrVectorOld{0, 0, 0};
    float speedcrouch = 5;                  // camera slide rate (factor per second)
    engine::Ref<CameraFPS> _camfps;
    engine::Ref<MenuGlav> _menu;            // the game-flow controller on "All MENU"
    bool _crouchplayer = false;             // crouch request
    engine::LayerMask _mask;                // layers that block standing up
    float StartYPos = 0;                    // highest height of the current fall, m
    float EndYPos = 0;                      // height at the last fall check, m
    float DamegHold = 4;                    // a drop of more than this kills, m
    bool _firstcall = false;                // after a fall death: restart the measurement
    float tmfall = 0;                       // time airborne, s
    bool _flip = false;                     // falls are not measured until the next grounded frame
    engine::Vec2 _runAxis{0, 0};            // touch joystick (x sideways, y forward)
    bool _jumping = false;                  // touch jump button (toggled)
    bool _jumpingOk = false;                // the jump of this press has been used
    bool _runInput = false;                 // touch run toggle
    bool _androidOFF = false;               // keyboard mode
    bool _lestnicaVert = false;             // inside a ladder's volume
    bool _portal = false;                   // passing a portal: no fall deaths
    bool _playerRun = false;                // running audibly (enemies hear it)
    bool _playerWalk = false;               // walking audibly
    engine::Ref<FPSCharControlerPlayer> _fpschar;  // the controller disabled at death
    engine::Ref<DragDropKey> _dragdropkey;         // the inventory on the same object

    // Kills the player; nothing if he is dead already.
    void DeadPlayer();
    // Hands the death to the level controller at once, if the scene has one.
    void DeadafterEnemy();
    // Freezes the player: look, controller, camera animation and this component off.
    void OffPL();
    // Brings a dead player back at AllScore._playerSPos; nothing unless dead.
    void UpPlayer();
    void CrouchActiv();  // touch crouch button: toggles _crouchplayer
    void JumpActive();   // touch jump button, press and release
    void RunActive();    // touch run button: toggles _runInput

    void onStart() override;
    void onUpdate() override;

    // Plays one footstep (none while crouched): on ground marked with a GroundSurface, one of
    // that surface's clips (never the same one twice running); elsewhere one of a_clipsStep,
    // the clip played sitting in slot 0 afterwards.
    void Footstep();
    // The clip name of the last footstep on a marked surface (empty before any).
    const std::string& lastSurfaceStep() const { return _lastSurfaceStep; }

private:
    std::string _lastSurfaceStep;
    int _lastSurfaceVariant = 0;
    const char* surfaceUnderFoot() const;
    void move(float dt);
    void chooseSpeed();
    void checkFalls(float dt);
    void crouchOn(float dt);
    void crouchOff();
    float speedNow() const;
};

void describeFPSCharControlerPlayer(engine::Registry& r);

}  // namespace game
