// Keeps the help panel's desktop options (game/ui/DesktopOptions.h) and the desktop's settings
// in step: it shows the options group of whatever scene is loaded, sets its controls to the
// settings, reports what the player changes there, and follows changes made elsewhere (F11,
// a flag) on the controls. At the first start it also shows the brightness screen
// (game/looks/BrightnessCalibration.h) and reports its slider and its end.
#pragma once

#include <optional>

#include "engine/core/World.h"
#include "render/DesktopSettings.h"

namespace game {
class BrightnessCalibration;
class DesktopOptions;
}

namespace render {

class DesktopOptionsLink {
public:
    explicit DesktopOptionsLink(engine::World& world) : world_(world) {}

    struct Picked {
        std::optional<InputMode> input;
        std::optional<bool> fullscreen;
        std::optional<float> volume;
        std::optional<float> brightness;
        bool calibrated = false;  // the brightness screen is through: it is not shown again
        bool any() const { return input || fullscreen || volume || brightness || calibrated; }
    };
    // Once a frame, after the world's step.
    Picked update(const DesktopSettings& settings);

private:
    game::DesktopOptions* find() const;
    void show(game::DesktopOptions& o, const DesktopSettings& s);
    // The first start's brightness screen, once the privacy notice is accepted.
    void calibrate(const DesktopSettings& s, Picked& p);

    engine::World& world_;
    engine::Ref<game::DesktopOptions> options_;
    engine::Ref<game::BrightnessCalibration> calibration_;
    bool calibrationDone_ = false;
    // What the controls showed after the last update.
    int input_ = 0;
    bool fullscreen_ = false;
    float volume_ = 1;
    float brightness_ = 0.5f;
};

}  // namespace render
