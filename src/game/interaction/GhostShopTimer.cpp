/*
 * Runs the cool-down as a routine that ticks once a second and shows either the crystal or the
 * countdown text. _TimerOff is both the ready sign and the guard that keeps a second routine from
 * starting.
 */
#include "game/interaction/GhostShopTimer.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game {

void GhostShopTimer::onCreate() {
    if (engine::Text* t = _timeText.get()) t->setEnabled(false);
    _TimerOff = true;
    if (engine::SceneObject* o = _cristalactive.get()) o->setActive(true);
    _timerSec = 120;
    // Nothing is left to count at first: the first crystal leaves the shop ready at once, and
    // every later one starts the whole cool-down.
    _timerchek = 0;
}

void GhostShopTimer::Timeractive() {
    if (_TimerOff) startRoutine("TimerGo", TimerGo());
}

engine::Routine GhostShopTimer::TimerGo() {
    _TimerOff = false;
    if (engine::SceneObject* o = _cristalactive.get()) o->setActive(false);
    if (engine::Text* t = _timeText.get()) t->setEnabled(true);
    // From 120 the first tick shows 119 and sets the dial to 119/120; the last shows 0 and still
    // waits its second, so there are 120 waits. The counter is refilled at the end for the next
    // call.
    for (;;) {
        if (_timerchek > 0) {
            _timerchek -= 1;
            if (engine::Image* i = _timerImage.get()) i->fillAmount = _timerSec > 0 ? _timerchek / _timerSec : 0;
            if (engine::Text* t = _timeText.get()) t->text = std::to_string(int(_timerchek));
            co_await engine::seconds(1);
            continue;
        }
        _timerchek = _timerSec;
        if (engine::Image* i = _timerImage.get()) i->fillAmount = 1;
        if (engine::SceneObject* o = _cristalactive.get()) o->setActive(true);
        if (engine::Text* t = _timeText.get()) t->setEnabled(false);
        _TimerOff = true;
        co_return;
    }
}

}  // namespace game
