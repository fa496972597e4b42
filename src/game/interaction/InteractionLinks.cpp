/*
 * Offers shared lookups that answer null or false when something is absent, and a sender for
 * events that carry an integer.
 */
#include "game/interaction/InteractionLinks.h"

#include "engine/gfx/Camera.h"
#include "game/menu/MenuGlav.h"
#include "game/player/PlayerLinks.h"
#include "game/ui/FixedButton.h"

namespace game::ilinks {

FixedButton* findButton(const engine::World& w, std::string_view name) {
    engine::SceneObject* o = w.find(name);
    return o ? o->getComponent<FixedButton>() : nullptr;
}

bool held(const FixedButton* b) { return b && b->Pressed; }

MenuGlav* menu(const engine::World& w) { return links::menu(w); }

bool keyboardMode(const engine::World& w) { return links::keyboardMode(links::menu(w)); }

engine::SceneObject* player(const engine::World& w) { return w.findWithTag("Player"); }

// The camera found through the player wins; the tag search covers a scene without a player or a
// player without a camera.
engine::SceneObject* mainCamera(const engine::World& w) {
    if (engine::SceneObject* p = player(w))
        if (engine::Camera* c = mainCameraOf(*p)) return &c->object();
    return w.findWithTag("MainCamera");
}

void showInform(const engine::World& w, int id, float seconds) {
    if (MenuGlav* m = links::menu(w)) m->ShowInformPanel(id, seconds);
}

void fireWithInt(const engine::SceneEvent& e, int value) {
    const engine::Value arg(value);
    // The receiver is the target object itself or its first component that casts to the action's
    // type. An action without a target, op, type or such a component is skipped, and the rest
    // still run.
    for (const engine::SceneEventAction& a : e.actions) {
        engine::SceneObject* target = a.target.get();
        if (!target || !a.op || !a.type) continue;
        engine::Object* self = nullptr;
        if (a.type->objectType) {
            self = target;
        } else {
            for (const auto& c : target->components())
                if (a.type->cast && a.type->cast(c.get())) {
                    self = c.get();
                    break;
                }
        }
        if (!self) continue;
        // An op declared without parameters is called with none, so the value reaches just the ops
        // that take an argument.
        if (a.op->args.empty()) a.op->call(self, {});
        else a.op->call(self, std::span<const engine::Value>(&arg, 1));
    }
}

}  // namespace game::ilinks
