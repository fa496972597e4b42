/*
 * Switches the brightness screen's canvas on and off and registers the component's fields and its
 * two operations by name with the engine.
 */
#include "game/looks/BrightnessCalibration.h"

#include "engine/core/Registry.h"

namespace game {

// Once Done has run this stays false, even if Show enables the canvas again, because _done is not
// cleared here.
bool BrightnessCalibration::shown() const {
    const engine::Canvas* c = _canvas.get();
    return c && c->enabled() && !_done;
}

void BrightnessCalibration::Show() {
    if (engine::Canvas* c = _canvas.get()) c->setEnabled(true);
}

void BrightnessCalibration::Done() {
    _done = true;
    if (engine::Canvas* c = _canvas.get()) c->setEnabled(false);
}

void registerLooks(engine::Registry& r) {
    r.type<BrightnessCalibration>("BrightnessCalibration", [](engine::TypeBuilder<BrightnessCalibration>& t) {
        t.field("_canvas", &BrightnessCalibration::_canvas)
            .field("_slider", &BrightnessCalibration::_slider)
            .field("_symbol", &BrightnessCalibration::_symbol)
            .field("_symbolLight", &BrightnessCalibration::_symbolLight)
            .op("Show", &BrightnessCalibration::Show)
            .op("Done", &BrightnessCalibration::Done);
    });
}

}  // namespace game
