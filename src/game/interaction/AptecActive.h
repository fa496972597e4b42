// AptecActive: the first-aid lamp, lit while the player has fewer crystals than at the start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class AptecActive : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _aptekLight;  // setting
    void onCreate() override;
    void onUpdate() override;
};

}  // namespace game
