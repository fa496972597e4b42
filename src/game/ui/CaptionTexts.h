// The captions' words, a table of their own beside the 140-slot text tables: what a sound is
// ("A scream") and where it comes from ("behind"), in the five languages. A caption line is the
// sound followed by its direction: "A scream behind", "Крик сзади".
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

enum class CaptionSound : int {
    Footsteps,
    DoorCreaks,
    Scream,
    Growl,
    Whisper,
    SomethingFalls,
    Humming,
    Shot,
    Ticking,
    Breathing,
    Count
};

enum class CaptionDirection : int { Ahead, Behind, Left, Right, Near, Count };

inline constexpr int kCaptionSounds = int(CaptionSound::Count);
inline constexpr int kCaptionDirections = int(CaptionDirection::Count);

struct CaptionTable {
    std::array<std::string_view, kCaptionSounds> sounds;
    std::array<std::string_view, kCaptionDirections> directions;
    std::string_view captionsOption;  // the help panel's labels of the two options
    std::string_view gentleOption;
};

// The table of a language code (1 Russian, 2 English, 3 German, 4 French, 5 Spanish); English for
// any other code.
const CaptionTable& captionTable(int langCode);

// "A scream behind" in that language.
std::string captionLine(int langCode, CaptionSound sound, CaptionDirection direction);

}  // namespace game
