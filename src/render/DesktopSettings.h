// The desktop's own settings, kept beside the saves in the data folder as settings.json:
// the input mode, full screen, the output volumes, the captions, gentler scares and death recap, the window's size and the share of the
// resolution the world is drawn at ("renderScale": "auto" or a number from 0.5 to 1) and the
// brightness ("brightness", 0 to 1, 0.5 as drawn; "brightnessCalibrated" once the first start's
// brightness screen has been through). A file with a bad entry keeps the
// good entries, names the file and the entry in the log, and is kept as settings.json.bad
// before the next write, so nothing the player wrote is lost.
#pragma once

#include <string>
#include <vector>

namespace render {

enum class InputMode { Touch, Keyboard };

struct DesktopSettings {
    InputMode input = InputMode::Touch;
    bool fullscreen = false;
    float masterVolume = 1;  // 0..1, over the game's own mixer
    float musicVolume = 1;
    float effectsVolume = 1;
    int windowWidth = 1280;
    int windowHeight = 720;
    float renderScale = 0;   // 0: automatic (see ResolutionScale.h)
    float brightness = 0.5f; // 0..1: the picture from darker to brighter, 0.5 as drawn
    bool captions = false;      // captions of heard sounds
    bool gentleScares = false;  // softer flashes and screamers, slower lamp flicker
    bool deathRecap = true;     // after a death, a short account of why
    bool brightnessCalibrated = false;  // the first start's brightness screen has been through
    bool recordSessions = false;  // every session's input is written to recordings/ (a replay)

    // Reads `path`; a missing file gives the defaults without an error. Bad entries are listed
    // in `errors` (file and entry named) and keep their defaults.
    static DesktopSettings load(const std::string& path, std::vector<std::string>& errors);
    // Writes through a temporary file and a rename; false with the reason.
    bool save(const std::string& path, std::string& error) const;
};

const char* inputModeName(InputMode m);

}  // namespace render
