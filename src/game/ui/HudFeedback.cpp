/*
 * Works out afresh in each late update what three small display components show, from the state of
 * other objects. SlotHighlight follows the inventory, FaceTheViewer the main camera and PlateUnder
 * a sibling's image; none of them is told about changes. The two that show and hide things call
 * the setter only when the state differs.
 */
#include "game/ui/HudFeedback.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/interaction/DragDropKey.h"

namespace game {

void SlotHighlight::onLateUpdate() {
    if (!_inventory) _inventory = world().findObjectOfType<DragDropKey>();
    const DragDropKey* k = _inventory.get();
    const engine::SceneObject* inHand = k && k->Grab ? k->slot(k->_activobjNamber) : nullptr;
    selected = inHand && inHand->activeSelf() ? k->_activobjNamber : -1;
    engine::Transform& panel = transform();
    // Panel children past the slot count are left alone: with 5 slots and 7 children, only 0 to 4
    // are visited. Without an inventory all the children are visited, so that marks left on are
    // cleared.
    const int slots = k ? std::min<int>(k->slotCount(), int(panel.childCount())) : int(panel.childCount());
    for (int i = 0; i < slots; ++i) {
        engine::Transform& slot = panel.child(size_t(i)).transform();
        for (size_t c = 0; c < slot.childCount(); ++c) {
            engine::SceneObject& mark = slot.child(c);
            if (mark.name() != "Selected") continue;
            if (mark.activeSelf() != (i == selected)) mark.setActive(i == selected);
            break;
        }
    }
}

void FaceTheViewer::onLateUpdate() {
    // An inactive camera is replaced as well as a missing one, so the label follows a change of
    // camera object.
    if (!_eye || !_eye->activeInHierarchy()) _eye = world().findWithTag("MainCamera");
    const engine::SceneObject* eye = _eye.get();
    if (!eye) return;
    engine::Vec3 away = transform().position() - eye->transform().position();
    away.y = 0;
    // Closer than about 0.001 units horizontally there is no usable direction, and normalizing a
    // zero vector would give NaN; the last rotation stays.
    if (away.x * away.x + away.z * away.z < 1e-6f) return;
    transform().setRotation(engine::quatLookRotation(glm::normalize(away)));
}

void PlateUnder::onLateUpdate() {
    engine::Image* plate = object().getComponent<engine::Image>();
    const engine::SceneObject* parent = object().parent();
    if (!plate || !parent) return;
    bool shown = false;
    for (size_t c = 0; c < parent->transform().childCount(); ++c) {
        const engine::SceneObject& s = parent->transform().child(c);
        // The plate skips itself, so it cannot take its own image for the icon. The first sibling
        // with the name decides; with no match the plate is hidden.
        if (&s == &object() || s.name() != icon) continue;
        const engine::Image* i = s.getComponent<engine::Image>();
        shown = i && i->enabled() && s.activeSelf();
        break;
    }
    if (plate->enabled() != shown) plate->setEnabled(shown);
}

void describeHudFeedback(engine::Registry& r) {
    r.type<SlotHighlight>("SlotHighlight", [](engine::TypeBuilder<SlotHighlight>& t) { t.field("selected", &SlotHighlight::selected); });
    r.type<FaceTheViewer>("FaceTheViewer");
    r.type<PlateUnder>("PlateUnder", [](engine::TypeBuilder<PlateUnder>& t) { t.field("icon", &PlateUnder::icon); });
}

}  // namespace game
