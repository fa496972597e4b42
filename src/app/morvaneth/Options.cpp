#include "app/morvaneth/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

const char* usageText() {
    return "usage: morvaneth [--headless] [--scene N] [--frames N | --seconds S] [--dt SECONDS]\n"
           "                 [--seed N] [--data-dir DIR] [--lang CODE] [--scenario FILE]\n"
           "                 [--project FILE] [--fresh-data] [--fullscreen] [--input touch|keyboard]\n"
           "                 [--captions] [--gentle-scares] [--gles]\n"
           "                 [--autoplay [--difficulty ghost|easy|hard]] [--record FILE]\n";
}

// Succeeds only when the number runs to the end of the string: "12x" stops strtol at the x and
// fails. `out` is written even on failure, so look at the result first.
static bool toLong(const std::string& s, long& out) {
    // strtol would read an empty string as 0 with the end pointer on the terminator, which the
    // test below would accept.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older error would make a good
    // number fail.
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

static bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Overflow such as 1e999 comes back as infinity, and strtod also reads "inf" and "nan";
    // isfinite turns all of them away.
    return *end == '\0' && std::isfinite(out);
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` onto the next argument, so the loop does not read it again as a flag. Whatever
        // stands there is taken: "--lang --gles" sets the language to "--gles". `a` stays bound to
        // the flag itself, for the messages.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long n = 0;
        double d = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--fresh-data") o.freshData = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--gles") o.gles = true;
        else if (a == "--captions") o.captions = true;
        else if (a == "--gentle-scares") o.gentleScares = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--autoplay") o.autoplay = o.headless = true;
        else if (a == "--difficulty") {
            auto v = value("ghost, easy or hard");
            if (!v) return std::nullopt;
            if (*v == "ghost") o.difficulty = 0;
            else if (*v == "easy") o.difficulty = 1;
            else if (*v == "hard") o.difficulty = 2;
            else return error = "--difficulty: expected ghost, easy or hard, got '" + *v + "'", std::nullopt;
        }
        else if (a == "--scene") {
            auto v = value("a scene index");
            if (!v) return std::nullopt;
            // The comma operator sets the message first and then returns nullopt, as in the other
            // checks of this form.
            if (!toLong(*v, n) || n < 0) return error = "--scene: expected a scene index (0 or more), got '" + *v + "'", std::nullopt;
            o.scene = int(n);
            // Scene 0 is also the default, so runAutoplay needs this to tell "--scene 0" (that
            // scene only) from no flag (the whole game).
            o.sceneGiven = true;
        } else if (a == "--frames") {
            auto v = value("a frame count");
            if (!v) return std::nullopt;
            if (!toLong(*v, n) || n < 0) return error = "--frames: expected a frame count (0 or more), got '" + *v + "'", std::nullopt;
            o.frames = n;
        } else if (a == "--seconds") {
            auto v = value("a time in seconds");
            if (!v) return std::nullopt;
            if (!toDouble(*v, d) || d < 0) return error = "--seconds: expected seconds (0 or more), got '" + *v + "'", std::nullopt;
            o.seconds = d;
        } else if (a == "--dt") {
            auto v = value("a frame time in seconds");
            if (!v) return std::nullopt;
            // runHeadless divides by the frame time, so zero is refused here: 2 seconds at 0.5
            // make 4 frames.
            if (!toDouble(*v, d) || d <= 0 || d > 1) return error = "--dt: expected a frame time in (0, 1] seconds, got '" + *v + "'", std::nullopt;
            o.dt = float(d);
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            if (!toLong(*v, n) || n < 0) return error = "--seed: expected a whole number (0 or more), got '" + *v + "'", std::nullopt;
            o.seed = (unsigned long long)n;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            // An empty dataDir in Options means the platform's folder, so an explicit empty name
            // is an error and not a silent default.
            if (v->empty()) return error = "--data-dir: the folder name is empty", std::nullopt;
            o.dataDir = *v;
        } else if (a == "--lang") {
            auto v = value("a language code");
            if (!v) return std::nullopt;
            o.lang = *v;
        } else if (a == "--record") {
            auto v = value("a file to record the run's input into");
            if (!v) return std::nullopt;
            o.record = *v;
        } else if (a == "--scenario") {
            auto v = value("a scenario file");
            if (!v) return std::nullopt;
            o.scenario = *v;
        } else if (a == "--project") {
            auto v = value("a project file");
            if (!v) return std::nullopt;
            o.project = *v;
        } else if (a == "--input") {
            auto v = value("touch or keyboard");
            if (!v) return std::nullopt;
            if (*v != "touch" && *v != "keyboard") return error = "--input: expected touch or keyboard, got '" + *v + "'", std::nullopt;
            o.input = *v;
        } else {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    // Both start at -1 and the parser refuses negatives, so 0 or more means the flag was given,
    // even as "--frames 0".
    if (o.frames >= 0 && o.seconds >= 0) {
        error = "--frames and --seconds exclude each other";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
