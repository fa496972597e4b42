/*
 * Reaches the player's parts through plain engine::Component references, so callers need not know
 * the concrete classes. The functions after the two lookups exist in two variants chosen at
 * compile time: direct casts when the controller's header can be included, otherwise access by
 * registered name.
 */
#include "game/menu/PlayerLink.h"

#include "engine/core/Registry.h"
#include "game/menu/ByName.h"

#if __has_include("game/player/FPSCharControlerPlayer.h")
#include "game/player/FPSCharControlerPlayer.h"
// Both variants must keep the signatures declared in the header, and a change of behaviour in one
// has to be made in the other as well.
#define MORV_HAS_PLAYER 1
#endif

namespace game::player_link {

engine::Component* controllerOf(const engine::SceneObject& player) {
#ifdef MORV_HAS_PLAYER
    return player.getComponent<FPSCharControlerPlayer>();
#else
    return componentOn(player, "FPSCharControlerPlayer");
#endif
}

engine::Component* lookOf(const engine::SceneObject& player) {
    if (!engine::registry().findType("CameraFPS")) return nullptr;
    engine::Component* found = nullptr;
    // Depth-first search with an explicit stack. Children are pushed in reverse so that the first
    // child is popped first: the player itself is tested, then the first child with all below it,
    // then the second. The first match ends the search.
    std::vector<const engine::SceneObject*> stack{&player};
    while (!stack.empty() && !found) {
        const engine::SceneObject* o = stack.back();
        stack.pop_back();
        found = o->getComponent("CameraFPS");
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return found;
}

#ifdef MORV_HAS_PLAYER
void upPlayer(engine::Component& controller) {
    // A component of another type makes the cast null and the call does nothing.
    if (auto* p = dynamic_cast<FPSCharControlerPlayer*>(&controller)) p->UpPlayer();
}

void setFlip(engine::Component& controller, bool flip) {
    if (auto* p = dynamic_cast<FPSCharControlerPlayer*>(&controller)) p->_flip = flip;
}

void setFallHeights(engine::Component& controller, float y) {
    // Both heights move together so that no old drop is left over: a player moved from height 10
    // to 2 would otherwise land with a fall of 8.
    if (auto* p = dynamic_cast<FPSCharControlerPlayer*>(&controller)) p->StartYPos = p->EndYPos = y;
}

bool isDead(const engine::Component&) { return FPSCharControlerPlayer::_playerdead; }
#else
void upPlayer(engine::Component& controller) { callOp(controller, "UpPlayer"); }

void setFlip(engine::Component& controller, bool flip) { setField(controller, "_flip", engine::Value(flip)); }

void setFallHeights(engine::Component& controller, float y) {
    setField(controller, "StartYPos", engine::Value(y));
    setField(controller, "EndYPos", engine::Value(y));
}

bool isDead(const engine::Component& controller) {
    engine::Value v;
    // The order matters: std::get throws if the value holds no bool, so the type is tested first.
    return readField(controller, "_playerdead", v) && v.isBool() && std::get<bool>(v.v);
}
#endif

}  // namespace game::player_link
