// What the game state and the save files need from parts of the game that live in other
// folders: the inventory's door keys (InventDoorKeys), the game-flow controller's level count
// (MenuGlav), the current text table (Leng_select) and the level content registry
// (InfoDetaleOnLevel). Their owners install the hooks when they exist; a hook left empty makes
// the step that needs it do nothing, so the state works on its own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct StateHooks {
    // InventDoorKeys.RessetKeyLevel(): clears the door keys of the level.
    std::function<void()> resetKeyLevel;
    // InventDoorKeys.keys: the door-key array object (read, not copied).
    std::function<std::shared_ptr<std::vector<bool>>()> doorKeys;
    // InventDoorKeys.keys = array: the inventory takes that array object as its keys.
    std::function<void(std::shared_ptr<std::vector<bool>>)> setDoorKeys;
    // How many per-level entries, from entry 0, the full reset clears (the game-flow
    // controller: through its last level); nullopt while there is none.
    std::function<std::optional<int>()> levelCount;
    // Leng_select._langQestTextInfo[id]: the text of that id in the current language. Unset,
    // the English table is used.
    std::function<std::string(int)> text;
};

// The process-wide hooks.
StateHooks& stateHooks();

// The door keys through the hook; null without an inventory.
std::shared_ptr<std::vector<bool>> currentDoorKeys();
// Text `id` of the current table; "" for an id without text.
std::string currentText(int id);

// The level content registry as the save sees it. InfoDetaleOnLevel derives from it (and from
// engine::Component); SaveLoad finds it by type.
class LevelContentRecorder {
public:
    virtual ~LevelContentRecorder() = default;
    // Rewrites the active level's entries of AllScore's three maps and clears
    // AllScore::_PlayerDiedAll. False when the level could not be recorded; the progress file
    // is then not written, so the previous one stays whole.
    virtual bool DetalFoSave() = 0;
};

}  // namespace game
