// Two things drawn in the 3D scene: lines (a trap's beam) and particle effects (a flash at the
// clock receptacle, dust in a doorway).
//
// ParticleSystem: while emitting, `emissionRate` particles a second leave the object's
// position in a cone of `coneAngle` degrees about its forward axis at `startSpeed`, live
// `startLifetime` seconds, fall by gravity × gravityModifier and fade out. The simulation uses
// game time and its own random sequence (`seed`), so the same play gives the same particles.
// A system that is not looping stops emitting after `duration`; it stops playing once its last
// particle has died. Stop ends emission and play at once; particles alive live on until their
// time is up (IsAlive; Clear removes them).
// Deactivating the object removes its particles; with playOnAwake it plays whenever enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;     // else the points are in the object's space
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Color startColor{1, 0, 0, 1};
    Color endColor{1, 0, 0, 1};

    int positionCount() const { return int(positions.size()); }
    void setPositionCount(int n) { positions.resize(size_t(n < 0 ? 0 : n)); }
    void SetPosition(int i, const Vec3& p);
    Vec3 GetPosition(int i) const;
    // The points in world space, as drawn.
    std::vector<Vec3> worldPositions() const;
};

struct Particle {
    Vec3 position;   // world space, or the object's space when simulationSpace is local
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color;     // start colour with the alpha faded by age
};

enum class SimulationSpace { Local, World };

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;          // seconds of emission per run
    float startLifetime = 2;
    float startSpeed = 5;
    float startSize = 0.1f;
    Color startColor{1, 1, 1, 1};
    float emissionRate = 10;     // particles per second
    int maxParticles = 200;
    float gravityModifier = 0;
    float coneAngle = 25;        // degrees
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int seed = 1;

    void Play();
    void Stop();      // emission and play end; live particles carry on
    void Pause();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool IsAlive() const { return !particles_.empty() || emitting_; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // Advances the simulation (the ui service calls it each frame with game time).
    void simulate(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    void spawn();
    uint32_t nextRandom();
    float random01() { return float(nextRandom() >> 8) * (1.0f / 16777216.0f); }

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace engine
