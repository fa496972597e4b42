#include "render/ResolutionScale.h"

#include <algorithm>
#include <cmath>

namespace render {

ResolutionScale::ResolutionScale(float fixed)
    : asked_(fixed <= 0 ? 0.0f : fixed), automatic_(fixed <= 0), scale_(fixed <= 0 ? 1.0f : std::clamp(fixed, kLowest, 1.0f)) {}

void ResolutionScale::frame(double drawMilliseconds) {
    if (!automatic_ || !(drawMilliseconds >= 0)) return;
    sum_ += drawMilliseconds;
    if (++frames_ < kFramesPerDecision) return;
    // The mean of the last frames decides, so that one slow frame (a shader built on first
    // use, a hiccup of the system) changes nothing.
    const double mean = sum_ / frames_;
    sum_ = 0;
    frames_ = 0;
    float next = scale_;
    if (mean > kSlow) next = scale_ - kStep;
    else if (mean < kFast) next = scale_ + kStep;
    // Whole tenths, so that steps down and up meet again.
    scale_ = std::clamp(std::round(next * 10.0f) / 10.0f, kLowest, 1.0f);
}

}  // namespace render
