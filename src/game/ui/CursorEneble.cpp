/*
 * Looks the hand icon up at start and switches it off there and again on each update, so an
 * activation from elsewhere lasts no longer than until the next update.
 */
#include "game/ui/CursorEneble.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Links.h"

namespace game {

void CursorEneble::onStart() {
    // A failed lookup leaves the static reference as it was.
    if (engine::SceneObject* h = links::findPath(*this, "handActiveRawImage")) _handActive = h;
    if (engine::SceneObject* h = _handActive.get()) h->setActive(false);
}

void CursorEneble::onUpdate() {
    if (engine::SceneObject* h = _handActive.get()) h->setActive(false);
}

void describeCursorEneble(engine::Registry& r) {
    r.type<CursorEneble>("CursorEneble");
    r.staticClass("CursorEneble", [](engine::StaticClassBuilder& s) { s.field("_handActive", &CursorEneble::_handActive); });
}

}  // namespace game
