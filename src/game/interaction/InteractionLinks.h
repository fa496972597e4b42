// Small lookups the interaction components share: the press-and-hold buttons, the main camera,
// the game-flow controller's input mode and information panel, and raising an integer event.
// Every lookup that finds nothing returns null or false, so the step that needs it does nothing.
#pragma once

#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

class FixedButton;
class MenuGlav;

namespace ilinks {

// The FixedButton on the first active object of that name ("Hand_Take", "Hand_off").
FixedButton* findButton(const engine::World& w, std::string_view name);
// True while the button is held.
bool held(const FixedButton* b);
// The game-flow controller, or null.
MenuGlav* menu(const engine::World& w);
// Keyboard mode of the game-flow controller; touch mode without one.
bool keyboardMode(const engine::World& w);
// The object of the player's main camera, else the first object tagged "MainCamera".
engine::SceneObject* mainCamera(const engine::World& w);
// Shows text `id` on the information panel for `seconds`.
void showInform(const engine::World& w, int id, float seconds);
// Fires every action of `e` with `value` as its argument (an event that carries an integer).
void fireWithInt(const engine::SceneEvent& e, int value);
// The player's object (tag "Player"), or null.
engine::SceneObject* player(const engine::World& w);

}  // namespace ilinks
}  // namespace game
