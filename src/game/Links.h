// How the game's components find each other. Components call each other directly through
// typed references (engine::Ref<MenuGlav>), found here from a path, a name, a tag or a type when
// they first become active (or on first use, when the target is made later).
//
// Two kinds of lookup:
//   - with the world: a plain question ("is there a level controller?"); null when there is
//     none, and nothing is logged. For links a scene may lack by design (the main menu has no
//     level controller, a level has no main-menu canvas).
//   - with the caller (the component that needs the link): a miss is logged once per world
//     for that caller type, that name and that scene ("PlayerHide on 'Player': no object
//     'All_PANEL' in scene 1 (scenes/level1.json)"), and the step that needed it is skipped.
//
// Calls by registered name (componentOn, callOp) are for types the game does not build yet; a
// missing type or operation is reported the same way.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"

namespace engine {
class Camera;
}

namespace game {

class FixedButton;
class MenuGlav;
class ZadanieEchLevelNewVar;

namespace links {

// ---- reporting a link that is not there ----

// Logs "<caller type> on '<object path>': no <what> '<name>' in scene N (<file>)" once per
// world for that caller type, that name and that scene.
void reportMissing(const engine::Component& caller, std::string_view what, std::string_view name);
// How many distinct misses a world has logged (for tests and tools).
size_t missingCount(const engine::World& w);

// ---- objects by name or path (active objects only) ----

// A plain name is the first active object of that name, in scene order. A path
// ("All MENU/QEST_TEXT") is looked up from the scene's roots first and, failing that, below
// every active object that has the path's first name, in scene order, so a path need not
// start at a root ("JOYSTICK_can/HandLeft" below "All MENU").
engine::SceneObject* findPath(const engine::World& w, std::string_view nameOrPath);
engine::SceneObject* findPath(const engine::Component& caller, std::string_view nameOrPath);

// The component T on the object of that name or path.
template <class T>
T* componentAt(const engine::World& w, std::string_view nameOrPath) {
    engine::SceneObject* o = findPath(w, nameOrPath);
    return o ? o->getComponent<T>() : nullptr;
}
template <class T>
T* componentAt(const engine::Component& caller, std::string_view nameOrPath) {
    engine::SceneObject* o = findPath(caller, nameOrPath);
    if (!o) return nullptr;
    T* c = o->getComponent<T>();
    if (!c) reportMissing(caller, "component of the expected type on", nameOrPath);
    return c;
}

// The first T on an active object, in scene order; `typeName` names it in the report.
template <class T>
T* objectOfType(const engine::Component& caller, std::string_view typeName) {
    T* c = caller.world().template findObjectOfType<T>();
    if (!c) reportMissing(caller, "component", typeName);
    return c;
}

// The component T on the shown object of that name, kept in `cached`. The take and drop
// buttons exist once in each hand layout and only one layout is shown: a cached one whose
// object is no longer shown (the layout changed) is looked for again by name.
template <class T>
T* shownNamed(const engine::World& w, engine::Ref<T>& cached, std::string_view name) {
    if (T* c = cached.get(); c && c->object().activeInHierarchy()) return c;
    T* found = componentAt<T>(w, name);
    cached = found;
    return found;
}

// ---- the game's well-known objects ----

// The game-flow controller: the MenuGlav of "All MENU", else any active MenuGlav; null in a
// world without one.
MenuGlav* menu(const engine::World& w);
MenuGlav* menu(const engine::Component& caller);
// Keyboard mode (MenuGlav._androiOff); touch mode without a game-flow controller.
bool keyboardMode(const MenuGlav* menu);
// Shows text `textId` on the game-flow controller's information panel for `seconds`.
void showInform(const engine::Component& caller, int textId, float seconds);
// The scene's level controller, or null (the main menu has none).
ZadanieEchLevelNewVar* levelController(const engine::World& w);
// The player's object (tag "Player"), or null.
engine::SceneObject* player(const engine::World& w);
// The player's main camera: a camera tagged "MainCamera" below the player, else the first
// camera below him, else the first active object tagged "MainCamera" that has one.
engine::Camera* mainCameraOf(const engine::SceneObject& player);
// The object of the player's main camera, else the first object tagged "MainCamera".
engine::SceneObject* mainCamera(const engine::World& w);
// True while the press-and-hold button is held.
bool held(const FixedButton* b);

// ---- by registered type name: only for types the game does not build yet ----

// The component of that registered type on `o`, or null (reported).
engine::Component* componentOn(const engine::Component& caller, const engine::SceneObject& o, std::string_view typeName);
// Calls an operation of the target's type by name, with no argument or one; false (reported)
// when the type has no such operation.
bool callOp(const engine::Component& caller, engine::Component& target, std::string_view op);
bool callOp(const engine::Component& caller, engine::Component& target, std::string_view op, const engine::Value& arg);

}  // namespace links
}  // namespace game
