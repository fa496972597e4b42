// Fading: the full-screen fade on "FadeImag" below the fade canvas of "All MENU". The look and
// the timing are the animation controller's: its bool "ONOFF" fades the image to black (true)
// or back (false). While dark the image catches the pointer, so nothing under it can be
// pressed, and the loading message shows.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game {

class Fading : public engine::Component {
public:
    engine::Ref<engine::Graphic> _fadeImag;     // the image on this object
    engine::Ref<engine::Animator> _anim;        // on this object: bool "ONOFF"
    engine::Ref<engine::Text> _daunlaodText;    // setting: loading message shown while dark
    float _tm = 0;                              // no effect
    float _animSpeed = 1;                       // no effect
    float _flashSpeed = 0;                      // no effect
    float _flashTime = 2;                       // set by FadeWstart, read by nothing
    float _flashTimeStart = 3;                  // no effect
    float _flashTimeEnd = 0.8f;                 // no effect
    engine::Color FlashColour{0, 0, 0, 0};      // set by FadeWstart, read by nothing
    bool _darkimg = false;                      // set by FadeWstart, read by nothing
    engine::Color Startcol{0, 0, 0, 0};         // no effect
    bool _testb = false, _blakOK = false, _cler = false;  // no effect
    float _timeUp = 0, _timeoff = 0;            // no effect

    void onStart() override;
    void FOn();   // to black
    void Foff();  // back in
    // Called by exits and teleporters; records a flash that nothing draws.
    void FadeWstart(float _tmzaderjka);

private:
    void takeParts();
};

}  // namespace game
