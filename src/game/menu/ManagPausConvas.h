// ManagPausConvas: the counters of the pause canvas (ghost crystals, compass charges,
// resurrection crystals), refreshed every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class ManagPausConvas : public engine::Component {
public:
    engine::Ref<engine::Text> _ghostText;
    engine::Ref<engine::Text> _kompassText;
    engine::Ref<engine::Text> _kristalLifeText;

    void onUpdate() override;
};

}  // namespace game
