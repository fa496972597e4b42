// Finding the menu's objects by name or path. A path ("START_MENU/Text_ForLevel_Info") is
// looked up from the scene's roots first and, failing that, below any active object that has
// the path's first name, so a path need not start at a root.
#pragma once

#include <string_view>

#include "engine/core/World.h"

namespace game {

engine::SceneObject* findPath(const engine::World& w, std::string_view nameOrPath);

template <class T>
T* findComponentAt(const engine::World& w, std::string_view nameOrPath) {
    engine::SceneObject* o = findPath(w, nameOrPath);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace game
