// Command-line flags of `morvaneth`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int scene = 0;
    long frames = -1;           // run this many frames (after the scenario, if any)
    double seconds = -1;        // or this much time
    float dt = 1.0f / 60.0f;    // frame time of the headless runner
    unsigned long long seed = 1;
    std::string dataDir;        // empty: the platform's data folder
    std::string lang;           // empty: the system language
    std::string scenario;
    std::string project;        // empty: content/project.json
    bool freshData = false;     // remove earlier save files from the data folder first
    bool fullscreen = false;
    bool gles = false;          // draw on an OpenGL ES 3.0 context, as phones do
    bool captions = false;      // captions of heard sounds on (the comfort option)
    bool gentleScares = false;  // gentler scares on
    std::string input;          // "touch" or "keyboard"; empty: the saved setting
    bool help = false;
    bool autoplay = false;      // the bot plays (headless)
    int difficulty = 1;         // the bot's choice: 0 ghost, 1 easy, 2 hard
    bool sceneGiven = false;    // --scene was on the command line
    std::string record;         // write every input of the run into this scenario file
};

// Parses argv; nullopt with a message naming the bad flag.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace app
