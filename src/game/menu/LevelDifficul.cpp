/*
 * Keeps the difficulty id in step between the drop-down, AllScore::DifficultLevel and _deficultID.
 * DificalList writes the stored level into the drop-down, DifficulSell takes the player's choice
 * out of it, and DifficulNow sets all of them for an id from 0 to 2 before rebuilding the list.
 */
#include "game/menu/LevelDifficul.h"

#include "engine/core/World.h"
#include "game/Links.h"
#include "game/state/AllScore.h"
#include "game/ui/Leng_select.h"

namespace game {

void LevelDifficul::findInfoLine() {
    if (engine::SceneObject* o = links::findPath(*this, "START_MENU/Text_ForLevel_Info"))
        _textinfoLevel = o->getComponent<engine::Text>();
}

void LevelDifficul::onStart() {
    findInfoLine();
    if (engine::Dropdown* d = _dropdDiff.get()) d->SetValue(0);
    DificalList();
}

void LevelDifficul::DificalList() {
    engine::Dropdown* d = _dropdDiff.get();
    difficulList = {Leng_select::text(90), Leng_select::text(35), Leng_select::text(36)};
    if (d) {
        // Without the clearing, each rebuild would append three more entries.
        d->ClearOptions();
        d->AddOptions(difficulList);
        // The selection is set once the new options are in, because it is an index into them.
        d->SetValue(AllScore::DifficultLevel);
    }
    _lengnow = Leng_select::_langSelekt;
    if (d) d->RefreshShownValue();
    if (_deficultID == 0) {
        if (!_textinfoLevel) findInfoLine();
        if (engine::Text* t = _textinfoLevel.get()) {
            t->setEnabled(true);
            t->text = Leng_select::text(91);
        }
    } else if (engine::Text* t = _textinfoLevel.get()) {
        t->setEnabled(false);
    }
}

void LevelDifficul::DifficulNow(int Len) {
    if (Len >= 0 && Len <= 2) {
        if (engine::Dropdown* d = _dropdDiff.get()) d->SetValue(Len);
        AllScore::DifficultLevel = Len;
        _deficultID = Len;
    }
    DificalList();
}

void LevelDifficul::DifficulSell() {
    engine::Dropdown* d = _dropdDiff.get();
    if (!d) return;
    // Option positions are the ids: picking the third entry gives 2, which is stored as the level,
    // clears _ghostOK and hides the info line.
    const int v = d->value;
    if (v == 1 || v == 2) {
        AllScore::DifficultLevel = v;
        _deficultID = v;
        if (engine::Text* t = _textinfoLevel.get()) t->setEnabled(false);
        AllScore::_ghostOK = false;
    } else if (v == 0) {
        AllScore::DifficultLevel = 0;
        AllScore::_ghostOK = true;
        _deficultID = 0;
    }
}

}  // namespace game
