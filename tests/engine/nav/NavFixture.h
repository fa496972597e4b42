// A world with physics and navigation that loads the fixture scenes of this folder.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"

namespace navtest {

using namespace engine;

inline Project navProject() {
    Project p;
    p.layers[0] = "Default";
    p.layers[2] = "Ignore Raycast";
    p.layers[9] = "Enemy";
    p.tags = {"Enemy"};
    p.fixedStepSeconds = 0.02f;
    p.settings = Value::Map{{"navigation", Value::Map{{"agentRadius", 0.4}, {"agentHeight", 1.8}, {"agentClimb", 0.4},
                                                      {"agentSlope", 45}, {"cellSize", 0.2}}}};
    return p;
}

struct NavFixture {
    explicit NavFixture(Project p = navProject()) : world(std::move(p)), physics(installPhysics(world)), nav(installNav(world)) {
        registerPhysicsTypes(registry());
        registerNavTypes(registry());
    }

    // Builds a fixture scene and lets the services take it up as after a scene load.
    void load(const std::string& file) {
        ContentLoader loader(world.project());
        SceneDesc desc;
        std::vector<std::string> errors;
        ASSERT_TRUE(loader.loadSceneFile(std::string(MORV_TEST_DIR) + "/engine/nav/fixtures/" + file, desc, errors))
            << (errors.empty() ? "" : errors.front());
        for (const auto& r : desc.roots) ASSERT_NE(world.build(r, nullptr, errors), nullptr) << (errors.empty() ? "" : errors.front());
        physics.sceneLoaded();
        nav.sceneLoaded();
    }

    NavMeshAgent& agent(const std::string& name, const Vec3& feet, float speed = 3.5f) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(feet);
        auto& a = o.addComponent<NavMeshAgent>();
        a.speed = speed;
        return a;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02f);
    }
    // Steps until `done` or `seconds` have passed; returns the seconds it took.
    template <class F> float until(F done, float seconds) {
        float t = 0;
        while (t < seconds && !done()) {
            world.step(0.02f);
            t += 0.02f;
        }
        return t;
    }

    World world;
    PhysicsWorld& physics;
    NavMesh& nav;
};

inline float flat(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

}  // namespace navtest
