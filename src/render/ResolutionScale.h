// How much of the window's resolution the world is drawn at. A fixed share, or, set to
// automatic, the share that keeps the drawing within a 60 Hz frame: a software renderer or a
// weak GPU draws the world at fewer pixels (down to half the width and height) and the picture
// is stretched to the window; the interface is always drawn at full resolution.
#pragma once

namespace render {

class ResolutionScale {
public:
    static constexpr float kLowest = 0.5f;
    // 0 is automatic; otherwise the share, kept within [kLowest, 1].
    explicit ResolutionScale(float fixed = 1);

    bool automatic() const { return automatic_; }
    // What was asked for: 0 automatic, else the share.
    float asked() const { return asked_; }
    float scale() const { return scale_; }
    // One frame's drawing time, from the first draw call to the finished picture.
    void frame(double drawMilliseconds);

    // Drawing slower than this lowers the share (a 60 Hz frame is 16.7 ms; the world's step and
    // the swap take the rest); it rises again when the frame, grown with the next step's
    // pixels (all but kFixedPart of it), would stay below kSlow times kHeadroom.
    static constexpr double kSlow = 15.0, kHeadroom = 0.95, kFixedPart = 0.25;
    static constexpr int kFramesPerDecision = 30;
    static constexpr float kStep = 0.1f;

private:
    float asked_ = 1;
    bool automatic_ = false;
    float scale_ = 1;
    double sum_ = 0;
    int frames_ = 0;
};

}  // namespace render
