// Navigation costs in a 60 m x 60 m level with two floors: the ground, an upper floor over half
// of it at 3 m, a flight of 15 steps between them, walls and pillars on both floors.
//   BM_NavMeshBuild: building the mesh from the level's colliders (ms per build).
//   BM_CrowdUpdate:  one frame of the navigation service with 30 agents walking to random
//                    destinations on both floors (µs per frame).
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

Project benchProject() {
    Project p;
    p.layers[0] = "Default";
    p.settings = Value::Map{{"navigation", Value::Map{{"agentRadius", 0.4}, {"agentHeight", 1.8}, {"agentClimb", 0.4},
                                                      {"agentSlope", 45}, {"cellSize", 0.2}}}};
    return p;
}

struct Level {
    Level() : world(benchProject()), physics(installPhysics(world)), nav(installNav(world)) {
        registerPhysicsTypes(registry());
        registerNavTypes(registry());
        int count = 0;
        auto box = [&](const Vec3& pos, const Vec3& size) {
            SceneObject& o = world.createObject("Box" + std::to_string(count++));
            o.transform().setPosition(pos);
            o.addComponent<BoxCollider>().size = size;
        };
        box(Vec3(0, -0.5f, 0), Vec3(60, 1, 60));       // ground
        box(Vec3(0, 2.75f, 15), Vec3(60, 0.5f, 30));   // upper floor over z 0..30
        for (int i = 1; i <= 15; ++i)                  // stairs up to it along x -28..-26
            box(Vec3(-27, 0.1f * float(i), -5.25f + 0.35f * (float(i) - 0.5f)), Vec3(2, 0.2f * float(i), 0.35f));
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> x(-25, 28), zLow(-28, -7), zHigh(2, 28), len(2, 8);
        for (int i = 0; i < 40; ++i) {  // walls and pillars, half on each floor
            const bool up = i % 2 == 1;
            const float base = up ? 3.0f : 0.0f;
            const float z = up ? zHigh(rng) : zLow(rng);
            if (i % 4 < 2) box(Vec3(x(rng), base + 1.25f, z), i % 3 ? Vec3(len(rng), 2.5f, 0.3f) : Vec3(0.3f, 2.5f, len(rng)));
            else box(Vec3(x(rng), base + 1.25f, z), Vec3(0.6f, 2.5f, 0.6f));
        }
        physics.syncTransforms();
    }
    World world;
    PhysicsWorld& physics;
    NavMesh& nav;
};

void BM_NavMeshBuild(benchmark::State& state) {
    Level level;
    for (auto _ : state) benchmark::DoNotOptimize(level.nav.rebuild());
    state.counters["polygons"] = level.nav.stats().polygons;
    state.counters["tiles"] = level.nav.stats().tiles;
}

void BM_CrowdUpdate(benchmark::State& state) {
    Level level;
    level.nav.rebuild();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-25, 28), z(-28, 28);
    auto somewhere = [&] {
        for (;;) {
            const Vec3 p(x(rng), 4, z(rng));
            NavHit hit;
            if (level.nav.samplePosition(p, 4.5f, hit)) return hit.position;
        }
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = level.world.createObject("Agent" + std::to_string(i));
        o.transform().setPosition(somewhere());
        auto& a = o.addComponent<NavMeshAgent>();
        a.speed = 3.5f;
        agents.push_back(&a);
    }
    level.nav.update(0.02f);  // places them
    for (NavMeshAgent* a : agents) a->setDestination(somewhere());
    int frame = 0;
    for (auto _ : state) {
        level.nav.update(0.02f);
        if (++frame % 50 == 0) {
            state.PauseTiming();
            for (NavMeshAgent* a : agents)
                if (!a->pathPending() && a->remainingDistance() < 0.5f) a->setDestination(somewhere());
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = level.nav.agentCount();
}

}  // namespace

BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMicrosecond);
