// DragDropObjects: holds a loose prop (layer "DropDown", kind _DragDrop) in front of the player
// by physics. The prop follows the hold point while the player looks at it; looking away, at
// another prop, or pressing drop lets it go with the throw speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Registry;
class Rigidbody;
}  // namespace engine

namespace game {

class FixedButton;
class DragDropKey;
class MenuGlav;

class DragDropObjects : public engine::Component {
public:
    float throwPower = 10;     // m/s along the carrier's forward when let go
    float speedMove = 20;      // 1/s: gain of the pull towards the hold point
    engine::RaycastHit hit;
    float _rayDistance = 3;    // metres
    bool Grab = false;         // a prop is held
    engine::Ref<engine::SceneObject> offset;  // setting: the hold point
    engine::LayerMask _mask;   // the layer "DropDown", set at creation
    engine::Ref<engine::SceneObject> _GrabOB;
    engine::Ref<engine::SceneObject> _grabCollider;  // what the player stands on
    engine::Ref<engine::Rigidbody> _gr;
    bool _pushbt = false;      // drop-button latch (touch mode)
    engine::Ref<FixedButton> _takeButn, _PushButn;
    engine::Ref<DragDropKey> _drdropkey;
    engine::Ref<MenuGlav> _galvmenu;
    bool LookObOK = false;     // set by the inspector while it sees a prop

    void DounDrop();
    void onCreate() override;
    void onUpdate() override;
    void onFixedUpdate() override;

private:
    engine::Vec3 pull(const engine::Rigidbody& rb) const;
    engine::Ref<engine::SceneObject> camera_;
};

void describeDragDropObjects(engine::Registry& r);

}  // namespace game
