// The words of the death recap, in the five languages: a table of its own beside the 140-slot
// text tables (its lines take numbers filled in by the recap).
#pragma once

#include <string>
#include <string_view>

namespace game {

enum class RecapLine {
    Title,         // "What happened"
    SeenFrom,      // "{who} saw you from {m} m"
    CaughtBy,      // "{who} caught you" (when it never stood off to see him)
    DrawnByWalk,   // it came to his footsteps
    DrawnByRun,    // it came to him running
    DrawnByNoise,  // a falling thing drew it
    HintSeen,
    HintHeard,
    Zone,
    Fall,          // "You fell {m} m"
    FellAway,      // airborne too long
    HintFall,
    Trap,
    Unknown,
    Skip,
    Setting,       // the option's label in the help panel
    Scarecrow,
    Creature,
    Watchmaker,
    Monster,
};

// The line in a language code (1 Russian, 2 English, 3 German, 4 French, 5 Spanish; English for
// any other), with "{who}" and "{m}" replaced by the given words.
std::string recapText(RecapLine line, int langCode, std::string_view who = {}, std::string_view metres = {});

}  // namespace game
