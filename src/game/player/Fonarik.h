// Fonarik: the flashlight the player carries once he has picked it up (AllScore.Fanaric = 1).
// It shows or hides the light object and, while lit, sweeps a ray in front of the camera that
// holds any monster it touches (enemHealth::TakeDamage, every frame the ray touches it).
// Touch mode follows the panel's switch (JoystikMenu._lighteactive); keyboard mode toggles on
// the right mouse button. A hidden player cannot switch the light on.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Camera;
class Registry;
}

namespace game {

class enemHealth;
class JoystikMenu;
class MenuGlav;

class Fonarik : public engine::Component {
public:
    bool _fonarik_light = false;               // the light is on
    engine::Ref<engine::SceneObject> _fonarik; // the light object, shown while on
    engine::RaycastHit shootHit;               // the last sweep ray's hit
    float lineR = 15;                          // sweep ray length, m
    engine::Ref<enemHealth> _enemhealth;       // the monster lit last
    engine::Ref<MenuGlav> _menuglav;           // the game-flow controller (keyboard-mode flag)
    engine::Ref<JoystikMenu> _jmenu;           // the touch button panel
    float _angle = -1.1f;                      // sideways offset of the sweep ray
    bool _anglemines = false;                  // the sweep moves towards the negative side
    float _speedfonarangle = 0.25f;            // sweep step factor
    float _speedfonar = 5;                     // sweep step factor (step per frame: the product)

    // Shows the light object while _fonarik_light is set, hides it otherwise.
    void OnOff();

    void onStart() override;
    void onUpdate() override;

    // The offset the ray was cast with this frame (after the sweep step).
    float rayOffset() const { return _angle; }

private:
    void sweep();
    engine::Ref<engine::Camera> cam_;  // the main camera the ray starts from
};

void describeFonarik(engine::Registry& r);

}  // namespace game
