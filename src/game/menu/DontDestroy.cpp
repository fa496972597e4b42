#include "game/menu/DontDestroy.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void removePersistentCopy(engine::SceneObject& copy) {
    // Switching the copy off stops the creation of everything after this component and below
    // the object; nothing of it starts, and the end of the frame removes it.
    copy.setActive(false);
    copy.world().destroy(copy);
}

void keepAcrossLoads(engine::SceneObject& o) { o.world().dontDestroyOnLoad(o); }

}  // namespace game
