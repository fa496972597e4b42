/*
 * Prepares a new world from the options before its first scene, and holds the helpers around that:
 * finding the project file, clearing old saves, and entering a level through the main menu.
 * setupWorld fills the environment first, then lets the platform settle the folder and language,
 * and only then touches files. desktopStart decides whether a level goes through the menu;
 * chooseLevel carries that out once the menu is ready.
 */
#include "app/morvaneth/Setup.h"

#include <chrono>
#include <cctype>
#include <filesystem>

#include "engine/platform/Platform.h"
#include "game/events/ComfortOptions.h"
#include "game/menu/MenuGlav.h"
#include "game/state/AllScore.h"

#ifndef MORV_CONTENT_DIR
#define MORV_CONTENT_DIR "content"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

// A save being written is "<file>.tmp-<process id>"; the desktop settings' is "<file>.tmp".
bool temporaryFile(const std::string& name) {
    // For "a.sv.tmp-12" the rest after ".tmp" is "-12", which passes; "a.tmpx" and "a.tmp-" do
    // not.
    const size_t at = name.rfind(".tmp");
    if (at == std::string::npos) return false;
    const std::string_view rest = std::string_view(name).substr(at + 4);
    if (rest.empty()) return true;
    if (rest.front() != '-' || rest.size() == 1) return false;
    for (char c : rest.substr(1))
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string projectFile(const Options& o, const engine::EnvLookup& env) {
    if (!o.project.empty()) return o.project;
    // An empty variable counts as unset, and an empty `env` function is not called.
    if (const char* c = env ? env("MORVANETH_CONTENT") : nullptr; c && *c) return std::string(c) + "/project.json";
    return std::string(MORV_CONTENT_DIR) + "/project.json";
}

void removeSaves(const std::string& dataDir) {
    std::error_code ec;
    const fs::path saves = fs::path(dataDir) / "saves";
    if (fs::is_directory(saves, ec))
        for (const auto& e : fs::directory_iterator(saves, ec)) {
            const std::string name = e.path().filename().string();
            // The extension of "a.sv.tmp-12" is ".tmp-12", so the name needs its own test.
            if (e.path().extension() == ".sv" || temporaryFile(name)) fs::remove(e.path(), ec);
        }
    fs::remove(fs::path(dataDir) / "settings.json", ec);
    fs::remove(fs::path(dataDir) / "settings.json.tmp", ec);
}

bool setupWorld(engine::World& w, const Options& o, bool headless, std::string& error, const engine::EnvLookup& env) {
    if (headless || o.seed != Options{}.seed) {
        w.random().reseed(o.seed);
    } else {
        w.random().reseed((unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count());
    }
    engine::Environment& e = w.environment();
    e.headless = headless;
    // What the command line gives wins; the platform finds the rest by its rules.
    e.dataDir = o.dataDir.empty() ? std::string() : engine::resolveDataDir(o.dataDir, "", env);
    e.language = o.lang;
    engine::PlatformService& platform = engine::platform(w);
    platform.setEnvironmentLookup(env);
    platform.dataDir();
    platform.language();
    if (!platform.ensureDataDir(&error)) return false;
    // With an empty path removeSaves would work in the current directory, so this waits until the
    // folder is settled.
    if (o.freshData) removeSaves(e.dataDir);
    // The comfort options: a flag switches one on (the desktop then adds its settings file).
    game::ComfortOptions::captions = o.captions;
    // Assigned either way: without the flag, a value left by an earlier world in the process is
    // switched off.
    game::ComfortOptions::gentleScares = o.gentleScares;
    game::ComfortOptions::deathRecap = !o.noDeathRecap;
    return true;
}

// With 5 scenes, --scene 3 gives {0, 3}, while 0 gives {0, -1} and 7 gives {7, -1}.
DesktopStart desktopStart(const engine::World& w, const Options& o) {
    if (o.scene > 0 && o.scene < w.sceneCount()) return {0, o.scene};
    return {o.scene, -1};
}

// False leaves the game untouched, so the caller can ask again on a later frame.
bool chooseLevel(engine::World& w, int level) {
    if (w.activeScene() != 0 || w.sceneLoadPending() || w.time().frameCount == 0 || !game::AllScore::PrivasilinkOk)
        return false;
    engine::SceneObject* all = w.find("All MENU");
    auto* menu = all ? all->getComponent<game::MenuGlav>() : nullptr;
    if (!menu) return false;
    menu->ChouseLevel(level);
    return true;
}

}  // namespace app
