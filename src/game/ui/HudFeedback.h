// Small pieces of the interface that tell the player where he stands: the inventory slot in his
// hand lit up (SlotHighlight), a label in the world that turns to face whoever looks at it,
// so it reads the right way round from any side (FaceTheViewer), and a dark plate that keeps
// a touch button's icon readable over a bright view (PlateUnder).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Registry;
}

namespace game {

class DragDropKey;

// On the inventory panel: the first child named "Selected" of each slot (the panel's first
// children, in order) is shown for the slot whose item is in the hand, hidden for the others.
class SlotHighlight : public engine::Component {
public:
    int selected = -1;  // the lit slot, -1 for none (for inspection)

    void onLateUpdate() override;

private:
    engine::Ref<DragDropKey> _inventory;
};

// Keeps its object upright and turned so that a world-space canvas or text below it is read
// from the front by the main camera (the text is drawn to be seen looking along the object's
// forward axis).
class FaceTheViewer : public engine::Component {
public:
    void onLateUpdate() override;

private:
    engine::Ref<engine::SceneObject> _eye;
};

// A dark plate under an icon of the touch controls, so that the icon reads over the
// flashlight's glow: its own Image is shown exactly while the Image of the sibling named
// `icon` is (a button the game shows and hides by enabling its Image).
class PlateUnder : public engine::Component {
public:
    std::string icon;

    void onLateUpdate() override;
};

void describeHudFeedback(engine::Registry& r);

}  // namespace game
