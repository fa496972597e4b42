/*
 * Carries items as copies in the hand and in a row of inventory slots. While `LookItem` is set,
 * the update casts a ray from the camera and a press leads through take and UpDrop to
 * AddToInventary; otherwise a press leads through DounDrop to RemoveFromInventory. Both directions
 * build a new object from the item's template instead of moving the old one. `_GrabOB`, `_item`,
 * `_activobjNamber` and `Grab` together describe the current copy, and the door key flag of its
 * item follows them, so they must be changed in step. The panel and the number keys select a slot
 * through ActivObj.
 */
#include "game/interaction/DragDropKey.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Links.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/interaction/Item.h"
#include "game/menu/MenuGlav.h"
#include "game/ui/FixedButton.h"
#include "game/ui/Leng_select.h"

namespace game {

namespace {
constexpr int kInHandLayer = 28;
// Limits the search for a free slot in anyFree and for the next copy in RemoveFromInventory;
// AddToInventary goes through every slot the panel provides.
constexpr int kLayoutSlots = 3;

// A destroyed object can still be reached through its reference until the end of the frame, so the
// mark is checked as well.
bool alive(const engine::SceneObject* o) { return o && !o->isDestroyed(); }
}  // namespace

// Gives null for an index out of range as well as for an empty slot or a destroyed copy, so
// callers may pass an unchecked number.
engine::SceneObject* DragDropKey::slot(int i) const {
    if (i < 0 || i >= slotCount()) return nullptr;
    engine::SceneObject* o = _objInventar[size_t(i)].get();
    return alive(o) ? o : nullptr;
}

bool DragDropKey::anyFree() const {
    for (int i = 0; i < kLayoutSlots && i < slotCount(); ++i)
        if (!slot(i)) return true;
    return false;
}

engine::SceneObject* DragDropKey::holder() const {
    if (engine::SceneObject* h = _keyOffset.get()) return h;
    return links::findPath(*this, "KeyObg_offset");
}

// Items with a `KeyIndex` of 0 or less open no door and are passed over, as is a null item.
void DragDropKey::keyFlagOf(const Item* it, bool on) {
    if (it && it->KeyIndex > 0) InventDoorKeys::setKey(it->KeyIndex, on);
}

void DragDropKey::onCreate() {
    engine::World& w = world();
    if (engine::SceneObject* p = links::findPath(*this, "Inventar_panel")) _inventoryPanel = p;
    // Without the panel the inventory keeps the layout's three slots rather than none.
    const int n = _inventoryPanel ? int(_inventoryPanel->transform().childCount()) : kLayoutSlots;
    // One slot per child of the panel: slot i is drawn by child i, which setSlotSprite relies on.
    _objInventar.assign(size_t(n), {});
    _galvmenu = links::menu(*this);
    _takeButn = links::componentAt<FixedButton>(w, "Hand_Take");
    _PushButn = links::componentAt<FixedButton>(w, "Hand_off");
    if (engine::SceneObject* np = links::findPath(*this, "InfPredmetNamePanel")) {
        _perdmetNamePanel = np;
        _namePredmet = np->getComponentInChildren<engine::Text>(true);
        np->setActive(false);
    }
    _asourse = getComponent<engine::AudioSource>();
    if (!_keyOffset) _keyOffset = links::findPath(*this, "KeyObg_offset");
}

void DragDropKey::onUpdate() {
    engine::World& w = world();
    // The buttons of the hand layout shown now, not those of a layout hidden since.
    const bool takeHeld = links::held(links::shownNamed(w, _takeButn, "Hand_Take"));
    const bool dropHeld = links::held(links::shownNamed(w, _PushButn, "Hand_off"));
    // Each latch opens again once its button is no longer held, so one long press on the take
    // button does not pick up object after object.
    if (!takeHeld) _pushbtUp = false;
    if (!dropHeld) _pushbtDaun = false;
    const bool fDown = engine::input(w).getKeyDown(engine::Key::F);

    if (LookItem) {
        engine::PhysicsWorld* ph = engine::physics(w);
        if (!camera_) camera_ = links::mainCamera(w);
        engine::SceneObject* cam = camera_.get();
        if (!ph || !cam) return;
        engine::RaycastHit hit;
        if (!ph->raycast(cam->transform().position(), cam->transform().forward(), hit, _rayDistance, _mGoMask)) return;
        engine::SceneObject* o = hit.object.get();
        if (!o) return;
        if (const Item* it = o->getComponent<Item>(); it && it->_NameID_text > 0) PredmetPanelIfoON(it->_NameID_text);
        const bool body = o->getComponent<engine::Rigidbody>() != nullptr;
        const bool press = fDown || takeHeld;
        // With a full hand this step just refreshes `_sellFree` for the block below. With an empty
        // hand it takes the object at once; the latch is set because take raises `Grab`, and the
        // block below would otherwise take the same object again in this frame.
        if (Grab) {
            _sellFree = anyFree();
        } else if (body && press && !_pushbtUp) {
            _pushbtUp = true;
            take(o);
        }
        if (body && press && Grab && !_pushbtUp) {
            if (_sellFree) {
                _pushbtUp = true;
                // The current copy is put away, not dropped: it keeps its slot but loses its key
                // flag and is hidden. This has to come before take, which overwrites `_item` and
                // `_GrabOB`. With slot 0 in hand and slot 1 free, copy 0 is hidden and the new
                // copy becomes slot 1.
                keyFlagOf(_item.get(), false);
                if (engine::SceneObject* c = _GrabOB.get()) c->setActive(false);
                take(o);
            } else {
                links::showInform(*this, 45, 1.5f);
            }
        }
        return;
    }

    engine::SceneObject* copy = _GrabOB.get();
    if ((fDown || dropHeld) && Grab && copy && copy->activeSelf() && !_pushbtDaun) {
        // Having no blocker at all counts as permission to drop.
        const CantDrop* block = dropBlocker();
        if (!block || block->_canDrop) {
            // The latch is needed just for the touch button, which stays held over many frames.
            if (!links::keyboardMode(links::menu(w))) _pushbtDaun = true;
            DounDrop();
        } else {
            links::showInform(*this, 44, 1);
        }
    }
    // Reached when `LookItem` is down, so the name stays on screen while an item is being looked
    // at.
    PredmetPanelIfoOFF();
}

const CantDrop* DragDropKey::dropBlocker() {
    // Looked up when first needed: the player's own blocker (in front of his camera) is built
    // after this component is created.
    if (!_cantDrop) {
        _cantDrop = object().getComponentInChildren<CantDrop>(true);
        if (!_cantDrop) _cantDrop = world().findObjectOfType<CantDrop>();
    }
    return _cantDrop.get();
}

// For a moment `_GrabOB` and `_item` refer to the object in the world; UpDrop reads the settings
// from it and then puts the copy in its place. An object without an Item changes nothing.
void DragDropKey::take(engine::SceneObject* o) {
    Item* it = o ? o->getComponent<Item>() : nullptr;
    if (!it) return;
    _GrabOB = o;
    _item = it;
    Grab = true;
    UpDrop();
}

void DragDropKey::UpDrop() {
    Item* it = _item.get();
    if (!it) return;
    engine::World& w = world();
    // The copy is made before anything else is touched, so a failure leaves the world object where
    // it is.
    engine::SceneObject* copy = w.instantiate(engine::TemplateRef{it->_prefabName});
    if (!copy) {
        // No template: the object stays in the world and nothing is carried.
        engine::logWarning("DragDropKey: no object template '" + it->_prefabName + "' for " + it->object().name());
        Grab = slot(_activobjNamber) != nullptr;
        _GrabOB = slot(_activobjNamber);
        return;
    }
    keyFlagOf(it, true);
    // A carried copy must not be moved by physics. Destruction takes effect at the end of the
    // frame, so the body is disabled first.
    if (auto* rb = copy->getComponent<engine::Rigidbody>()) {
        rb->setEnabled(false);
        w.destroy(*rb);
    }
    // Without this the copy in the hand could collide with its surroundings or be hit by the look
    // ray.
    for (auto* c : copy->getComponents<engine::Collider>()) c->setEnabled(false);
    if (copy->transform().childCount() > 0) copy->transform().child(0).setLayer(kInHandLayer);
    // The parent comes first because the item's position, rotation and scale are relative to the
    // holder.
    copy->transform().setParent(holder(), false);
    copy->transform().setLocalPosition(it->_position);
    copy->transform().setLocalEulerAngles(it->_rotation);
    copy->transform().setLocalScale(it->_scale);

    // `_GrabOB` still refers to the picked object here. It must be destroyed before the reference
    // is replaced, or it would stay in the world beside its copy. `it` remains usable for the
    // sound because the object lasts until the end of the frame.
    if (engine::SceneObject* old = _GrabOB.get(); old && old != copy) w.destroy(*old);
    if (engine::AudioSource* s = _asourse.get(); s && !it->_clipAudio.empty() && it->_clipAudio[0])
        s->PlayOneShot(it->_clipAudio[0]);
    _GrabOB = copy;
    _grCollider = copy->getComponent<engine::Collider>();
    // The world object's Item goes with it at the end of the frame; the copy carries the same
    // settings from the same template.
    if (Item* own = copy->getComponent<Item>()) _item = own;
    // Comes last because it stores `_GrabOB` and draws the sprite of `_item`, which must both
    // belong to the copy by now.
    AddToInventary();
}

// Uses the lowest free slot and makes it the active one: with slots 0 and 2 filled the copy goes
// to 1. Slots whose copy is already destroyed count as free.
void DragDropKey::AddToInventary() {
    for (int i = 0; i < slotCount(); ++i) {
        if (slot(i)) continue;
        _objInventar[size_t(i)] = _GrabOB;
        _activobjNamber = i;
        if (const Item* it = _item.get()) setSlotSprite(i, it->_keyImag);
        return;
    }
}

// Without a panel or a matching child nothing is drawn, and the inventory itself goes on working.
void DragDropKey::setSlotSprite(int i, const engine::SpriteRef& s) {
    engine::SceneObject* p = _inventoryPanel.get();
    if (!p || i < 0 || size_t(i) >= p->transform().childCount()) return;
    if (auto* img = p->transform().child(size_t(i)).getComponent<engine::Image>()) img->sprite = s;
}

// Throws a fresh object built from the template, since the copy in the hand has lost its body and
// has its colliders disabled. The copy is then removed by RemoveFromInventory.
void DragDropKey::DounDrop() {
    engine::World& w = world();
    if (engine::SceneObject* c = slot(_activobjNamber)) {
        const Item* ci = c->getComponent<Item>();
        engine::SceneObject* parent = links::findPath(*this, "ForDataleSpaun");
        engine::SceneObject* inst = ci ? w.instantiate(engine::TemplateRef{ci->_prefabName}, parent) : nullptr;
        if (inst) {
            engine::SceneObject* p = links::player(w);
            const engine::Vec3 fwd = (p ? p->transform() : transform()).forward();
            engine::SceneObject* h = holder();
            // Starts 0.2 units ahead of the holder: with the holder at (0, 1, 0) and forward (0,
            // 0, 1) the object appears at (0, 1, 0.2) and flies along forward at `throwPower`.
            inst->transform().setPosition((h ? h->transform().position() : transform().position()) + 0.2f * fwd);
            if (auto* rb = inst->getComponent<engine::Rigidbody>()) rb->velocity = fwd * throwPower;
        }
    }
    // Must run before RemoveFromInventory, which may point `_item` at the next copy and raise that
    // one's flag.
    keyFlagOf(_item.get(), false);
    RemoveFromInventory();
}

// Empties the active slot, redraws the empty ones and then brings out another copy if there is
// one. It relies on `_activobjNamber` still naming the slot to be cleared.
void DragDropKey::RemoveFromInventory() {
    engine::World& w = world();
    const int sel = _activobjNamber;
    // A copy destroyed earlier in this frame still counts here, so its slot is emptied.
    const InventaryPanel* panel = w.findObjectOfType<InventaryPanel>();
    const engine::SpriteRef empty = panel ? panel->_bagrauntspr : engine::SpriteRef{};
    if (sel >= 0 && sel < slotCount() && _objInventar[size_t(sel)].get()) {
        setSlotSprite(sel, empty);
        engine::SceneObject* c = _objInventar[size_t(sel)].get();
        if (!c->isDestroyed()) w.destroy(*c);
        _objInventar[size_t(sel)].reset();
        // Lowered before the search below, so that if the next copy has the same `KeyIndex` its
        // flag is raised again afterwards.
        keyFlagOf(_item.get(), false);
        Grab = false;
    }
    // Copies destroyed together (a level start clears the whole hand) leave their slots
    // empty, and the slots show it.
    for (int j = 0; j < slotCount(); ++j)
        if (!slot(j)) setSlotSprite(j, empty);
    // The highest filled slot of the layout wins: after slot 1 of three filled slots is dropped,
    // slot 2 comes into the hand. If none is filled, `Grab` stays false.
    for (int j = std::min(slotCount(), kLayoutSlots) - 1; j >= 0; --j) {
        engine::SceneObject* c = slot(j);
        if (!c) continue;
        _activobjNamber = j;
        _GrabOB = c;
        c->setActive(true);
        _grCollider = c->getComponent<engine::Collider>();
        _item = c->getComponent<Item>();
        keyFlagOf(_item.get(), true);
        Grab = true;
        return;
    }
}

// Selecting the active slot again toggles its copy between shown and put away; selecting another
// filled slot switches to it. An empty slot is ignored, so the current copy stays as it is.
void DragDropKey::ActivObj(int n) {
    engine::SceneObject* c = slot(n);
    if (!c) return;
    if (n == _activobjNamber) {
        _GrabOB = c;
        _item = c->getComponent<Item>();
        if (!c->activeSelf()) {
            keyFlagOf(_item.get(), true);
            c->setActive(true);
            Grab = true;
        } else {
            // `Grab` stays true because the copy still belongs to the inventory; the update checks
            // activeSelf before it allows a drop.
            c->setActive(false);
            keyFlagOf(_item.get(), false);
        }
        return;
    }
    // The old item's flag goes down while `_item` still refers to it, and the new one's goes up at
    // the end. In this order two items with the same `KeyIndex` leave the flag raised.
    keyFlagOf(_item.get(), false);
    if (engine::SceneObject* cur = _GrabOB.get()) cur->setActive(false);
    _activobjNamber = n;
    _GrabOB = c;
    c->setActive(true);
    _item = c->getComponent<Item>();
    keyFlagOf(_item.get(), true);
    Grab = true;
}

// Puts the copy away but keeps its slot active, so ActivObj with the same number brings it back.
void DragDropKey::DeactivObj() {
    engine::SceneObject* c = _GrabOB.get();
    if (c && c->activeSelf()) {
        c->setActive(false);
        keyFlagOf(_item.get(), false);
    }
}

// Uses the copy up: unlike DounDrop it puts nothing back into the world. The slot still refers to
// the destroyed copy, which is how RemoveFromInventory knows that it has to clear it.
void DragDropKey::DellObg() {
    if (engine::SceneObject* c = _GrabOB.get(); c && !c->isDestroyed()) world().destroy(*c);
    _GrabOB.reset();
    keyFlagOf(_item.get(), false);
    RemoveFromInventory();
}

// Each drop brings the next copy into the hand, so repeated calls empty the layout's three slots.
// With two copies carried, the third call finds no copy and throws nothing.
void DragDropKey::dounDropAfterDead() {
    for (int i = 0; i < 3; ++i) DounDrop();
}

// Called on every frame in which a named item is hit by the ray, so the panel and the text are
// touched just when they differ.
void DragDropKey::PredmetPanelIfoON(int idName) {
    if (engine::SceneObject* p = _perdmetNamePanel.get(); p && !p->activeSelf()) p->setActive(true);
    if (engine::Text* t = _namePredmet.get()) {
        std::string s = Leng_select::shownText(idName);
        if (t->text != s) t->text = std::move(s);
    }
}

void DragDropKey::PredmetPanelIfoOFF() {
    if (engine::SceneObject* p = _perdmetNamePanel.get(); p && p->activeSelf()) p->setActive(false);
}

// ---- the panel, its shortcuts and the drop blocker ----

void InventaryPanel::onCreate() { _dropdaunkey = world().findObjectOfType<DragDropKey>(); }

void InventaryPanel::SelectActive(int ActivNamber) {
    // Looked up again on use, because the carrier may not have existed when the panel was created.
    if (!_dropdaunkey) _dropdaunkey = world().findObjectOfType<DragDropKey>();
    if (DragDropKey* k = _dropdaunkey.get()) k->ActivObj(ActivNamber);
}

void InvetarPanelForPC::onCreate() {
    _inventpanel = world().findObjectOfType<InventaryPanel>();
    _glavMenu = links::menu(*this);
    startRoutine("keys", keys());
}

// Runs one pass per frame. Keys 1 to 3 select slots 0 to 2, and if several go down in the same
// frame the lowest number wins.
engine::Routine InvetarPanelForPC::keys() {
    for (;;) {
        const engine::Input& in = engine::input(world());
        InventaryPanel* p = _inventpanel.get();
        if (!p) p = world().findObjectOfType<InventaryPanel>(), _inventpanel = p;
        // The mode is read every frame: keyboard mode is chosen after the menu's objects exist.
        if (p && links::keyboardMode(links::menu(world()))) {
            if (in.getKeyDown(engine::Key::Alpha1)) p->SelectActive(0);
            else if (in.getKeyDown(engine::Key::Alpha2)) p->SelectActive(1);
            else if (in.getKeyDown(engine::Key::Alpha3)) p->SelectActive(2);
        }
        // Hands control back until the next frame; without it the loop would never end.
        co_await engine::nextFrame();
    }
}

// The collider seen last decides: one of the listed tags permits dropping, any other tag forbids
// it.
void CantDrop::look(engine::Collider& other) {
    const engine::SceneObject& o = other.object();
    _canDrop = o.compareTag("Player") || o.compareTag("Key Room") || o.compareTag("KatchMashin") ||
               o.compareTag("IgnorTrigger") || o.compareTag("Push");
}

// Leaving an object with a listed tag changes nothing, since it never forbade the drop. The tag
// list must stay equal to the one in look.
void CantDrop::onTriggerExit(engine::Collider& other) {
    const engine::SceneObject& o = other.object();
    const bool allowed = o.compareTag("Player") || o.compareTag("Key Room") || o.compareTag("KatchMashin") ||
                         o.compareTag("IgnorTrigger") || o.compareTag("Push");
    if (!allowed) _canDrop = true;
}

// Members are registered under string names, so renaming one in C++ does not change the name the
// registry knows.
void describeDragDropKey(engine::Registry& r) {
    r.type<DragDropKey>("DragDropKey", [](engine::TypeBuilder<DragDropKey>& t) {
        t.field("throwPower", &DragDropKey::throwPower)
            .field("_rayDistance", &DragDropKey::_rayDistance)
            .field("Grab", &DragDropKey::Grab)
            .field("_keyOffset", &DragDropKey::_keyOffset)
            .field("_mGoMask", &DragDropKey::_mGoMask)
            .field("_GrabOB", &DragDropKey::_GrabOB)
            .field("_objInventar", &DragDropKey::_objInventar)
            .field("_sellFree", &DragDropKey::_sellFree)
            .field("_activobjNamber", &DragDropKey::_activobjNamber)
            .field("LookItem", &DragDropKey::LookItem)
            .op("UpDrop", &DragDropKey::UpDrop)
            .op("DounDrop", &DragDropKey::DounDrop)
            .op("dounDropAfterDead", &DragDropKey::dounDropAfterDead)
            .op("ActivObj", &DragDropKey::ActivObj)
            .op("DeactivObj", &DragDropKey::DeactivObj)
            .op("DellObg", &DragDropKey::DellObg)
            .op("RemoveFromInventory", &DragDropKey::RemoveFromInventory)
            .op("PredmetPanelIfoON", &DragDropKey::PredmetPanelIfoON)
            .op("PredmetPanelIfoOFF", &DragDropKey::PredmetPanelIfoOFF);
    });
    r.type<InventaryPanel>("InventaryPanel", [](engine::TypeBuilder<InventaryPanel>& t) {
        t.field("_bagrauntspr", &InventaryPanel::_bagrauntspr).op("SelectActive", &InventaryPanel::SelectActive);
    });
    r.type<InvetarPanelForPC>("InvetarPanelForPC");
    r.type<CantDrop>("CantDrop", [](engine::TypeBuilder<CantDrop>& t) { t.field("_canDrop", &CantDrop::_canDrop); });
}

}  // namespace game
