/*
 * Finds what the player is looking at and passes it on. In each frame onUpdate() casts one ray
 * from the main camera and lets a SkaffDoorOpen and then an Item on the object hit respond. The
 * outcome goes into state kept elsewhere: the ActivHand flags, LookItem and LookObOK on the
 * carriers, and the info label. A ray that meets nothing, or an object with neither component,
 * clears all of these.
 */
#include "game/interaction/TakePredmet.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/Links.h"
#include "game/interaction/ActivHand.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/DragDropObjects.h"
#include "game/interaction/Item.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/menu/MenuGlav.h"
#include "game/ui/Leng_select.h"

namespace game {

void PredmetInfo::onCreate() { text = getComponent<engine::Text>(); }

void PredmetInfo::looktext(int gr) {
    // In the language the player chose: the info line speaks as every other text of the game.
    if (engine::Text* t = text.get()) {
        const std::string s = Leng_select::text(gr);
        // looktext() is called in every frame an item with text is in view, so the label is
        // written only when the string differs.
        if (t->text != s) t->text = s;
    }
}

void TakePredmet::onCreate() {
    engine::World& w = world();
    if (engine::SceneObject* t = links::findPath(*this, "Text_Info")) {
        textinfo = t;
        _predinf = t->getComponent<PredmetInfo>();
    }
    _dropkay = w.findObjectOfType<DragDropKey>();
    _dragdropObg = w.findObjectOfType<DragDropObjects>();
    _menuGlav = links::menu(*this);
}

void TakePredmet::showInfo(bool on) {
    // Called every frame, so the object is switched only when its state really changes.
    if (engine::SceneObject* t = textinfo.get(); t && t->activeSelf() != on) t->setActive(on);
}

void TakePredmet::setLooks(bool item, bool prop) {
    if (DragDropKey* k = _dropkay.get()) k->LookItem = item;
    if (DragDropObjects* d = _dragdropObg.get()) d->LookObOK = prop;
}

// Clears the same state as a missed ray and closes the ghost shop panel as well.
void TakePredmet::RessetAll() {
    ActivHand::lowerAll();
    showInfo(false);
    setLooks(false, false);
    if (MenuGlav* m = _menuGlav.get()) m->GhostPanlShopOff();
}

void TakePredmet::onUpdate() {
    engine::World& w = world();
    engine::PhysicsWorld* ph = engine::physics(w);
    // The camera is searched for only while the reference is empty.
    if (!camera_) camera_ = links::mainCamera(w);
    engine::SceneObject* cam = camera_.get();
    if (!ph || !cam) return;
    // The carriers may join the scene after the inspector (the player persists, levels load);
    // a missing one is looked for twice a second, not in every frame.
    if ((!_dropkay || !_dragdropObg) && w.time().frameCount % 30 == 0) {
        if (!_dropkay) _dropkay = w.findObjectOfType<DragDropKey>();
        if (!_dragdropObg) _dragdropObg = w.findObjectOfType<DragDropObjects>();
    }

    const engine::Transform& ct = cam->transform();
    if (!ph->raycast(ct.position(), ct.forward(), hit, _MaxDistance, _layerMask)) {
        ActivHand::lowerAll();
        showInfo(false);
        setLooks(false, false);
        return;
    }
    engine::SceneObject* o = hit.object.get();
    if (!o) return;

    SkaffDoorOpen* door = o->getComponent<SkaffDoorOpen>();
    if (door) {
        ActivHand::_BoolFKey = false;
        _shkafdoor = door;
        door->Reaction();
    }
    Item* item = o->getComponent<Item>();
    if (item) {
        _item = item;
        // An item on the same object as a door comes second: the hand that Reaction() may have
        // raised is lowered before the item's own branches run.
        ActivHand::_BoolHActive = false;
        const ChouseMove kind = item->_choseMove;
        // Coming to another first-aid kit or ghost shop clears the state left by the last one.
        // This has to precede react(), or it would wipe out what react() has just set.
        if ((kind == ChouseMove::Apteka || kind == ChouseMove::GhostShop) && _chekItem.get() != item) {
            RessetAll();
            _chekItem = item;
        }
        // A loose prop gets no react() call; the carrier is only told that one is in sight.
        if (kind == ChouseMove::_DragDrop) {
            if (DragDropObjects* d = _dragdropObg.get()) d->LookObOK = true;
        } else {
            item->react();
        }
        // A negative TextIndex marks an item without info text.
        if (item->TextIndex < 0) {
            showInfo(false);
        } else {
            showInfo(true);
            if (PredmetInfo* p = _predinf.get()) p->looktext(item->TextIndex);
        }
        DragDropKey* k = _dropkay.get();
        if (kind == ChouseMove::_dragDropKey) {
            ActivHand::_BoolHActive = true;
            if (k) k->LookItem = true;
        } else if (k) {
            k->LookItem = false;
        }
    } else {
        // Looking at something that is not an item closes an open ghost shop panel.
        MenuGlav* m = _menuGlav.get();
        if (m)
            if (engine::SceneObject* shop = m->_ghostpanelShop.get(); shop && shop->activeSelf()) m->GhostPanlShopOff();
    }
    if (!door && !item) {
        ActivHand::lowerAll();
        showInfo(false);
        setLooks(false, false);
    }
}

void describeTakePredmet(engine::Registry& r) {
    r.type<PredmetInfo>("PredmetInfo", [](engine::TypeBuilder<PredmetInfo>& t) {
        t.field("text", &PredmetInfo::text).op("looktext", &PredmetInfo::looktext);
    });
    r.type<TakePredmet>("TakePredmet", [](engine::TypeBuilder<TakePredmet>& t) {
        t.field("_MaxDistance", &TakePredmet::_MaxDistance)
            .field("_layerMask", &TakePredmet::_layerMask)
            .field("_item", &TakePredmet::_item)
            .op("RessetAll", &TakePredmet::RessetAll);
    });
}

}  // namespace game
