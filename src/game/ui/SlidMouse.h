// SlidMouse: the look-sensitivity slider "SliderMouse" is the source of AllScore._moseSpeed
// while it exists: every frame the setting takes the slider's value. UpFromSave puts a saved
// sensitivity back on the slider.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

namespace engine {
class Registry;
}

namespace game {

class SlidMouse : public engine::Component {
public:
    engine::Ref<engine::Slider> _slider;

    // When a level was saved (AllScore._levelSaveOK), the slider takes AllScore._moseSpeed.
    void UpFromSave();

    void onStart() override;
    void onUpdate() override;
};

void describeSlidMouse(engine::Registry& r);

}  // namespace game
