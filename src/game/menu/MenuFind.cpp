/*
 * Finds an object by name or path, asking the world first and walking its objects when that fails.
 */
#include "game/menu/MenuFind.h"

#include <string>

namespace game {

engine::SceneObject* findPath(const engine::World& w, std::string_view nameOrPath) {
    if (engine::SceneObject* o = w.find(nameOrPath)) return o;
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string first(nameOrPath.substr(0, slash));
    // Splits at the first slash: "A/B/C" leaves "B/C" for findChild.
    const std::string_view rest = nameOrPath.substr(slash + 1);
    engine::SceneObject* found = nullptr;
    w.forEachObject([&](engine::SceneObject& o) {
        // The walk continues after a hit, so testing `found` keeps the first match.
        if (found || !o.activeInHierarchy() || o.name() != first) return;
        engine::SceneObject* hit = o.findChild(rest);
        if (hit && hit->activeInHierarchy()) found = hit;
    });
    return found;
}

}  // namespace game
