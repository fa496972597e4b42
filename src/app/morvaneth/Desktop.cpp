/*
 * Runs the game in a desktop window, from loading the project to writing the player's settings
 * back. Settings come from the data folder, are overridden by the command line, and are then
 * shared by the window, the input and the frontend. Each pass of the loop polls events, settles
 * pausing, steps the world by the measured time, applies options picked in the game, then draws
 * and swaps. Whatever changed on the way is kept in one settings object, which is saved once,
 * after the loop.
 */
#include "app/morvaneth/Desktop.h"
#include "app/morvaneth/Setup.h"
#include "game/ui/DesktopOptions.h"
#include "render/DesktopOptionsLink.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scenario/Recorder.h"
#include "game/events/ComfortOptions.h"
#include "render/DesktopSettings.h"
#include "render/Window.h"
#include "render/Frontend.h"
#include "render/input/SdlInput.h"

namespace app {

namespace fs = std::filesystem;

bool desktopAvailable() { return render::displayAvailable(); }

namespace {

// Keyboard mode on the desktop: the game-flow controller clears its keyboard flags when it
// is created; the desktop sets them again before it first becomes active.

// Developer aid: MORVANETH_SCREENSHOT=FILE.png writes the frame MORVANETH_SCREENSHOT_FRAME
// (default 60) to FILE and quits.
struct ScreenshotRequest {
    std::string file;
    long frame = 60;
    ScreenshotRequest() {
        if (const char* f = std::getenv("MORVANETH_SCREENSHOT")) file = f;
        // atol gives 0 for text that is not a number, and max lifts that to 1, the first value
        // frameCount can have when it is compared.
        if (const char* n = std::getenv("MORVANETH_SCREENSHOT_FRAME")) frame = std::max(1L, std::atol(n));
    }
};

}  // namespace

// Returns 2 when something needed for the start fails, 1 when a requested screenshot cannot be
// written, and otherwise 0. The early returns leave the settings file as it was, since saving
// happens only after the loop.
int runDesktop(const Options& given) {
    // A recorded session starts from a seed it names (the clock's when none is given).
    Options o = given;
    if (o.seed == Options{}.seed) o.seed = (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count();
    std::vector<std::string> errors;
    auto game = engine::makeGame(projectFile(o), errors);
    if (!game) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    engine::World& world = *game->world;
    std::string error;
    if (!setupWorld(world, o, false, error)) return 2;  // the reason is in the log

    const std::string settingsFile = world.environment().dataDir + "/settings.json";
    std::vector<std::string> settingErrors;
    render::DesktopSettings settings = render::DesktopSettings::load(settingsFile, settingErrors);
    for (auto& e : settingErrors) engine::logError(e);
    // The command line wins over the file. These choices go into settings itself, so they are
    // saved at the end and hold for the next run as well.
    if (o.input == "keyboard") settings.input = render::InputMode::Keyboard;
    else if (o.input == "touch") settings.input = render::InputMode::Touch;
    if (o.fullscreen) settings.fullscreen = true;
    // The flags work in one direction: captions and gentle scares can only be switched on here,
    // and the death recap only off. Each result goes both to the game's static option and to
    // settings, so the two start out equal.
    game::ComfortOptions::captions = settings.captions = settings.captions || o.captions;
    game::ComfortOptions::gentleScares = settings.gentleScares = settings.gentleScares || o.gentleScares;
    game::ComfortOptions::deathRecap = settings.deathRecap = settings.deathRecap && !o.noDeathRecap;

    if (o.scene >= world.allSceneCount()) {
        std::fprintf(stderr, "--scene %d: %s\n", o.scene, world.sceneListText().c_str());
        return 2;
    }

    render::WindowOptions wo;
    wo.width = settings.windowWidth;
    wo.height = settings.windowHeight;
    wo.fullscreen = settings.fullscreen;
    wo.gles = o.gles;
    // The window is declared before the frontend and the input, and locals are destroyed in
    // reverse order, so it outlives both of them.
    auto window = render::Window::open(wo, error);
    if (!window) {
        std::fprintf(stderr, "morvaneth: %s\n", error.c_str());
        return 2;
    }
    render::Frontend frame(world);
    if (!frame.init(error)) {
        std::fprintf(stderr, "morvaneth: %s\n", error.c_str());
        return 2;
    }
    render::SdlInput input(world, *window, settings.input);
    frame.connectInput(input);
    frame.applySettings(settings);

    frame.beginFrame(window->width(), window->height());
    // A level starts from the main menu, as a player would start it; another scene (the ending)
    // loads as it is.
    const DesktopStart begin = desktopStart(world, o);
    int levelToEnter = begin.level;
    if (!world.loadSceneNow(begin.first)) return 2;
    if (settings.input == render::InputMode::Keyboard) game::setKeyboardMode(world, true);

    // The session's input, frame by frame, for a replay: --record FILE, or the setting that
    // records every session into the data folder's recordings/.
    std::string recordFile = o.record;
    // An explicit --record file takes precedence over the setting. A folder that cannot be created
    // is not reported here: it shows up below, when the recorder cannot open its file.
    if (recordFile.empty() && settings.recordSessions) {
        const fs::path dir = fs::path(world.environment().dataDir) / "recordings";
        std::error_code dirError;
        fs::create_directories(dir, dirError);
        char stamp[32];
        const std::time_t t = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
        recordFile = (dir / (std::string("session-") + stamp + ".scn")).string();
    }
    std::unique_ptr<engine::Recorder> recorder;
    if (!recordFile.empty()) {
        const std::string note = std::string("a desktop session in ") + render::inputModeName(settings.input) + " mode";
        recorder = std::make_unique<engine::Recorder>(world, recordFile, o.seed, note);
        // A recording that cannot be written does not stop the session. The null recorder is
        // tested before each later use.
        if (!recorder->ok()) {
            engine::logError("--record " + recordFile + ": the file cannot be written");
            recorder.reset();
        }
    }

    render::DesktopOptionsLink options(world);
    const ScreenshotRequest shot;
    long frames = o.frames;
    // A time limit replaces the frame limit when both are given; a negative number means no limit.
    if (o.seconds >= 0) frames = -1;
    const double runFor = o.seconds;
    auto last = std::chrono::steady_clock::now();
    const auto start = last;
    bool minimized = false, paused = false;
    long frameCount = 0;
    int exitCode = 0;
    for (;;) {
        const render::WindowEvents ev = input.poll();
        if (frame.quitRequested()) break;
        if (ev.quit) {
            // Closing the window is leaving the game as a phone does: the game hears that it
            // goes to the background (and saves) before it ends.
            if (!paused) world.setApplicationPaused(true);
            break;
        }
        if (ev.toggleFullscreen) {
            window->setFullscreen(!window->fullscreen());
            settings.fullscreen = window->fullscreen();
        }
        if (ev.minimized) minimized = true;
        // Tested after minimized, so a window minimized and restored within one poll ends up as
        // not minimized.
        if (ev.restored || ev.focusGained) minimized = false;
        // Lost focus arrives as a single event, so the last term holds the pause through later
        // passes without events. For example, focusLost sets paused, a quiet pass keeps it, and
        // focusGained makes all three terms false and resumes.
        const bool wantPause = minimized || (ev.focusLost && !ev.focusGained) || (paused && !ev.focusGained && !ev.restored);
        if (wantPause != paused) {
            paused = wantPause;
            world.setApplicationPaused(paused);
        }
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        // Moved forward even on minimized passes. Otherwise the first step after a restore would
        // receive the whole time spent minimized as one dt.
        last = now;
        if (minimized) {
            // Nothing to see: the world waits until the window comes back.
            window->limitFrameRate(20);
            continue;
        }
        frame.beginFrame(window->width(), window->height());
        // Tried before each step until chooseLevel accepts; -1 then ends the attempts. Without a
        // level to enter the call is never made.
        if (levelToEnter > 0 && chooseLevel(world, levelToEnter)) levelToEnter = -1;
        world.step(dt);
        // Gets the same dt the world was just stepped with, which a replay needs to repeat the
        // frame.
        if (recorder) recorder->frame(dt);
        // The options the player changed in the help panel.
        const render::DesktopOptionsLink::Picked picked = options.update(settings);
        if (picked.input) {
            settings.input = *picked.input;
            input.setMode(settings.input);
            game::setKeyboardMode(world, settings.input == render::InputMode::Keyboard);
        }
        if (picked.fullscreen) {
            window->setFullscreen(*picked.fullscreen);
            // Read back from the window, so settings hold the state it really has and not the one
            // asked for.
            settings.fullscreen = window->fullscreen();
        }
        if (picked.volume) {
            settings.masterVolume = *picked.volume;
            frame.applySettings(settings);
        }
        if (picked.brightness) {
            settings.brightness = *picked.brightness;
            frame.applySettings(settings);
        }
        if (picked.calibrated) settings.brightnessCalibrated = true;
        input.applyCursor();
        frame.draw(window->width(), window->height());
        ++frameCount;
        // Taken after drawing and before the swap. Only drawn frames are counted, so minimized
        // passes do not bring the shot nearer.
        if (!shot.file.empty() && frameCount == shot.frame) {
            if (!frame.screenshot(shot.file, window->width(), window->height(), error)) {
                std::fprintf(stderr, "morvaneth: %s\n", error.c_str());
                exitCode = 1;
            }
            break;
        }
        window->swap();
        window->limitFrameRate(60);
        // Tested after the frame is drawn, so a limit of 0 still draws one frame, and 3 stops
        // after the third.
        if (frames >= 0 && frameCount >= frames) break;
        if (runFor >= 0 && std::chrono::duration<double>(now - start).count() >= runFor) break;
    }

    if (recorder) recorder->close();
    // In fullscreen the stored size is left alone, so the earlier windowed size is there to return
    // to. The lower bounds keep a tiny window from being saved: 200 x 100 becomes 320 x 180.
    if (!window->fullscreen()) {
        int w = 0, h = 0;
        window->windowSize(w, h);
        settings.windowWidth = std::max(320, w);
        settings.windowHeight = std::max(180, h);
    }
    settings.input = input.mode();
    // These options are static and may have changed during play, so they are copied back before
    // saving.
    settings.captions = game::ComfortOptions::captions;
    settings.gentleScares = game::ComfortOptions::gentleScares;
    settings.deathRecap = game::ComfortOptions::deathRecap;
    std::error_code ec;
    // A settings file that loaded with errors is moved aside first, because the save below writes
    // to the same name and would replace what the player had in it.
    if (!settingErrors.empty()) fs::rename(settingsFile, settingsFile + ".bad", ec);
    if (!settings.save(settingsFile, error)) engine::logError(error);
    return exitCode;
}

}  // namespace app
