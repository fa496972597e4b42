// Shared pieces of the animation tests: a probe component and a world that builds scene text.
#pragma once

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/data/Content.h"

namespace animtest {

using namespace engine;

// Something to animate and to call: a lamp-like field set, and operations that count calls.
struct Probe : Component {
    float intensity = 0;
    Color color{1, 1, 1, 1};
    int level = 0;
    int hits = 0;
    std::string lastArg;
    void Hit() { ++hits; }
    void HitWith(const std::string& s) { ++hits, lastArg = s; }
};

inline void registerProbe() {
    registerAnimTypes(registry());
    registry().type<Probe>("AnimProbe", [](TypeBuilder<Probe>& t) {
        t.field("intensity", &Probe::intensity)
            .field("color", &Probe::color)
            .field("level", &Probe::level)
            .op("Hit", &Probe::Hit)
            .op("HitWith", &Probe::HitWith);
    });
}

// A world whose objects come from scene text (the "objects" list of a scene file).
struct SceneWorld {
    Project project;
    std::unique_ptr<ContentLoader> loader;
    std::unique_ptr<World> world;
    SceneObject* root = nullptr;
    std::vector<std::string> errors;

    explicit SceneWorld(const std::string& objectsJson) {
        registerProbe();
        // ctest runs test cases side by side: each process writes its scene in a folder of its own.
        project.contentDir = testing::TempDir() + "anim-" + std::to_string(::getpid());
        std::filesystem::create_directories(project.contentDir);
        project.scenes = {"anim_scene.json"};
        loader = std::make_unique<ContentLoader>(project);
        world = std::make_unique<World>(project, loader.get());
        installAnim(*world);
        std::ofstream(project.contentDir + "/" + project.scenes[0]) << "{\"objects\": [" << objectsJson << "]}";
        LogCapture log;
        if (world->loadSceneNow(0) && !world->roots().empty()) root = world->roots().front();
        if (!log.text().empty()) errors.push_back(log.text());
    }
    ~SceneWorld() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(project.contentDir, ec);
    }
    std::string allErrors() const {
        std::string s;
        for (const auto& e : errors) s += e + "\n";
        return s;
    }
    void run(float seconds, float dt = 0.02f) {
        for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) world->step(dt);
    }
};

}  // namespace animtest
