// The level content registry as the save sees it. InfoDetaleOnLevel derives from it (and from
// engine::Component); SaveLoad finds it by type, so the progress file can be written in a
// world without a level.
#pragma once

namespace game {

class LevelContentRecorder {
public:
    virtual ~LevelContentRecorder() = default;
    // Rewrites the active level's entries of AllScore's three maps and clears
    // AllScore::_PlayerDiedAll. False when the level could not be recorded; the progress file
    // is then not written, so the previous one stays whole.
    virtual bool DetalFoSave() = 0;
};

}  // namespace game
