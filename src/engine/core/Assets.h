// Named assets that designer fields hold (templates, sound clips, sprites) and scene events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Value.h"

namespace engine {

class SceneObject;
struct TypeInfo;
struct OpInfo;

// An object template (content/templates/NAME.json), instantiated with World::instantiate.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

// A sound clip by name; the audio service synthesises the clips and knows their lengths.
struct ClipRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const ClipRef&) const = default;
};

// A picture by name; the front end draws it.
struct SpriteRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

// One action of a scene event: an operation of a component on a target object.
struct SceneEventAction {
    Ref<SceneObject> target;
    const TypeInfo* type = nullptr;  // the component type, or the "SceneObject" pseudo-type
    const OpInfo* op = nullptr;
    Value arg;                       // null when the operation takes no argument
};

// A list of actions stored in the scene data and fired together (a button's click, a trigger
// zone's event). Code may add listeners too; a listener belongs to an object and is skipped
// once that object is gone.
class SceneEvent {
public:
    std::vector<SceneEventAction> actions;

    void invoke() const;
    // The same, and an action without an argument of its own whose operation takes one gets
    // `value` (a slider's new value, a toggle's new state).
    void invoke(const Value& value) const;
    void addListener(const class Object& owner, std::function<void()> f) { listeners_.push_back({owner.handle(), std::move(f)}); }
    void removeListeners(const class Object& owner);
    size_t size() const { return actions.size() + listeners_.size(); }
    bool empty() const { return size() == 0; }

private:
    void fire(const Value* value) const;
    struct Listener {
        Handle owner;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};

// An event fired with a value (a slider's, a toggle's, a list's new value): its actions may
// leave out the argument of an operation that takes one, and get the value instead. In any
// other event an action gives every argument its operation takes.
class ValueEvent : public SceneEvent {};

}  // namespace engine
