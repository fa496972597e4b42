/*
 * Fills the level-choice panel from the counts in AllScore, at the start and on each call of
 * UpTextDetal. The level number indexes the buttons, the texts and the score arrays alike, and the
 * button list sets how far the loop runs.
 */
#include "game/menu/ChouseLevelDetalInfo.h"

#include <string>

#include "engine/ui/Selectable.h"
#include "game/state/AllScore.h"

namespace game {

namespace {
template <class V>
bool has(const V& array, size_t i) {
    // The array itself is tested before its size, as it may not be set.
    return array && i < array->size();
}
}  // namespace

void ChouseLevelDetalInfo::onStart() { UpTextDetal(); }

void ChouseLevelDetalInfo::UpTextDetal() {
    for (size_t i = 1; i < _LevelImag.size(); ++i) {
        if (i >= 2) {
            if (engine::SceneObject* b = _LevelImag[i].get())
                if (auto* button = b->getComponent<engine::Button>()) button->setEnabled(true);
            if (has(AllScore::LevelADSOpen, i)) (*AllScore::LevelADSOpen)[i] = true;
        }
        // A panel with more levels than the game keeps counts for shows what it can.
        if (i >= _Text_Detal_OnLevel.size()) continue;
        engine::Text* t = _Text_Detal_OnLevel[i].get();
        if (!t) continue;
        const int got = has(AllScore::_leveldetaleGet, i) ? (*AllScore::_leveldetaleGet)[i] : 0;
        const int need = has(AllScore::_levelDatalNeed, i) ? (*AllScore::_levelDatalNeed)[i] : 0;
        // With 3 delivered of 5 needed this reads "3/5"; a count that is missing shows as 0.
        t->text = std::to_string(got) + "/" + std::to_string(need);
    }
}

}  // namespace game
