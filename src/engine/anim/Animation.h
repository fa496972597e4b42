// The animation service: animation controllers (Animator.h) with parameter-driven tweens and
// named events, and the timeline player of cut-scenes (Director.h).
#pragma once

#include "engine/anim/AnimService.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Director.h"

namespace engine {

class Registry;

// Registers Animator and PlayableDirector with their fields and operations.
void registerAnimTypes(Registry& r);
// Adds the animation service to a world.
void installAnim(World& w);

}  // namespace engine
