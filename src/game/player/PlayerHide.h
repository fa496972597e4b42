// Hiding in wardrobes. A hiding place is a trigger volume tagged "Hide_Skaf" with a SkafHide
// naming the camera inside it. While the player stands in one, the on-screen hide button
// ("HIDE_Button") shows and key H or the button toggles hiding. Hidden, the player's
// character controller is off, so sight rays that need a collider tagged "Player" cannot find
// him; he neither moves nor looks around, and his noise flags keep their last values.
#pragma once

#include "engine/core/Component.h"
#include "engine/gfx/Camera.h"
#include "engine/physics/CharacterController.h"

namespace engine {
class Registry;
}

namespace game {

class FPSCharControlerPlayer;
class CameraFPS;
class Fonarik;
class DragDropKey;

// On a hiding place: the camera that shows the view from inside, off while nobody hides.
class SkafHide : public engine::Component {
public:
    engine::Ref<engine::Camera> _hideCamera;
};

// On the player.
class PlayerHide : public engine::Component {
public:
    engine::Ref<engine::CharacterController> _charcontroler;
    engine::Ref<FPSCharControlerPlayer> _fpschar;
    engine::Ref<CameraFPS> _camFps;
    bool _hide = false;                           // the player is hidden
    engine::Ref<engine::Camera> _shkhideCam;      // camera of the hiding place he stands in
    engine::Ref<engine::SceneObject> _hibuttom;   // "HIDE_Button"
    engine::Ref<engine::SceneObject> _allPnael;   // "All_PANEL", hidden while hidden
    engine::Ref<Fonarik> _fonaric;
    engine::Ref<DragDropKey> _dragDropKey;        // the inventory

    // Toggles hiding (key H and the hide button).
    void HIdePlayer();

    void onStart() override;
    void onUpdate() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void showButton(bool on);
};

void describePlayerHide(engine::Registry& r);

}  // namespace game
