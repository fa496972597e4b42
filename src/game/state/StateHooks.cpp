/*
 * Keeps the shared hooks and supplies the fallbacks for empty ones.
 */
#include "game/state/StateHooks.h"

#include "game/ui/TextTables.h"

namespace game {

StateHooks& stateHooks() {
    // Constructed on the first call, so callers need no set-up order.
    static StateHooks hooks;
    return hooks;
}

std::shared_ptr<std::vector<bool>> currentDoorKeys() {
    const StateHooks& h = stateHooks();
    return h.doorKeys ? h.doorKeys() : nullptr;
}

std::string currentText(int id) {
    const StateHooks& h = stateHooks();
    if (h.text) return h.text(id);
    return std::string(textAt(kTextsEN, id));
}

}  // namespace game
