// HideButtom: the on-screen hide button ("HIDE_Button"). PushButm, bound to its click, asks
// the player's hiding component to hide or to leave the hiding place.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class PlayerHide;

class HideButtom : public engine::Component {
public:
    void PushButm();
    void onStart() override;

private:
    engine::Ref<PlayerHide> _plhide;  // found by type
};

void describeHideButtom(engine::Registry& r);

}  // namespace game
