/*
 * Compares the option controls with the values remembered from the previous update and returns the
 * differences as the player's choices; storing them in the settings is left to the caller. An
 * update handles the brightness screen first, then looks for the options group if none is held,
 * and otherwise reads its controls. The remembered input_, fullscreen_, volume_ and brightness_
 * are shared by these steps. They must change together with the control they mirror, or the next
 * update takes the gap for a player's choice.
 */
#include "render/DesktopOptionsLink.h"

#include <cmath>

#include "engine/core/TypeInfo.h"
#include "game/looks/BrightnessCalibration.h"
#include "game/state/AllScore.h"
#include "game/ui/DesktopOptions.h"
#include "render/gl/SceneRenderer.h"

namespace render {

namespace {
int inputRow(const DesktopSettings& s) { return s.input == InputMode::Keyboard ? 1 : 0; }
}  // namespace

// Gives null when the type is not registered or the world holds no such component; update then
// tries again on its next call.
game::DesktopOptions* DesktopOptionsLink::find() const {
    const engine::TypeInfo* t = engine::registry().findType("DesktopOptions");
    if (!t) return nullptr;
    // The group is hidden until the desktop shows it, so inactive objects count.
    for (engine::Component* c : world_.findComponentsOfType(*t, true))
        if (auto* o = dynamic_cast<game::DesktopOptions*>(c)) return o;
    return nullptr;
}

void DesktopOptionsLink::show(game::DesktopOptions& o, const DesktopSettings& s) {
    input_ = inputRow(s);
    fullscreen_ = s.fullscreen;
    volume_ = s.masterVolume;
    brightness_ = s.brightness;
    if (engine::Dropdown* d = o._input.get()) d->SetValueWithoutNotify(input_);
    if (engine::Toggle* t = o._fullscreen.get()) t->SetIsOnWithoutNotify(fullscreen_);
    if (engine::Slider* v = o._volume.get()) v->value = volume_;
    if (engine::Slider* b = o._brightness.get()) b->value = brightness_;
}

void DesktopOptionsLink::calibrate(const DesktopSettings& s, Picked& p) {
    // calibrationDone_ keeps the end from being reported twice while the settings passed in do not
    // say so yet.
    if (s.brightnessCalibrated || calibrationDone_) return;
    game::BrightnessCalibration* c = calibration_.get();
    if (!c) {
        const engine::TypeInfo* t = engine::registry().findType("BrightnessCalibration");
        if (!t) return;
        for (engine::Component* found : world_.findComponentsOfType(*t, true))
            if ((c = dynamic_cast<game::BrightnessCalibration*>(found))) break;
        if (!c) return;
        calibration_ = c;
    }
    if (c->_done) {
        calibrationDone_ = p.calibrated = true;
        return;
    }
    // After the privacy notice, which comes first at a first start.
    if (!c->shown()) {
        if (!game::AllScore::PrivasilinkOk) return;
        c->Show();
        // Starts the slider at the stored brightness, so the comparison below sees no choice on
        // the frame the screen appears.
        if (engine::Slider* sl = c->_slider.get()) sl->value = s.brightness;
    }
    float brightness = s.brightness;
    if (engine::Slider* sl = c->_slider.get(); sl && std::abs(sl->value - s.brightness) > 1e-4f) {
        brightness = sl->value;
        // The remembered value and the options slider both move along; with only one of them
        // moved, update would find them apart and overwrite this choice with the old brightness.
        p.brightness = brightness_ = brightness;
        if (game::DesktopOptions* o = options_.get())
            if (engine::Slider* b = o->_brightness.get()) b->value = brightness;
    }
    // The symbol as the world's dark would be shown at this brightness.
    if (engine::Graphic* g = c->_symbol.get()) {
        const float v = gl::SceneRenderer::shownLevel(c->_symbolLight, brightness);
        g->color = engine::Color{v, v, v * 1.05f, 1};
    }
}

DesktopOptionsLink::Picked DesktopOptionsLink::update(const DesktopSettings& s) {
    Picked p;
    calibrate(s, p);
    game::DesktopOptions* o = options_.get();
    if (!o) {
        o = find();
        if (!o) return p;
        options_ = o;
        o->object().setActive(true);
        // A newly found group is only filled in here; its controls are read from the next update
        // on.
        show(*o, s);
        return p;
    }
    if (engine::Dropdown* d = o->_input.get(); d && d->value != input_) {
        input_ = d->value;
        p.input = input_ == 1 ? InputMode::Keyboard : InputMode::Touch;
    }
    if (engine::Toggle* t = o->_fullscreen.get(); t && t->isOn != fullscreen_) {
        fullscreen_ = t->isOn;
        p.fullscreen = fullscreen_;
    }
    if (engine::Slider* v = o->_volume.get(); v && std::abs(v->value - volume_) > 1e-4f) {
        volume_ = v->value;
        p.volume = volume_;
    }
    if (engine::Slider* b = o->_brightness.get(); b && std::abs(b->value - brightness_) > 1e-4f) {
        brightness_ = b->value;
        p.brightness = brightness_;
    }
    // What changed elsewhere shows on the controls the player did not touch.
    if (!p.input && inputRow(s) != input_)
        if (engine::Dropdown* d = o->_input.get()) d->SetValueWithoutNotify(input_ = inputRow(s));
    // In the frame of a player's choice the settings still hold the old value. Turning the toggle
    // on gives fullscreen_ true against s.fullscreen false, and without the p.fullscreen test this
    // would switch it straight back.
    if (!p.fullscreen && s.fullscreen != fullscreen_)
        if (engine::Toggle* t = o->_fullscreen.get()) t->SetIsOnWithoutNotify(fullscreen_ = s.fullscreen);
    return p;
}

}  // namespace render
