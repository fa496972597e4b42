#include "game/events/ComfortOptions.h"

#include <algorithm>

#include "engine/core/Registry.h"

namespace game {

float ComfortOptions::pictureGrowth(float dt) {
    // 8 per second makes the picture jump at the player within a few frames; gentle scares let
    // it come at a quarter of that pace.
    const float rate = gentleScares ? 2.0f : 8.0f;
    return std::clamp(rate * dt, 0.0f, 1.0f);
}

float ComfortOptions::flickerHoldSeconds() { return gentleScares ? 1.0f / 6.0f : 0.0f; }

void describeComfortOptions(engine::Registry& r) {
    r.staticClass("ComfortOptions", [](engine::StaticClassBuilder& b) {
        b.field("captions", &ComfortOptions::captions).field("gentleScares", &ComfortOptions::gentleScares);
    });
}

}  // namespace game
