// Two small scene helpers: Brathe_slip starts a sleep-breathing animation (the bool "slip" of
// the first animator at or below its object), lookforPers keeps its object turned towards the
// player.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class Brathe_slip : public engine::Component {
public:
    engine::Ref<engine::Animator> _anim;
    void onStart() override;
};

class lookforPers : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _player;  // the object tagged "Player"
    void onStart() override;
    void onUpdate() override;
};

void describeSceneHelpers(engine::Registry& r);

}  // namespace game
