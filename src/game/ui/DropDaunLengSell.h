// DropDaunLengSell: the language drop-down list. Its options are in the order English,
// Russian, German, French, Spanish; the language codes are Russian 1, English 2, German 3,
// French 4, Spanish 5. After a choice the difficulty list is rebuilt in the new language.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

namespace game {

class LevelDifficul;

class DropDaunLengSell : public engine::Component {
public:
    int langsell = 0;                        // the code read when it first became active
    engine::Ref<engine::Dropdown> _dropd;    // none: the drop-down on this object
    engine::Ref<LevelDifficul> _leveldif;    // found by type
    std::vector<std::string> _langvich;      // the five option names, made at creation

    void onCreate() override;
    void onStart() override;
    // Every list shows the language in force, however it was chosen (the other list, the
    // system language): the menus' and the help panel's lists never disagree.
    void onUpdate() override;
    // Shows language code `Len` in the list (any other code leaves it).
    void LangNow(int Len);
    // Applies the list's current option.
    void DRmenuSell();

    static int optionOfCode(int code);  // -1 for an unknown code
};

}  // namespace game
