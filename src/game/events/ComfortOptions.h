// The player's comfort options, both off by default and kept by the front end (the desktop's
// settings file, the headless runner's flags):
// - captions: a short line at the bottom of the screen names a sound the player hears and
//   where it comes from ("A scream behind");
// - gentle scares: no full-white flash frame, a screamer's picture grows four times slower, and
//   a flickering lamp changes at most six times a second (a flicker of 3 Hz at most).
// - death recap (on by default): after a death, a short account of why (game/ui/DeathRecap.h).
// ComfortToggles shows the three in the help panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

struct ComfortOptions {
    static inline bool captions = false;
    static inline bool gentleScares = false;
    static inline bool deathRecap = true;

    // The share of the remaining size a screamer's picture grows by in a frame of `dt` seconds.
    static float pictureGrowth(float dt);
    // The shortest time a flickering lamp holds one state (0: no limit).
    static float flickerHoldSeconds();
};

// The two options in the help panel: a toggle each, with its label in the current language.
// The toggles follow the options (the front end may set them from its settings) and a player's
// click changes them.
class ComfortToggles : public engine::Component {
public:
    engine::Ref<engine::Toggle> _captions;     // setting
    engine::Ref<engine::Toggle> _gentle;       // setting
    engine::Ref<engine::Text> _captionsLabel;  // setting
    engine::Ref<engine::Text> _gentleLabel;    // setting
    engine::Ref<engine::Toggle> _recap;        // setting
    engine::Ref<engine::Text> _recapLabel;     // setting

    void onUpdate() override;

private:
    int shownLanguage_ = -1;
    bool shownCaptions_ = false, shownGentle_ = false, shownRecap_ = true, known_ = false;
};

void describeComfortOptions(engine::Registry& r);

}  // namespace game
