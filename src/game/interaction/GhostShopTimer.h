// GhostShopTimer: the ghost shop's cool-down. Ready at first; each crystal taken from the shop
// (Timeractive) runs the cool-down, counting the seconds down on its text and dial, and the
// shop is ready again at its end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GhostShopTimer : public engine::Component {
public:
    engine::Ref<engine::Text> _timeText;          // setting: the countdown
    engine::Ref<engine::SceneObject> _cristalactive;  // setting: shown while ready
    engine::Ref<engine::Image> _timerImage;       // setting: the dial
    float _timerSec = 120;   // seconds of the cool-down
    float _timerchek = 0;    // seconds left of the cool-down (full when the shop is created)
    bool _TimerOff = false;  // ready

    void Timeractive();
    void onCreate() override;

private:
    engine::Routine TimerGo();
};

}  // namespace game
