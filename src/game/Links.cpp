/*
 * Resolves the links between components at run time and reports the ones that fail. The overloads
 * taking a world do the search; those taking a caller run the same search and pass a miss to
 * reportMissing, which filters repeats through a record stored in the world itself. The lookups by
 * registered type name go through the engine's type information instead of C++ types and report
 * through the same path.
 */
#include "game/Links.h"

#include <set>
#include <span>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/gfx/Camera.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/MenuGlav.h"
#include "game/ui/FixedButton.h"

namespace game::links {

using engine::SceneObject;

namespace {

// The misses a world has logged: each once.
class MissingLinks : public engine::Service {
public:
    // True the first time.
    bool first(std::string_view caller, std::string_view what, std::string_view name, int scene) {
        // The set refuses a tuple it already holds, and the flag from emplace then comes back
        // false.
        return seen_.emplace(std::string(caller), std::string(what), std::string(name), scene).second;
    }
    size_t size() const { return seen_.size(); }

private:
    std::set<std::tuple<std::string, std::string, std::string, int>> seen_;
};

std::string sceneText(const engine::World& w) {
    const int i = w.activeScene();
    std::string s = "scene " + std::to_string(i);
    // An index outside the project's scene list, such as -1, yields just "scene -1" and never
    // reaches sceneFile.
    if (i >= 0 && i < w.allSceneCount()) s += " (" + w.project().sceneFile(i) + ")";
    return s;
}

}  // namespace

void reportMissing(const engine::Component& caller, std::string_view what, std::string_view name) {
    engine::World& w = caller.world();
    // The record is created at the first miss and belongs to the world, so another world starts
    // counting afresh.
    MissingLinks* seen = w.service<MissingLinks>();
    if (!seen) seen = &w.addService<MissingLinks>();
    const std::string_view type = caller.type().name;
    // The object's path is not part of the key: two objects of one type missing the same name in
    // one scene give a single line, naming whichever asked first.
    if (!seen->first(type, what, name, w.activeScene())) return;
    engine::logWarning(type, " on '", caller.object().path(), "': no ", what, " '", name, "' in ", sceneText(w));
}

size_t missingCount(const engine::World& w) {
    const MissingLinks* seen = w.service<MissingLinks>();
    return seen ? seen->size() : 0;
}

// ---- objects by name or path ----

SceneObject* findPath(const engine::World& w, std::string_view nameOrPath) {
    if (SceneObject* o = w.find(nameOrPath)) return o;
    // Cut at the first slash: "A/B/C" looks for objects named "A" and then for "B/C" below them. A
    // plain name has no slash and ends here as a miss.
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    SceneObject* found = nullptr;
    w.forEachObject([&](SceneObject& o) {
        // The walk is not stopped at a hit; once found is set, the remaining visits return at
        // once, which keeps the first match in scene order.
        if (found || !o.activeInHierarchy() || o.name() != first) return;
        SceneObject* hit = o.findChild(rest);
        // The child's own state is checked as well, since an active parent can have a hidden
        // child; the search then goes on to the next parent of that name.
        if (hit && hit->activeInHierarchy()) found = hit;
    });
    return found;
}

SceneObject* findPath(const engine::Component& caller, std::string_view nameOrPath) {
    SceneObject* o = findPath(caller.world(), nameOrPath);
    if (!o) reportMissing(caller, "object", nameOrPath);
    return o;
}

// ---- the game's well-known objects ----

MenuGlav* menu(const engine::World& w) {
    if (SceneObject* all = w.find("All MENU"))
        if (MenuGlav* m = all->getComponent<MenuGlav>()) return m;
    return w.findObjectOfType<MenuGlav>();
}

MenuGlav* menu(const engine::Component& caller) {
    MenuGlav* m = menu(caller.world());
    if (!m) reportMissing(caller, "game-flow controller", "MenuGlav");
    return m;
}

bool keyboardMode(const MenuGlav* menu) { return menu && menu->_androiOff; }

void showInform(const engine::Component& caller, int textId, float seconds) {
    if (MenuGlav* m = menu(caller)) m->ShowInformPanel(textId, seconds);
}

ZadanieEchLevelNewVar* levelController(const engine::World& w) { return w.findObjectOfType<ZadanieEchLevelNewVar>(); }

SceneObject* player(const engine::World& w) { return w.findWithTag("Player"); }

engine::Camera* mainCameraOf(const SceneObject& player) {
    engine::Camera* any = nullptr;
    for (engine::Camera* c : player.getComponentsInChildren<engine::Camera>(true)) {
        // A camera on the player's own object is passed over, tagged or not; it can still be
        // returned by the last search if that object carries the "MainCamera" tag.
        if (&c->object() == &player) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (!any) any = c;
    }
    if (any) return any;
    for (SceneObject* o : player.world().findAllWithTag("MainCamera"))
        if (auto* c = o->getComponent<engine::Camera>()) return c;
    return nullptr;
}

SceneObject* mainCamera(const engine::World& w) {
    if (SceneObject* p = player(w))
        if (engine::Camera* c = mainCameraOf(*p)) return &c->object();
    // Reached without a player, or when no camera was found from him; the tagged object is
    // returned without checking that it has a camera.
    return w.findWithTag("MainCamera");
}

bool held(const FixedButton* b) { return b && b->Pressed; }

// ---- by registered type name ----

engine::Component* componentOn(const engine::Component& caller, const SceneObject& o, std::string_view typeName) {
    const engine::TypeInfo* t = engine::registry().findType(typeName);
    if (!t) {
        reportMissing(caller, "component type", typeName);
        return nullptr;
    }
    for (const auto& c : o.components())
        if (c->type().isA(*t)) return c.get();
    reportMissing(caller, "component on '" + o.path() + "' of type", typeName);
    return nullptr;
}

namespace {
const engine::OpInfo* opOf(const engine::Component& caller, const engine::Component& target, std::string_view op) {
    const engine::OpInfo* info = target.type().op(op);
    if (!info) reportMissing(caller, std::string("operation of ") + target.type().name, op);
    return info;
}
}  // namespace

bool callOp(const engine::Component& caller, engine::Component& target, std::string_view op) {
    const engine::OpInfo* info = opOf(caller, target, op);
    if (!info) return false;
    // An empty argument list; the overload below passes a one-element view of the caller's value
    // without copying it, so that value has to live until the call returns.
    info->call(&target, {});
    return true;
}

bool callOp(const engine::Component& caller, engine::Component& target, std::string_view op, const engine::Value& arg) {
    const engine::OpInfo* info = opOf(caller, target, op);
    if (!info) return false;
    info->call(&target, std::span<const engine::Value>(&arg, 1));
    return true;
}

}  // namespace game::links
