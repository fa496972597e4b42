/*
 * Resolves type, operation and field names through the engine's registry when called, so a caller
 * needs no header of the component it drives. The component helpers look a name up in the type of
 * the instance they are given, the static ones in the registry's static classes. A failed lookup
 * ends in an empty list, null or false and touches nothing.
 */
#include "game/menu/ByName.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

std::vector<engine::Component*> componentsNamed(const engine::World& w, std::string_view typeName) {
    const engine::TypeInfo* t = engine::registry().findType(typeName);
    if (!t) return {};
    return w.findComponentsOfType(*t);
}

engine::Component* firstComponentNamed(const engine::World& w, std::string_view typeName) {
    auto all = componentsNamed(w, typeName);
    return all.empty() ? nullptr : all.front();
}

engine::Component* componentOn(const engine::SceneObject& o, std::string_view typeName) {
    if (!engine::registry().findType(typeName)) return nullptr;
    return o.getComponent(typeName);
}

// True means that the operation was found and called; whatever it returns is dropped.
bool callOp(engine::Component& c, std::string_view op) {
    const engine::OpInfo* info = c.type().op(op);
    if (!info) return false;
    info->call(&c, {});
    return true;
}

bool callOp(engine::Component& c, std::string_view op, const engine::Value& arg) {
    const engine::OpInfo* info = c.type().op(op);
    if (!info) return false;
    // The span points at the caller's value, so `arg` has to live until the call returns.
    info->call(&c, std::span<const engine::Value>(&arg, 1));
    return true;
}

bool setField(engine::Component& c, std::string_view field, const engine::Value& v) {
    const engine::FieldInfo* f = c.type().field(field);
    if (!f) return false;
    engine::DecodeContext ctx = c.world().immediateContext();
    // An empty result from set counts as success, so false can also mean that the field exists but
    // set reported something.
    return f->set(&c, v, ctx).empty();
}

bool readField(const engine::Component& c, std::string_view field, engine::Value& out) {
    const engine::FieldInfo* f = c.type().field(field);
    if (!f) return false;
    out = f->get(&c);
    return true;
}

bool callStaticOp(std::string_view cls, std::string_view op) {
    const engine::StaticClassInfo* s = engine::registry().findStaticClass(cls);
    const engine::OpInfo* info = s ? s->op(op) : nullptr;
    if (!info) return false;
    // A class-level operation has no instance, hence the null object.
    info->call(nullptr, {});
    return true;
}

bool setStaticField(std::string_view cls, std::string_view field, const engine::Value& v) {
    const engine::StaticClassInfo* s = engine::registry().findStaticClass(cls);
    const engine::FieldInfo* f = s ? s->field(field) : nullptr;
    if (!f) return false;
    // With no component there is no world to ask for a context, so a default one is used.
    engine::DecodeContext ctx;
    return f->set(nullptr, v, ctx).empty();
}

}  // namespace game
