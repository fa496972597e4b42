// The desktop's own options in the help panel: how the game is played (touch screen, or
// keyboard and mouse), full screen, the volume and the brightness. A phone has none of them, so the group
// stays hidden unless the desktop shows it; the desktop reads what the player picks from the
// three controls and sets them to what it applies.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
class World;
}

namespace game {

class DesktopOptions : public engine::Component {
public:
    engine::Ref<engine::Dropdown> _input;      // setting: 0 touch screen, 1 keyboard and mouse
    engine::Ref<engine::Toggle> _fullscreen;   // setting
    engine::Ref<engine::Slider> _volume;       // setting: 0 .. 1
    engine::Ref<engine::Slider> _brightness;   // setting: 0 .. 1, 0.5 as drawn
    engine::Ref<engine::Text> _inputLabel;     // setting
    engine::Ref<engine::Text> _fullscreenLabel;  // setting
    engine::Ref<engine::Text> _volumeLabel;    // setting
    engine::Ref<engine::Text> _brightnessLabel;  // setting

    // The labels and the input list's two entries in the current language, refreshed when it
    // changes. These words are the desktop's, kept here rather than in the game's text tables.
    void onUpdate() override;

private:
    int shownLanguage_ = -1;
};

void describeDesktopOptions(engine::Registry& r);

// Puts the game into keyboard-and-mouse mode (true) or touch mode: every game-flow
// controller's flags, the touch controls shown or hidden at once, and in touch mode a free,
// visible pointer. The game-flow controller clears the flags when it is created, so a front
// end sets them again once the first scene is built.
void setKeyboardMode(engine::World& world, bool keyboard);

}  // namespace game
