// The first start's brightness screen: a dim symbol on black, the brightness slider and a
// button ("Adjust until the symbol is barely visible"). Its canvas stays off until the desktop
// shows it; the desktop (render/DesktopOptionsLink) keeps the slider and the brightness
// setting in step, shades the symbol as the world's darkest light would be shown at that
// brightness, and puts the screen away for good once the player is done.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace engine {
class Registry;
}

namespace game {

class BrightnessCalibration : public engine::Component {
public:
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Slider> _slider;   // the brightness, 0 .. 1
    engine::Ref<engine::Graphic> _symbol;  // shaded by the desktop
    // The symbol's light, linear: about what a level's dark corners receive, so that "barely
    // visible" there is barely visible in play.
    float _symbolLight = 0.0012f;
    bool _done = false;  // the player pressed the button

    bool shown() const;
    void Show();
    // The button: the screen goes away.
    void Done();
};

void registerLooks(engine::Registry& r);

}  // namespace game
