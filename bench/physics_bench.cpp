// Cast cost in a level of 200 static colliders: a 60 m x 60 m floor, outer walls, inner walls
// and pillars. 1000 rays and 1000 sphere casts (radius 0.3 m) at eye height, from spots and
// in directions drawn once from a fixed seed; lengths 3 to 62 m ("length" 0), or all of one
// length (3, 20 or 62 m) to show how the cost follows the length. One iteration is 1000
// casts, so its time in microseconds reads as nanoseconds per cast. BM_Step: one physics step
// of that level with 20 bodies moving all through the run (µs).
#include <benchmark/benchmark.h>

#include <memory>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

Project benchProject() {
    Project p;
    p.layers[0] = "Default";
    p.layers[2] = "Ignore Raycast";
    p.settings = Value::Map{};
    return p;
}

struct Level {
    explicit Level(float fixedLength) : world(benchProject()), physics(installPhysics(world)) {
        registerPhysicsTypes(registry());
        int count = 0;
        auto box = [&](const Vec3& pos, const Vec3& size) {
            SceneObject& o = world.createObject("Box" + std::to_string(count++));
            o.transform().setPosition(pos);
            o.addComponent<BoxCollider>().size = size;
        };
        box(Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
        for (int s = 0; s < 4; ++s) {  // outer walls
            const float a = s < 2 ? 30.0f : -30.0f;
            if (s % 2 == 0) box(Vec3(a, 2, 0), Vec3(0.4f, 4, 60));
            else box(Vec3(0, 2, a), Vec3(60, 4, 0.4f));
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-28, 28), len(2, 8);
        for (int i = 0; i < 45; ++i)  // inner walls
            box(Vec3(pos(rng), 1.5f, pos(rng)), i % 2 ? Vec3(len(rng), 3, 0.3f) : Vec3(0.3f, 3, len(rng)));
        while (count < 200) box(Vec3(pos(rng), 1.5f, pos(rng)), Vec3(0.5f, 3, 0.5f));  // pillars
        physics.syncTransforms();

        std::uniform_real_distribution<float> angle(0, 6.2831853f), dist(3, 62);
        for (int i = 0; i < 1000; ++i) {
            const float a = angle(rng);
            const float length = dist(rng);
            casts.push_back({Vec3(pos(rng), 1.6f, pos(rng)), Vec3(std::cos(a), 0, std::sin(a)), fixedLength > 0 ? fixedLength : length});
        }
    }
    struct Cast {
        Vec3 origin, direction;
        float length;
    };
    World world;
    PhysicsWorld& physics;
    std::vector<Cast> casts;
};

void BM_Raycast(benchmark::State& state) {
    Level level(float(state.range(0)));
    int hits = 0;
    for (auto _ : state) {
        for (const auto& c : level.casts) {
            RaycastHit hit;
            hits += level.physics.raycast(c.origin, c.direction, hit, c.length) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(level.casts.size()));
    state.counters["hit_share"] = double(hits) / (double(state.iterations()) * double(level.casts.size()));
}

void BM_SphereCast(benchmark::State& state) {
    Level level(float(state.range(0)));
    int hits = 0;
    for (auto _ : state) {
        for (const auto& c : level.casts) {
            RaycastHit hit;
            hits += level.physics.sphereCast(c.origin, 0.3f, c.direction, hit, c.length) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(level.casts.size()));
    state.counters["hit_share"] = double(hits) / (double(state.iterations()) * double(level.casts.size()));
}

// One physics step of the same level with 20 crates driven round a ring 10 m across the
// middle of the floor at 3 m/s (their velocity set before each step, as a script steering
// them would), so that they really move, meet pillars and walls and never fall asleep: the
// cost of keeping 200 static colliders in step with their transforms, plus Bullet's own step.
// "awake" is the share of crate-steps with the crate awake (1: moving all through the run).
void BM_Step(benchmark::State& state) {
    Level level(0);
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = level.world.createObject("Crate" + std::to_string(i));
        const float a = 6.2831853f * float(i) / 20;
        o.transform().setPosition(Vec3(10 * std::cos(a), 0.5f, 10 * std::sin(a)));
        o.addComponent<BoxCollider>().size = Vec3(0.6f);
        crates.push_back(&o.addComponent<Rigidbody>());
    }
    int64_t awake = 0, total = 0;
    for (auto _ : state) {
        for (Rigidbody* rb : crates) {
            const Vec3 p = rb->object().transform().position();
            const Vec3 tangent = glm::normalize(Vec3(-p.z, 0, p.x) + 1e-4f * Vec3(1, 0, 0));
            const Vec3 inward = -Vec3(p.x, 0, p.z) * 0.1f * (glm::length(Vec3(p.x, 0, p.z)) - 10) / std::max(0.1f, glm::length(Vec3(p.x, 0, p.z)));
            rb->velocity = Vec3(0, rb->velocity.y, 0) + tangent * 3.0f + inward;
        }
        level.physics.fixedStep(0.02f);
        for (Rigidbody* rb : crates) awake += rb->isSleeping() ? 0 : 1;
        total += int64_t(crates.size());
    }
    state.counters["awake"] = total > 0 ? double(awake) / double(total) : 0;
}

}  // namespace

BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast)->ArgName("length")->Arg(0)->Arg(3)->Arg(20)->Arg(62)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereCast)->ArgName("length")->Arg(0)->Arg(3)->Arg(20)->Arg(62)->Unit(benchmark::kMicrosecond);
