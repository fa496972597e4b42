/*
 * Finds the slider at start, puts the stored sensitivity on it if a level was saved, then copies
 * the slider's value into AllScore each frame.
 */
#include "game/ui/SlidMouse.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Links.h"
#include "game/state/AllScore.h"

namespace game {

void SlidMouse::onStart() {
    if (engine::SceneObject* s = links::findPath(*this, "SliderMouse")) _slider = s->getComponent<engine::Slider>();
    // Must come before the first onUpdate, which would overwrite the stored _moseSpeed with the
    // slider's initial value.
    UpFromSave();
}

void SlidMouse::UpFromSave() {
    if (engine::Slider* s = _slider.get(); s && AllScore::_levelSaveOK) s->value = AllScore::_moseSpeed;
}

void SlidMouse::onUpdate() {
    if (const engine::Slider* s = _slider.get()) AllScore::_moseSpeed = s->value;
}

void describeSlidMouse(engine::Registry& r) {
    r.type<SlidMouse>("SlidMouse", [](engine::TypeBuilder<SlidMouse>& t) {
        t.field("_slider", &SlidMouse::_slider).op("UpFromSave", &SlidMouse::UpFromSave);
    });
}

}  // namespace game
