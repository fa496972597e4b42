// TuttorButtom: the tutorial highlights of the pause and compass buttons. When it first
// becomes active it sets "button_on" on the animators of "PausePuttom" and "KompasButton" from
// AllScore._pauseButton and AllScore._kompasButton, and hides the pointing hand "HandTutor"
// once the compass hint is done.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class TuttorButtom : public engine::Component {
public:
    engine::Ref<engine::Animator> _pauseButtonAnimator;  // of "PausePuttom"
    engine::Ref<engine::Animator> _kompasButtonAnimator; // of "KompasButton"
    engine::Ref<engine::SceneObject> _HandTutor;         // "HandTutor"

    void onStart() override;
};

void describeTuttorButtom(engine::Registry& r);

}  // namespace game
