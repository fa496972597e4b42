// StairVertkl: a vertical ladder's trigger volume. While the player is inside it, the player
// controller climbs instead of walking (FPSCharControlerPlayer::_lestnicaVert).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class FPSCharControlerPlayer;

class StairVertkl : public engine::Component {
public:
    engine::Ref<FPSCharControlerPlayer> _fpdChar;

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

void describeStairVertkl(engine::Registry& r);

}  // namespace game
