// A world without content, and a component that writes down every callback it gets.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace coretest {

using namespace engine;

// One list shared by every source file that includes this header, because an inline function has a
// single static. Entries from all recorders land here in call order, which lets tests check the
// order across objects.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// The label a Recorder takes when made (it records its creation inside addComponent).
inline std::string& nextLabel() {
    static std::string l = "r";
    return l;
}

struct Recorder : Component {
    // Read during construction, before onCreate can note anything; a label assigned after
    // addComponent would miss the "create" and "enable" entries.
    std::string label = nextLabel();
    int updates = 0;
    void note(const char* what) { journal().push_back(label + "." + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"), ++updates; }
    void onLateUpdate() override { note("late"); }
    void onFixedUpdate() override { note("fixed"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
};

// Counts what it is asked to do by name (delayed calls, scene events).
struct Counter : Component {
    int hits = 0;
    int last = 0;
    float lastF = 0;
    std::string lastS;
    void Hit() { ++hits; }
    void HitWith(int v) { ++hits, last = v; }
    void Mixed(int i, float f, std::string s) { ++hits, last = i, lastF = f, lastS = std::move(s); }
};

// Runs for every fixture, so the registry has to accept the same types again.
inline void registerTestTypes() {
    registry().type<Recorder>("Recorder", [](TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label); });
    registry().type<Counter>("Counter", [](TypeBuilder<Counter>& t) {
        t.field("hits", &Counter::hits)
            .field("last", &Counter::last)
            .op("Hit", &Counter::Hit)
            .op("HitWith", &Counter::HitWith)
            .op("Mixed", &Counter::Mixed);
    });
}

// The tags are the ones the lookup tests assign. The scene names are only listed; the fixture
// loads neither.
inline Project testProject() {
    Project p;
    p.scenes = {"a.json", "b.json"};
    p.layers[0] = "Default";
    p.tags = {"Player", "Enemy"};
    return p;
}

struct WorldFixture {
    WorldFixture() : world(testProject()) {
        registerTestTypes();
        // Drops what earlier tests left behind, including the disable and destroy entries written
        // when a previous world went away.
        journal().clear();
        world.addService<Input>();
    }
    Recorder& recorder(SceneObject& o, std::string label) {
        // Must come before addComponent, which constructs the Recorder and may call onCreate at
        // once. The label stays set for later recorders until it is replaced.
        nextLabel() = std::move(label);
        return o.addComponent<Recorder>();
    }
    World world;
};

}  // namespace coretest
