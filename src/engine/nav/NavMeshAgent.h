// A navigation agent: walks its object over the navigation mesh to a destination, around
// walls and other agents (DetourCrowd). Fields may be written at any time; the navigation
// service takes them up in the frame's navigation update (after the routines). Setting
// `destination` directly is the same as setDestination(). A disabled agent (or one on an
// inactive object) stops where it stands and leaves the crowd; enabled again, it goes on from
// there. Moving the object's transform moves the agent along: a short way over the mesh, a
// long way as a warp. An agent's object that needs a Rigidbody (to be hit, to touch triggers)
// should make it kinematic: a dynamic one and the agent would both move the transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMesh;

class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;           // m/s: top speed along the path
    float acceleration = 8;       // m/s²: how quickly it reaches that speed and brakes
    float angularSpeed = 120;     // degrees/s: turning toward the way it walks
    float stoppingDistance = 0;   // m: it stops this far short of the destination
    float radius = 0;             // m, for avoiding others; 0: the project's agent radius
    float height = 0;             // m; 0: the project's agent height
    float baseOffset = 0;         // m: the object's origin above the mesh surface
    int avoidancePriority = 50;   // 0 (others make way) .. 99 (makes way for others)
    bool isStopped = false;       // holds still, keeping its path
    bool updatePosition = true;   // the agent moves the object
    bool updateRotation = true;   // the agent turns the object toward the way it walks
    Vec3 destination{0, 0, 0};    // where it walks to (see setDestination)

    // Walks to the point of the mesh nearest `target`; false when no mesh is near it.
    bool setDestination(const Vec3& target);
    // Forgets the destination and stops.
    void resetPath();
    // Puts the agent at `position` (snapped to the mesh) at once; false when off the mesh.
    bool warp(const Vec3& position);

    bool isOnNavMesh() const { return slot_ >= 0; }
    bool hasPath() const;
    // The path to the destination is still being found.
    bool pathPending() const;
    // The destination cannot be reached; the path leads as near as the mesh allows.
    bool pathPartial() const;
    // Metres left along the path; the straight distance while the path is pending; 0 without
    // a destination.
    float remainingDistance() const;
    Vec3 velocity() const;  // m/s, world space
    Vec3 desiredVelocity() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavMesh;
    int slot_ = -1;            // index in the crowd, -1 when not on the mesh
    bool registered_ = false;
    bool hasDestination_ = false;
    Vec3 requested_{0, 0, 0};  // the destination last handed to the crowd
    Vec3 written_{0, 0, 0};    // the position last written to the transform
    bool warnedOffMesh_ = false;
    float appliedSpeed_ = -1;  // params as last given to the crowd
    float appliedAccel_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
    int appliedPriority_ = -1;
    mutable float remaining_ = 0;
    mutable uint64_t remainingFrame_ = ~0ull;
    // The destination last looked up on the mesh, with the search box, and what was found.
    struct Found {
        uint64_t mesh = 0;  // NavMesh's count of meshes then; 0: none looked up
        Vec3 target{0, 0, 0}, box{0, 0, 0};
        uint64_t ref = 0;
        Vec3 nearest{0, 0, 0};
    } found_;
};

}  // namespace engine
