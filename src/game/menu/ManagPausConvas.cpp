/*
 * Copies three AllScore counters into their texts each frame, so code that changes a counter need
 * not notify this canvas.
 */
#include "game/menu/ManagPausConvas.h"

#include <string>

#include "game/state/AllScore.h"

namespace game {

void ManagPausConvas::onUpdate() {
    if (engine::Text* t = _ghostText.get()) t->text = std::to_string(AllScore::_ghostKristall);
    if (engine::Text* t = _kompassText.get()) t->text = std::to_string(AllScore::_kompasGet);
    if (engine::Text* t = _kristalLifeText.get()) t->text = std::to_string(AllScore::CurentPlayerHelth);
}

}  // namespace game
