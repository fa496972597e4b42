// A world with the physics service and helpers that place colliders, plus a component that
// writes down the physics callbacks its object gets.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace phystest {

using namespace engine;

inline Project testProject() {
    Project p;
    p.layers[0] = "Default";
    p.layers[1] = "TransparentFX";
    p.layers[2] = "Ignore Raycast";
    p.layers[8] = "Player";
    p.layers[9] = "Enemy";
    p.layers[10] = "Wall";
    p.tags = {"Player", "Enemy"};
    // Equal to the frame time PhysicsFixture::steps uses, so that one frame goes with one physics
    // step; tests that count events per frame rely on it.
    p.fixedStepSeconds = 0.02f;
    p.gravity = Vec3(0, -9.81f, 0);
    p.settings = Value::Map{};
    return p;
}

// One list shared by every PhysicsLog in the program, whatever world it is in, so the order of its
// lines is the order of the callbacks across objects. Two fixtures alive at once would mix their
// lines.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Notes "<object>.<callback>:<other object>" for every physics callback.
struct PhysicsLog : Component {
    void note(const char* what, const SceneObject& other) { journal().push_back(object().name() + "." + what + ":" + other.name()); }
    void onTriggerEnter(Collider& c) override { note("triggerEnter", c.object()); }
    void onTriggerStay(Collider& c) override { note("triggerStay", c.object()); }
    void onTriggerExit(Collider& c) override { note("triggerExit", c.object()); }
    void onCollisionEnter(const Collision& c) override {
        note("collisionEnter", *c.object);
        // Stored on enter and not on stay, so after a landing these still hold the values of the
        // impact, not those of the crate at rest.
        lastNormal = c.normal;
        lastRelativeVelocity = c.relativeVelocity;
    }
    void onCollisionStay(const Collision& c) override { note("collisionStay", *c.object); }
    void onCollisionExit(const Collision& c) override { note("collisionExit", *c.object); }
    void onControllerHit(const ControllerHit& h) override {
        note("controllerHit", *h.object);
        // Overwritten by each hit, so after a move it holds the last one reported.
        lastHitNormal = h.normal;
    }
    Vec3 lastNormal{0, 0, 0}, lastRelativeVelocity{0, 0, 0}, lastHitNormal{0, 0, 0};
};

// Takes the journal's lines and clears it.
inline std::vector<std::string> take() {
    // A copy, not a reference, so the clear below does not empty the result.
    auto j = journal();
    journal().clear();
    return j;
}

// The lines of `j` that contain `part`.
inline std::vector<std::string> only(const std::vector<std::string>& j, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& l : j)
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

struct PhysicsFixture {
    // The journal is cleared here, so lines left over from an earlier test do not leak into this
    // one.
    explicit PhysicsFixture(Project p = testProject()) : world(std::move(p)), physics(installPhysics(world)) {
        registerPhysicsTypes(registry());
        journal().clear();
    }

    SceneObject& object(const std::string& name, const Vec3& pos, int layer = 0) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(pos);
        o.setLayer(layer);
        return o;
    }
    // `pos` is the centre and `size` the full extent. Without a Rigidbody added by the caller the
    // result is a static collider.
    SceneObject& box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0, bool trigger = false) {
        SceneObject& o = object(name, pos, layer);
        auto& b = o.addComponent<BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return o;
    }
    SceneObject& sphere(const std::string& name, const Vec3& pos, float radius, int layer = 0, bool trigger = false) {
        SceneObject& o = object(name, pos, layer);
        auto& s = o.addComponent<SphereCollider>();
        s.radius = radius;
        s.isTrigger = trigger;
        return o;
    }
    // A flat floor of 40 m x 40 m with its top at y = 0.
    SceneObject& floor(const std::string& name = "Floor") { return box(name, Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

    CharacterController& controller(const std::string& name, const Vec3& feet, int layer = 8) {
        SceneObject& o = object(name, feet, layer);
        auto& cc = o.addComponent<CharacterController>();
        cc.height = 1.8f;
        cc.radius = 0.4f;
        // Half the height, which puts the bottom of the capsule at the object's position, so that
        // position reads as the feet. Change it together with the height.
        cc.center = Vec3(0, 0.9f, 0);
        return cc;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02f);
    }

    // Must stay declared before `physics`: members are initialised in this order, and
    // installPhysics needs the finished world.
    World world;
    PhysicsWorld& physics;
};

}  // namespace phystest
