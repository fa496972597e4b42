/*
 * Gathers the lookups that tie the player's code to the rest of the scene, with one vector blend
 * beside them. Most take the world or an object, try the most specific match first and fall back
 * to a wider search. The pointer lookups return null when nothing fits, and the helpers that take
 * a menu or component accept null.
 */
#include "game/player/PlayerLinks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/gfx/Camera.h"
#include "game/interaction/ActivHand.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/MenuGlav.h"

namespace game::links {

using engine::SceneObject;

engine::Component* componentOn(const SceneObject& o, std::string_view typeName) {
    const engine::TypeInfo* t = engine::registry().findType(typeName);
    if (!t) return nullptr;
    // Derived types match too, and the first match in component order wins.
    for (const auto& c : o.components())
        if (c->type().isA(*t)) return c.get();
    return nullptr;
}

// The result tells whether the operation was found and called, not what it did.
bool callOp(engine::Component* c, std::string_view op) {
    if (!c) return false;
    const engine::OpInfo* o = c->type().op(op);
    if (!o) return false;
    o->call(c, {});
    return true;
}

MenuGlav* menu(const engine::World& w) {
    if (SceneObject* all = w.find("All MENU"))
        if (MenuGlav* m = all->getComponent<MenuGlav>()) return m;
    return w.findObjectOfType<MenuGlav>();
}

// No menu counts as touch mode.
bool keyboardMode(const MenuGlav* menu) { return menu && menu->_androiOff; }

void fadeDarkOn(MenuGlav* menu) {
    if (menu) menu->FadeDarkOn();
}

void fadeDarkOff(MenuGlav* menu) {
    if (menu) menu->FadeDarkOff();
}

ZadanieEchLevelNewVar* levelController(const engine::World& w) { return w.findObjectOfType<ZadanieEchLevelNewVar>(); }

void findHandsAgain(const engine::World& w) {
    // The references are gathered before any FindHand runs, and each is checked again before its
    // own call.
    std::vector<engine::Ref<ActivHand>> hands;
    for (ActivHand* h : w.findObjectsOfType<ActivHand>()) hands.emplace_back(h);
    for (auto& h : hands)
        if (ActivHand* a = h.get()) a->FindHand();
}

SceneObject* findPath(const engine::World& w, std::string_view path) {
    if (SceneObject* o = w.find(path)) return o;
    // For "A/B/C" the second attempt finds "A" and asks it for the child "B/C"; an inactive result
    // counts as not found.
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    SceneObject* first = w.find(path.substr(0, slash));
    if (!first) return nullptr;
    SceneObject* o = first->findChild(path.substr(slash + 1));
    return o && o->activeInHierarchy() ? o : nullptr;
}

}  // namespace game::links

namespace game {

engine::Camera* mainCameraOf(const engine::SceneObject& player) {
    engine::Camera* any = nullptr;
    for (engine::Camera* c : player.getComponentsInChildren<engine::Camera>(true)) {
        // A camera on the player object itself is skipped. A tagged child beats an untagged one
        // found earlier, and the whole world is searched only when there is no child camera.
        if (&c->object() == &player) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (!any) any = c;
    }
    if (any) return any;
    for (engine::SceneObject* o : player.world().findAllWithTag("MainCamera"))
        if (auto* c = o->getComponent<engine::Camera>()) return c;
    return nullptr;
}

// Turns the direction along the arc and blends the length separately: halfway from (2,0,0) to
// (0,4,0) is 45 degrees at length 3, about (2.12, 2.12, 0).
engine::Vec3 slerpVector(const engine::Vec3& a, const engine::Vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to turn, so the blend is linear.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const engine::Vec3 da = a / la, db = b / lb;
    const float dot = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    engine::Vec3 dir;
    // Nearly parallel directions leave too small a perpendicular part to normalize reliably.
    if (dot > 0.9999f) {
        dir = glm::normalize(da + (db - da) * t);
    } else {
        engine::Vec3 rel = db - da * dot;
        // Opposite directions leave no perpendicular at all, so one is made from the x axis, or
        // from y when the direction lies close to x.
        if (glm::length(rel) < 1e-6f) rel = std::abs(da.x) < 0.9f ? glm::cross(da, engine::Vec3(1, 0, 0)) : glm::cross(da, engine::Vec3(0, 1, 0));
        rel = glm::normalize(rel);
        dir = da * std::cos(theta) + rel * std::sin(theta);
    }
    return dir * (la + (lb - la) * t);
}

}  // namespace game
