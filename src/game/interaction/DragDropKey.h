// DragDropKey: the three-slot inventory on the player. Taking an inventory item makes a copy of
// its template in the hand (under the hand anchor "KeyObg_offset") and puts it into the lowest
// empty slot; the selected copy is the one in the hand, and while it is shown and stands for a
// key its key flag is set. Dropping throws a fresh instance into the world under
// "ForDataleSpaun".
//
// A slot is empty when it holds nothing or its copy has been destroyed, even in the frame of
// the destruction: the level start and the level's memory clear the hand anchor and rebuild the
// carried items in one frame, and the rebuilt ones must find their slots free.
//
// Also here: the inventory panel (InventaryPanel), its keyboard shortcuts (InvetarPanelForPC)
// and the drop blocker in front of the player (CantDrop).
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Registry;
class Collider;
class Text;
class AudioSource;
}  // namespace engine

namespace game {

class Item;
class FixedButton;
class MenuGlav;
class CantDrop;

class DragDropKey : public engine::Component {
public:
    float throwPower = 1;        // m/s given to a dropped instance along the player's forward
    float _rayDistance = 2;      // metres: the inventory's own ray
    bool Grab = false;           // an item is selected
    engine::Ref<engine::SceneObject> _keyOffset;  // setting: the hand anchor "KeyObg_offset"
    engine::LayerMask _mGoMask = engine::LayerMask::everything();  // setting
    engine::Ref<Item> _item;     // the selected item's settings
    engine::Ref<engine::SceneObject> _GrabOB;  // the selected copy (before a take: the world object)
    engine::Ref<engine::Collider> _grCollider;
    std::vector<engine::Ref<engine::SceneObject>> _objInventar;  // the slots
    engine::Ref<engine::SceneObject> _inventoryPanel;  // "Inventar_panel"
    bool _sellFree = false;      // one of slots 0..2 is empty
    int _activobjNamber = 0;     // the selected slot
    engine::Ref<FixedButton> _takeButn, _PushButn;
    bool _pushbtUp = false;      // take-button latch
    bool _pushbtDaun = false;    // drop-button latch (touch mode)
    engine::Ref<MenuGlav> _galvmenu;
    engine::Ref<CantDrop> _cantDrop;
    engine::Ref<engine::SceneObject> _perdmetNamePanel;  // "InfPredmetNamePanel"
    engine::Ref<engine::Text> _namePredmet;
    engine::Ref<engine::AudioSource> _asourse;
    bool LookItem = false;       // set by the inspector while it sees an inventory item

    void UpDrop();
    void DounDrop();
    void dounDropAfterDead();
    void ActivObj(int activObg);
    void DeactivObj();
    void DellObg();
    void RemoveFromInventory();
    void PredmetPanelIfoON(int idName);
    void PredmetPanelIfoOFF();

    // The copy in slot i, or null when the slot is empty (see the top of this file).
    engine::SceneObject* slot(int i) const;
    int slotCount() const { return int(_objInventar.size()); }

    void onCreate() override;
    void onUpdate() override;

private:
    // The drop blocker in front of the player, found on first use.
    const CantDrop* dropBlocker();
    void AddToInventary();
    void take(engine::SceneObject* o);
    void setSlotSprite(int i, const engine::SpriteRef& s);
    void keyFlagOf(const Item* it, bool on);
    engine::SceneObject* holder() const;
    bool anyFree() const;
    engine::Ref<engine::SceneObject> camera_;
};

class InventaryPanel : public engine::Component {
public:
    engine::SpriteRef _bagrauntspr;  // setting: sprite of an empty slot
    engine::Ref<DragDropKey> _dropdaunkey;
    void SelectActive(int ActivNamber);
    void onCreate() override;
};

class InvetarPanelForPC : public engine::Component {
public:
    engine::Ref<InventaryPanel> _inventpanel;
    engine::Ref<MenuGlav> _glavMenu;
    void onCreate() override;

private:
    engine::Routine keys();
};

class CantDrop : public engine::Component {
public:
    bool _canDrop = true;
    void onTriggerEnter(engine::Collider& other) override { look(other); }
    void onTriggerStay(engine::Collider& other) override { look(other); }
    void onTriggerExit(engine::Collider& other) override;

private:
    void look(engine::Collider& other);
};

void describeDragDropKey(engine::Registry& r);

}  // namespace game
