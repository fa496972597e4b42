/*
 * Stores and converts line points, and runs a particle simulation. Play, Emit and onEnable hand
 * the system to the ui service, whose calls to simulate move, age and remove the live particles
 * before new ones are spawned. Directions come from the system's own generator, so it has to be
 * seeded before spawn: Play does it when starting from a stop, Emit when the state is still zero.
 * Pausing freezes everything in place, while stopping ends only emission.
 */
#include "engine/ui/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiService.h"

namespace engine {

// ---- lines ----

void LineRenderer::SetPosition(int i, const Vec3& p) {
    if (i < 0) return;
    // Writing past the end grows the list: index 4 on two points makes it five long.
    if (size_t(i) >= positions.size()) positions.resize(size_t(i) + 1);
    positions[size_t(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && size_t(i) < positions.size() ? positions[size_t(i)] : Vec3(0, 0, 0);
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (const Vec3& p : positions) out.push_back(transform().transformPoint(p));
    return out;
}

// ---- particles ----

uint32_t ParticleSystem::nextRandom() {
    // xorshift32, seeded by Play: the same seed gives the same particles.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_;
}

void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    // A run that has ended emission but still has live particles gets past this; it restarts the
    // clock yet continues the random sequence, as only a stopped system is reseeded.
    if (playing_ && emitting_) return;
    if (!playing_) rng_ = uint32_t(seed) * 2654435761u + 1u;
    playing_ = emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    if (isActiveAndEnabled()) ui(world()).add(*this);
}

void ParticleSystem::Stop() { playing_ = emitting_ = false; }
void ParticleSystem::Pause() { paused_ = true; }
void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // Xorshift never leaves zero, so unseeded every particle would fly straight along the axis.
    if (rng_ == 0) rng_ = uint32_t(seed) * 2654435761u + 1u;
    for (int i = 0; i < count; ++i) spawn();
    if (isActiveAndEnabled()) ui(world()).add(*this);
}

void ParticleSystem::spawn() {
    if (int(particles_.size()) >= maxParticles) return;
    // A direction in the cone about the forward axis, uniform over the cone's cap.
    const float maxAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // Cap area grows with 1 - cos, so the cosine is drawn evenly, not the angle, which would crowd
    // the axis.
    const float cosA = 1 - random01() * (1 - std::cos(maxAngle));
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const float phi = random01() * 2 * std::numbers::pi_v<float>;
    Vec3 dir{sinA * std::cos(phi), sinA * std::sin(phi), cosA};
    Particle p;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().position();
        p.velocity = transform().rotation() * dir * startSpeed;
    } else {
        p.position = Vec3(0, 0, 0);
        p.velocity = dir * startSpeed;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Those alive move and age first; the ones born this frame start at their birth place.
    Vec3 gravity = world().project().gravity * gravityModifier;
    // Local particles are turned with the object, so gravity is turned back first and they still
    // fall downwards in the world.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float life = p.lifetime > 0 ? std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
        p.color = {startColor.r, startColor.g, startColor.b, startColor.a * life};
    }
    // The tolerance keeps a rounded age just short of the lifetime from lasting another frame.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - 1e-6f; });
    if (emitting_) {
        time_ += dt;
        float emitTime = dt;
        if (!looping && time_ >= duration) {
            // Only the part of the step before the end emits: duration 5 and time 5.01 after a
            // 0.02 step leave 0.01.
            emitTime = std::max(0.0f, dt - (time_ - duration));
            emitting_ = false;
        }
        emitCarry_ += emissionRate * emitTime;
        const int n = int(emitCarry_ + 1e-4f);  // 50 steps of 1/50 s make one, despite rounding
        // The fraction carries over: rate 10 at 0.02 s adds 0.2 a frame, one particle every five
        // frames.
        emitCarry_ -= float(n);
        for (int i = 0; i < n; ++i) spawn();
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::onEnable() {
    ui(world()).add(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::onDisable() {
    // A hidden effect is gone; shown again, it starts afresh (when it plays on awake).
    particles_.clear();
    playing_ = emitting_ = paused_ = false;
    if (auto* s = world().service<UiService>()) s->remove(*this);
}

}  // namespace engine
