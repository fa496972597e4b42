// enemHealth: the base of every monster component. The flashlight calls TakeDamage on the
// monster its sweep ray touches, every frame it touches it; each kind of monster overrides it
// with its reaction to the light. Derived types register with t.base<enemHealth>().
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class enemHealth : public engine::Component {
public:
    // The reaction to the flashlight; nothing in the base.
    virtual void TakeDamage() {}
};

void describeEnemHealth(engine::Registry& r);

}  // namespace game
