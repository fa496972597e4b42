// Values of a save record that read correctly but cannot be right: a flipped bit, a file of
// another version, a hand-edited file. Each is clamped to what the game can play, with one
// line per field naming the field, the value read and the value used; the record keeps its
// format, so writing it again gives a file the original game reads.
#pragma once

#include <string>
#include <vector>

#include "game/state/SaveLoad.h"

namespace game {

// `sceneCount`: scenes in the build list; `levelNeeds`: clock details each scene index needs
// (the delivered counts cannot pass them); `fullHealth`: the most resurrection crystals.
std::vector<std::string> checkProgressValues(SaveLoad::PlayerDataV& record, int sceneCount,
                                             const std::vector<int>& levelNeeds, int fullHealth);
std::vector<std::string> checkMenuValues(SaveLoad::Datamenu& record);

}  // namespace game
