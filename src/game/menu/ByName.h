// Calls into components of other folders that may not be there yet (spawners, the content
// registry, the inventory, the compass, the shop timers): found by their registered type name
// and called through the registry. A type, operation or field that does not exist makes the
// call do nothing, so the flows work before those parts are built.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"

namespace game {

// Every component of that registered type (or derived from it) on active objects, in scene order.
std::vector<engine::Component*> componentsNamed(const engine::World& w, std::string_view typeName);
// The first one, or null.
engine::Component* firstComponentNamed(const engine::World& w, std::string_view typeName);
// The component of that type on `o`, or null.
engine::Component* componentOn(const engine::SceneObject& o, std::string_view typeName);
// Calls an operation of the component's type by name; false when it has none.
bool callOp(engine::Component& c, std::string_view op);
bool callOp(engine::Component& c, std::string_view op, const engine::Value& arg);
// Sets or reads a field by name; false when the component has no such field.
bool setField(engine::Component& c, std::string_view field, const engine::Value& v);
bool readField(const engine::Component& c, std::string_view field, engine::Value& out);
// Calls a class-level operation or sets a class-level field by name; false when missing.
bool callStaticOp(std::string_view cls, std::string_view op);
bool setStaticField(std::string_view cls, std::string_view field, const engine::Value& v);

}  // namespace game
