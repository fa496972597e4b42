// The animation phase of the frame: after the timed routines, every enabled animator and every
// playing timeline advances. Animators and timelines join while enabled and active in the
// hierarchy; one removed during the phase is skipped.
#pragma once

#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;
class PlayableDirector;

class AnimService : public Service {
public:
    explicit AnimService(World& world) : world_(world) {}

    void add(Animator& a);
    void remove(Animator& a);
    void add(PlayableDirector& d);
    void remove(PlayableDirector& d);
    size_t animatorCount() const { return animators_.size(); }

    void update(float dt) override;

private:
    World& world_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<PlayableDirector>> directors_;
};

// The world's animation service, added on first use.
AnimService& animService(World& w);

}  // namespace engine
