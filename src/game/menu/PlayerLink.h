// What the game flow and the level controller ask of the player (FPSCharControlerPlayer and
// CameraFPS, built in the player's folder): find the controller and the look component on the
// player, bring a dead player back, switch fall measuring off for a level change, and re-base
// the fall heights after the player was moved. Missing parts make a call do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game::player_link {

// FPSCharControlerPlayer on the player object, or null.
engine::Component* controllerOf(const engine::SceneObject& player);
// CameraFPS on the player or below it, or null.
engine::Component* lookOf(const engine::SceneObject& player);
// UpPlayer(): revives the player at AllScore._playerSPos when dead.
void upPlayer(engine::Component& controller);
// _flip = true: the next landing re-bases the fall instead of measuring it.
void setFlip(engine::Component& controller, bool flip);
// StartYPos = EndYPos = y.
void setFallHeights(engine::Component& controller, float y);
// The controller's dead flag; false without a controller.
bool isDead(const engine::Component& controller);

}  // namespace game::player_link
