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
    if (mean > kSlow) {
        next = scale_ - kStep;
    } else if (scale_ < 1.0f) {
        // Up a step when the frame would still fit with the step's larger share of pixels:
        // the time grows with the pixels but for a part that does not (the interface, the
        // world's step), and the frame must stay a little below the limit, so that one step up
        // and down again never alternate.
        const float up = std::min(scale_ + kStep, 1.0f);
        const double grown = mean * (kFixedPart + (1.0 - kFixedPart) * double(up * up) / double(scale_ * scale_));
        if (grown < kSlow * kHeadroom) next = up;
    }
    // Whole tenths, so that steps down and up meet again.
    scale_ = std::clamp(std::round(next * 10.0f) / 10.0f, kLowest, 1.0f);
}

}  // namespace render
