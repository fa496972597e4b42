// What the player's components need from the parts of the game that live in other folders:
// the game-flow controller MenuGlav (keyboard-mode flag, fades), the level controller
// ZadanieEchLevelNewVar, and the cursor display ActivHand. A missing object or component
// makes the step do nothing.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {
class Camera;
}

namespace game {
class MenuGlav;
class ZadanieEchLevelNewVar;
}  // namespace game

namespace game::links {

// The component of that registered type name on `o` (itself or a base of it), or null.
engine::Component* componentOn(const engine::SceneObject& o, std::string_view typeName);
// Calls a registered operation without arguments; false when there is no such operation.
bool callOp(engine::Component* c, std::string_view op);

// The game-flow controller: the MenuGlav of "All MENU", else any MenuGlav.
MenuGlav* menu(const engine::World& w);
// Keyboard mode (MenuGlav._androiOff); touch mode when there is no game-flow controller.
bool keyboardMode(const MenuGlav* menu);
void fadeDarkOn(MenuGlav* menu);
void fadeDarkOff(MenuGlav* menu);
// The scene's level controller, or null (the main menu has none).
ZadanieEchLevelNewVar* levelController(const engine::World& w);
// Every cursor display looks for the take and drop buttons again (after a layout change).
void findHandsAgain(const engine::World& w);
// The component T of the shown object of that name, kept in `cached`. The take and drop
// buttons exist once in each hand layout and only one layout is shown: a cached one whose
// object is no longer shown (the layout changed) is looked for again by name.
template <class T>
T* shownNamed(const engine::World& w, engine::Ref<T>& cached, std::string_view name) {
    if (T* c = cached.get(); c && c->object().activeInHierarchy()) return c;
    engine::SceneObject* o = w.find(name);
    T* found = o ? o->getComponent<T>() : nullptr;
    cached = found;
    return found;
}

// An object by path. A path whose first name is not a scene root ("JOYSTICK_can/HandLeft"
// under "All MENU") is looked up from the first active object of that name.
engine::SceneObject* findPath(const engine::World& w, std::string_view path);

}  // namespace game::links

namespace game {

// The player's main camera: a camera tagged "MainCamera" below the player, else the first
// camera below him, else the first active object tagged "MainCamera" that has one.
engine::Camera* mainCameraOf(const engine::SceneObject& player);
// Spherical interpolation of two vectors: the direction turns, the length goes linearly
// (t clamped to 0..1).
engine::Vec3 slerpVector(const engine::Vec3& a, const engine::Vec3& b, float t);

}  // namespace game
