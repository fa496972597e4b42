// LevelDifficul: the difficulty selector on the persistent menu. Ids: 0 Ghost mode (monsters do
// no damage), 1 easy, 2 hard. The id is held in AllScore.DifficultLevel (read by the enemies)
// and in _deficultID (read by the level controller); Ghost mode itself is AllScore._ghostOK.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class Leng_select;

class LevelDifficul : public engine::Component {
public:
    int _difficul = 0;                          // no effect
    engine::Ref<engine::Dropdown> _dropdDiff;   // setting: the difficulty drop-down
    std::vector<std::string> difficulList;      // the three option texts last given to it
    engine::Ref<Leng_select> _lengs;            // no effect
    int _lengnow = 0;                           // language when the list was rebuilt
    int _deficultID = 0;                        // the chosen difficulty id
    bool ChengLeng = false;                     // no effect
    engine::Ref<engine::Text> _textinfoLevel;   // "START_MENU/Text_ForLevel_Info"

    void onStart() override;
    // Rebuilds the drop-down in the current language and the Ghost info line.
    void DificalList();
    // Sets difficulty 0, 1 or 2 (other values change nothing), then rebuilds the list.
    void DifficulNow(int Len);
    // Takes the drop-down's value.
    void DifficulSell();

private:
    void findInfoLine();
};

}  // namespace game
