// Small props: PredmetForce jumps away when clicked, PredmetRotate keeps turning, and
// WiponThingHave marks an object without behaviour of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class PredmetForce : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> _rigbody;
    void onCreate() override;
    void onPointerDown(const engine::PointerEvent&) override;
};

class PredmetRotate : public engine::Component {
public:
    float _speedRotate = 2;  // degrees per physics step
    void onFixedUpdate() override;
};

class WiponThingHave : public engine::Component {};

}  // namespace game
