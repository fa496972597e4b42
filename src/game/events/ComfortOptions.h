// The player's comfort options, both off by default and kept by the front end (the desktop's
// settings file, the headless runner's flags):
// - captions: a short line at the bottom of the screen names a sound the player hears and
//   where it comes from ("a scream, behind");
// - gentle scares: no full-white flash frame, a screamer's picture grows four times slower, and
//   a flickering lamp changes at most three times a second (3 Hz).
#pragma once

namespace engine {
class Registry;
}

namespace game {

struct ComfortOptions {
    static inline bool captions = false;
    static inline bool gentleScares = false;

    // The share of the remaining size a screamer's picture grows by in a frame of `dt` seconds.
    static float pictureGrowth(float dt);
    // The shortest time a flickering lamp holds one state (0: no limit).
    static float flickerHoldSeconds();
};

void describeComfortOptions(engine::Registry& r);

}  // namespace game
