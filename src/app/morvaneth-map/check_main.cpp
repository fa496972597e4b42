// morvaneth-check: the content check over every scene of the build list (each level in each
// difficulty), the scenes outside it (the endings) and every template; exits 1 when it finds
// an error.
//   morvaneth-check [--project FILE] [--scene N] [--difficulty ghost|easy|hard] [--quiet]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/morvaneth-map/ContentCheck.h"
#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "game/Game.h"

#ifndef MORV_CONTENT_DIR
#define MORV_CONTENT_DIR "content"
#endif

namespace fs = std::filesystem;

namespace {
const char* kUsage = "usage: morvaneth-check [--project FILE] [--scene N] [--difficulty ghost|easy|hard] [--quiet]\n";
int fail(const std::string& m) {
    std::fprintf(stderr, "morvaneth-check: %s\n%s", m.c_str(), kUsage);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string project = std::string(MORV_CONTENT_DIR) + "/project.json";
    if (const char* c = std::getenv("MORVANETH_CONTENT")) project = std::string(c) + "/project.json";
    int onlyScene = -1, onlyDifficulty = -1;
    bool quiet = false;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--quiet") {
            quiet = true;
            continue;
        }
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--project") project = v;
        else if (a == "--scene") {
            char* end = nullptr;
            onlyScene = int(std::strtol(v.c_str(), &end, 10));
            if (v.empty() || *end || onlyScene < 0) return fail("--scene " + v + ": expected a scene index");
        } else if (a == "--difficulty") {
            onlyDifficulty = v == "ghost" ? 0 : v == "easy" ? 1 : v == "hard" ? 2 : -2;
            if (onlyDifficulty == -2) return fail("--difficulty " + v + ": expected ghost, easy or hard");
        } else return fail("unknown flag " + a);
    }

    engine::registerEngineTypes(engine::registry());
    game::registerTypes(engine::registry());
    std::error_code ec;
    const fs::path data = fs::temp_directory_path(ec) / ("morvaneth-check-" + std::to_string(::getpid()));
    app::CheckReport report;
    std::vector<std::string> errors;
    auto probe = engine::makeGame(project, errors);
    if (!probe) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    // The build list (the menu and the levels), then the scenes outside it (the endings).
    const int sceneCount = probe->world->allSceneCount();
    const int levelsEnd = probe->world->sceneCount();
    const std::string sceneList = probe->world->sceneListText();
    const std::string contentDir = probe->project.contentDir;
    probe.reset();
    if (onlyScene >= sceneCount)
        return fail("--scene " + std::to_string(onlyScene) + ": " + sceneList);
    for (int scene = 0; scene < sceneCount; ++scene) {
        if (onlyScene >= 0 && scene != onlyScene) continue;
        for (int d = 0; d < 3; ++d) {
            // The menu and the endings are entered once; a level in each difficulty.
            const bool level = scene > 0 && scene < levelsEnd;
            if ((!level && d > 0) || (onlyDifficulty >= 0 && level && d != onlyDifficulty)) continue;
            // Each entry in a fresh world and an empty data folder, as a new player meets it.
            auto g = engine::makeGame(project, errors);
            if (!g) return 2;
            fs::remove_all(data, ec);
            fs::create_directories(data, ec);
            engine::World& w = *g->world;
            w.environment().dataDir = data.string();
            w.environment().language = "en";
            w.environment().headless = true;
            app::checkScene(w, scene, d, report);
            g.reset();
            game::resetRunState();
        }
    }
    if (onlyScene < 0) app::checkPlacedTypes(contentDir, report);
    fs::remove_all(data, ec);
    for (const auto& f : report.findings)
        if (!quiet || !f.warning) std::printf("%s\n", f.text().c_str());
    const int failed = report.errors();
    std::printf("content check: %d scene entries, %d points, %d errors, %d warnings\n", report.scenesChecked,
                report.pointsChecked, failed, int(report.findings.size()) - failed);
    return failed ? 1 : 0;
}
