/*
 * Translates between the list's options and the game's language codes, in both directions. A pick
 * goes through DRmenuSell to Leng_select, and onUpdate copies the code in force back into the
 * list.
 */
#include "game/ui/DropDaunLengSell.h"

#include "engine/core/World.h"
#include "game/menu/LevelDifficul.h"
#include "game/state/AllScore.h"
#include "game/ui/Leng_select.h"

namespace game {

// This order is repeated in optionOfCode and DRmenuSell; change all three together.
void DropDaunLengSell::onCreate() { _langvich = {"English", "Русский", "Deutsch", "Français", "Español"}; }

void DropDaunLengSell::onStart() {
    _leveldif = world().findObjectOfType<LevelDifficul>();
    if (!_dropd) _dropd = getComponent<engine::Dropdown>();
    if (engine::Dropdown* d = _dropd.get()) d->AddOptions(_langvich);
    langsell = AllScore::LangSel;
    LangNow(langsell);
    if (LevelDifficul* l = _leveldif.get()) l->DificalList();
}

void DropDaunLengSell::onUpdate() {
    engine::Dropdown* d = _dropd.get();
    const int option = optionOfCode(AllScore::LangSel);
    // An open list is left alone until it closes, as is one whose code has no option.
    if (!d || option < 0 || d->value == option || d->expanded()) return;
    // Notifying here would report a mere refresh as a new choice.
    d->SetValueWithoutNotify(option);
    d->RefreshShownValue();
}

int DropDaunLengSell::optionOfCode(int code) {
    switch (code) {
        case 1: return 1;
        case 2: return 0;
        case 3: return 2;
        case 4: return 3;
        case 5: return 4;
        default: return -1;
    }
}

void DropDaunLengSell::LangNow(int Len) {
    const int option = optionOfCode(Len);
    engine::Dropdown* d = _dropd.get();
    if (option < 0 || !d) return;
    d->SetValue(option);
}

void DropDaunLengSell::DRmenuSell() {
    engine::Dropdown* d = _dropd.get();
    if (!d) return;
    // The inverse of optionOfCode: option 0 selects English, whose code 2 maps back to option 0.
    switch (d->value) {
        case 0: Leng_select::USLang(); break;
        case 1: Leng_select::RULang(); break;
        case 2: Leng_select::DutchLang(); break;
        case 3: Leng_select::FRLang(); break;
        case 4: Leng_select::EspanLang(); break;
        default: return;
    }
    // Searches again if the reference found at start is empty.
    if (!_leveldif) _leveldif = world().findObjectOfType<LevelDifficul>();
    if (LevelDifficul* l = _leveldif.get()) l->DificalList();
}

}  // namespace game
