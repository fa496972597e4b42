// Shared pieces of the ui tests: a world with the ui service, objects made in code, and
// scenes from text.
#pragma once

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/data/Content.h"
#include "engine/ui/Ui.h"

namespace uitest {

using namespace engine;

// A component that counts what reaches it.
struct Counter : Component {
    int downs = 0, ups = 0, clicks = 0, calls = 0;
    float lastFloat = -1;
    int lastInt = -1;
    void onPointerDown(const PointerEvent&) override { ++downs; }
    void onPointerUp(const PointerEvent&) override { ++ups; }
    void onPointerClick(const PointerEvent&) override { ++clicks; }
    void Call() { ++calls; }
    void TakeFloat(float v) { ++calls, lastFloat = v; }
    void TakeInt(int v) { ++calls, lastInt = v; }
};

inline void registerForTests() {
    registerUiTypes(registry());
    registry().type<Counter>("UiCounter", [](TypeBuilder<Counter>& t) {
        t.op("Call", &Counter::Call).op("TakeFloat", &Counter::TakeFloat).op("TakeInt", &Counter::TakeInt);
    });
}

struct UiWorld {
    World world{Project{}};
    UiService& ui = engine::ui(world);

    UiWorld() {
        registerForTests();
        ui.setScreenSize({1920, 1080});
    }
    SceneObject& canvas(const char* name, int order = 0) {
        SceneObject& o = world.createObject(name);
        o.addComponent<Canvas>().sortingOrder = order;
        return o;
    }
    // An element at a fixed place: bottom-left anchored, `x, y, w, h` in canvas units.
    SceneObject& box(SceneObject& parent, const char* name, float x, float y, float w, float h, bool image = true) {
        SceneObject& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        if (image) o.addComponent<Image>();
        return o;
    }
};

// A world built from scene text (the "objects" list of a scene file).
struct UiScene {
    Project project;
    std::unique_ptr<ContentLoader> loader;
    std::unique_ptr<World> world;
    std::string log;

    explicit UiScene(const std::string& objectsJson) {
        registerForTests();
        // ctest runs test cases side by side: each process writes its scene in a folder of its own.
        project.contentDir = testing::TempDir() + "ui-" + std::to_string(::getpid());
        std::filesystem::create_directories(project.contentDir);
        project.scenes = {"ui_scene.json"};
        loader = std::make_unique<ContentLoader>(project);
        world = std::make_unique<World>(project, loader.get());
        installUi(*world);
        std::ofstream(project.contentDir + "/ui_scene.json") << "{\"objects\": [" << objectsJson << "]}";
        LogCapture capture;
        loaded = world->loadSceneNow(0);
        log = capture.text();
    }
    ~UiScene() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(project.contentDir, ec);
    }
    UiService& ui() { return engine::ui(*world); }
    SceneObject& at(const char* path) {
        SceneObject* o = world->findPathAny(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    bool loaded = false;
};

}  // namespace uitest
