// The four objects that live for the whole run: "All MENU" (DontDestroyMenu), the player
// (DontDestroyPlayer), "INVENTAR" (DontDestroyInventory) and "MUSIK_LEVEL" (DontDestrMusick).
// The first of each stays; a copy that a later scene brings (the main menu loaded again, or a
// level that carries its own copies so that it can be started directly) switches itself off
// while it is being created, before any component after this one or any child wakes up, and is
// removed at the end of the frame. Put the component first on its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

// Keeps the first instance of its kind and removes every later copy.
template <class Self>
class KeepFirst : public engine::Component {
public:
    void onCreate() override {
        engine::Ref<engine::SceneObject>& first = Self::instance();
        engine::SceneObject* kept = first.get();
        if (kept && kept != &object() && !kept->isDestroyed()) {
            removeCopy();
            return;
        }
        first = object().ref();
        keep(object());
    }

private:
    void removeCopy();
    void keep(engine::SceneObject& o);
};

class DontDestroyMenu : public KeepFirst<DontDestroyMenu> {
public:
    static engine::Ref<engine::SceneObject>& instance() { return _instansMenu; }
    static inline engine::Ref<engine::SceneObject> _instansMenu;
};
class DontDestroyPlayer : public KeepFirst<DontDestroyPlayer> {
public:
    static engine::Ref<engine::SceneObject>& instance() { return _instansPlayer; }
    static inline engine::Ref<engine::SceneObject> _instansPlayer;
};
class DontDestroyInventory : public KeepFirst<DontDestroyInventory> {
public:
    static engine::Ref<engine::SceneObject>& instance() { return _instansInventory; }
    static inline engine::Ref<engine::SceneObject> _instansInventory;
};
class DontDestrMusick : public KeepFirst<DontDestrMusick> {
public:
    static engine::Ref<engine::SceneObject>& instance() { return _instansMusick; }
    static inline engine::Ref<engine::SceneObject> _instansMusick;
};

// Shared by the four: defined in DontDestroy.cpp.
void removePersistentCopy(engine::SceneObject& copy);
void keepAcrossLoads(engine::SceneObject& o);

template <class Self>
void KeepFirst<Self>::removeCopy() {
    removePersistentCopy(object());
}
template <class Self>
void KeepFirst<Self>::keep(engine::SceneObject& o) {
    keepAcrossLoads(o);
}

}  // namespace game
