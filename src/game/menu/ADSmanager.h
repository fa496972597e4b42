// ADSmanager: initialises the advertising platform and carries the ghost shop's take button:
// one ghost crystal per use, and every shop object starts its cool-down.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ADSmanager : public engine::Component {
public:
    void onStart() override;
    void GhostShowRewardBasedVideo();
};

}  // namespace game
