// morvaneth-map: draws a level from above as a PNG, for level designers.
//   morvaneth-map --scene N --out FILE.png [--difficulty ghost|easy|hard] [--seed N]
//                 [--project FILE] [--scale PX_PER_M] [--cut HEIGHT] [--seconds S]
// The level is entered as the game enters it (the menu first, the difficulty chosen there),
// run for a moment so its controller and spawners have placed what they place, and drawn.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/morvaneth-map/MapDraw.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "game/Game.h"

#ifndef MORV_CONTENT_DIR
#define MORV_CONTENT_DIR "content"
#endif

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: morvaneth-map --scene N --out FILE.png [--difficulty ghost|easy|hard] [--seed N]\n"
    "                     [--project FILE] [--scale PX_PER_M] [--cut HEIGHT] [--seconds S]\n";

// strtod stops at the first character it cannot use, so the text passes only when that is the
// terminator: "12.5" does, "12px" does not. errno is cleared first because strtod sets it on a
// range error such as "1e999" but does not reset it on success. isfinite turns away "inf" and
// "nan", which strtod accepts. out may be written even when the result is false.
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(out);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "morvaneth-map: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int scene = -1, difficulty = 1;
    unsigned long long seed = 1;
    double seconds = 1, scale = 12;
    std::optional<float> cut;
    std::string out, project = std::string(MORV_CONTENT_DIR) + "/project.json";
    // Three sources in rising order: the compiled-in folder, this variable, then --project below,
    // which names the file itself and not its folder.
    if (const char* c = std::getenv("MORVANETH_CONTENT")) project = std::string(c) + "/project.json";
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The flags below take a value, and the next argument is that value whatever it looks
        // like: after "--out --seed" the file is called "--seed".
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        const std::string& v = args[++i];
        double n = 0;
        if (a == "--scene") {
            // The floor test refuses 2.5 but lets both 2 and 2.0 through.
            if (!number(v, n) || n < 0 || n != std::floor(n)) return fail("--scene " + v + ": expected a scene index");
            scene = int(n);
        } else if (a == "--out") {
            out = v;
        } else if (a == "--difficulty") {
            if (v == "ghost") difficulty = 0;
            else if (v == "easy") difficulty = 1;
            else if (v == "hard") difficulty = 2;
            else return fail("--difficulty " + v + ": expected ghost, easy or hard");
        } else if (a == "--seed") {
            if (!number(v, n) || n < 0 || n != std::floor(n)) return fail("--seed " + v + ": expected a whole number");
            seed = (unsigned long long)n;
        } else if (a == "--project") {
            project = v;
        } else if (a == "--scale") {
            if (!number(v, n) || n < 1 || n > 200) return fail("--scale " + v + ": expected pixels per metre from 1 to 200");
            scale = n;
        } else if (a == "--cut") {
            if (!number(v, n)) return fail("--cut " + v + ": expected a height in metres");
            cut = float(n);
        } else if (a == "--seconds") {
            if (!number(v, n) || n < 0 || n > 600) return fail("--seconds " + v + ": expected 0 to 600");
            seconds = n;
        } else {
            return fail("unknown flag " + a);
        }
    }
    if (scene < 0) return fail("--scene is needed");
    if (out.empty()) return fail("--out is needed");

    engine::registerEngineTypes(engine::registry());
    game::registerTypes(engine::registry());
    std::vector<std::string> errors;
    auto g = engine::makeGame(project, errors);
    if (!g) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    engine::World& world = *g->world;
    // The upper bound can only be tested now, because the count comes from the loaded project:
    // with 6 scenes, 5 is the last index accepted.
    if (scene >= world.allSceneCount()) return fail("--scene " + std::to_string(scene) + ": " + world.sceneListText());
    // A data folder of its own, so no saved game changes what the map shows.
    std::error_code ec;
    // The process id keeps two maps drawn at once out of each other's folder. remove_all then
    // empties what an earlier process with the same id may have left.
    const fs::path data = fs::temp_directory_path(ec) / ("morvaneth-map-" + std::to_string(::getpid()));
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    world.environment().dataDir = data.string();
    world.environment().language = "en";
    world.environment().headless = true;
    // Must come before enterScene, which runs the level's spawners: seeding after it would leave
    // their draws independent of --seed.
    world.random().reseed(seed);

    if (!app::enterScene(world, scene, difficulty, seconds)) return 2;

    app::MapOptions mo;
    mo.pixelsPerMetre = float(scale);
    // Without --cut this stays empty, which selects the default height relative to the player.
    mo.cutHeight = cut;
    static const char* names[] = {"ghost", "easy", "hard"};
    // When the path has no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is kept. Scene 0 is the menu and gets no difficulty. Scene 3 with the defaults reads
    // "scene 3 (project.json), easy, seed 1".
    mo.title = "scene " + std::to_string(scene) + " (" + project.substr(project.find_last_of('/') + 1) + ")" +
               (scene ? std::string(", ") + names[difficulty] : std::string()) + ", seed " + std::to_string(seed);
    const app::MapResult r = app::drawMap(world, out, mo);
    // Removed before the result is looked at, so a failed drawing passes through here too.
    fs::remove_all(data, ec);
    if (!r.ok) {
        std::fprintf(stderr, "morvaneth-map: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("%s: %d x %d px, %.1f px/m\n", out.c_str(), r.width, r.height, r.pixelsPerMetre);
    // Kinds the level has none of are left out of the printed list.
    for (const auto& k : r.kinds)
        if (k.count) std::printf("  %-24s %d\n", k.kind.c_str(), k.count);
    return 0;
}
