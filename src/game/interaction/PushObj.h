// PushObj: on the player, pushing props. While the main camera looks at a prop tagged "Push"
// within reach, walking into it pushes it with a light mass.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class PushObj : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> _rigBody;
    float speedDrag = 25;
    float pushMass = 0.05f;
    bool _pushOk = false;
    engine::Vec3 _force{0, 0, 0};
    engine::LayerMask _maskPush = engine::LayerMask::everything();  // setting
    float _rayDistance = 1.5f;

    void Deactive();
    void onCreate() override;
    void onControllerHit(const engine::ControllerHit& h) override;

private:
    engine::Routine look();
    // The main camera as found in the hierarchy the world had then (its count of changes).
    engine::Ref<engine::SceneObject> cam_;
    uint64_t camVersion_ = ~0ull;
};

}  // namespace game
