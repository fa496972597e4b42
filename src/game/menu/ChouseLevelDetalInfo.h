// ChouseLevelDetalInfo: the level-choice panel. For every level it shows the clock details
// delivered out of those needed, and opens every level from 2 on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

class ChouseLevelDetalInfo : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> _Text_Detal_OnLevel;  // setting: one per level number
    std::vector<engine::Ref<engine::SceneObject>> _LevelImag;    // setting: level buttons; entry 0 unused

    void onStart() override;
    void UpTextDetal();
};

}  // namespace game
