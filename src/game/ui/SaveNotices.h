// What the player is told when a save file could not be read and its backup was used, in the
// five languages: a table of its own beside the 140-slot text tables.
#pragma once

#include <string_view>

namespace game {

// The notice in a language code (1 Russian, 2 English, 3 German, 4 French, 5 Spanish); English for
// any other code.
std::string_view saveRestoredNotice(int langCode);

}  // namespace game
