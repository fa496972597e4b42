// Game time and real time. Game time is real time times the time scale; real time runs on
// while the game is paused (time scale 0). The frame time is capped so that a stall does not
// tunnel bodies through walls.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    double time = 0;              // game seconds since start
    double realTime = 0;          // real seconds since start
    float deltaTime = 0;          // game seconds of this frame (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // physics step, seconds
    float maximumDeltaTime = 0.1f;  // frame-time cap, seconds
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
