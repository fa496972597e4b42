/*
 * Stores the state of a level and builds it up again. DetalFoSave() turns the items, solved locks,
 * unlocked doors and the player's position into records and keeps them in AllScore under the
 * active scene. Spaundetal() reads back all but the position, replaces the tagged items and
 * reopens the locks and doors. Spawn points, locks and doors are recorded by their place in a
 * world search, so both methods must run the same search and get the same order.
 */
#include "game/level/InfoDetaleOnLevel.h"

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/Links.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/interaction/Item.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"

namespace game {

namespace {
const std::string& prefabOf(const engine::SceneObject& o) {
    // The function returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    const Item* it = o.getComponent<Item>();
    return it ? it->_prefabName : none;
}
bool isItemTag(const engine::SceneObject& o) { return o.compareTag("KeyNight") || o.compareTag("Key Room"); }
}  // namespace

void InfoDetaleOnLevel::onCreate() { dragdrop = world().findObjectOfType<DragDropKey>(); }

bool InfoDetaleOnLevel::DetalFoSave() {
    engine::World& w = world();
    _prefgo->clear();
    _plSptransform->clear();
    _scene = w.activeScene();

    std::vector<engine::SceneObject*> items = w.findAllWithTag("KeyNight");
    for (engine::SceneObject* o : w.findAllWithTag("Key Room")) items.push_back(o);
    const std::vector<engine::SceneObject*> points = w.findAllWithTag("KeySpPoint");
    engine::SceneObject* hand = links::findPath(*this, "KeyObg_offset");

    if (!items.empty()) {
        for (engine::SceneObject* o : items) {
            const engine::SceneObject* p = o->parent();
            // Items on a spawn point or in the hand are left out here and recorded below by their
            // place instead of by position; otherwise they would come back twice.
            if (p && (p->compareTag("KeySpPoint") || p->name() == "KeyObg_offset")) continue;
            _prefgo->add(std::make_shared<PrefGo>(_scene, true, prefabOf(*o), o->transform().position()));
        }
        if (hand)
            for (size_t i = 0; i < hand->transform().childCount(); ++i)
                _prefgo->add(std::make_shared<PrefGo>(_scene, int(i), false, prefabOf(hand->transform().child(i)), true));
        for (size_t p = 0; p < points.size(); ++p)
            for (engine::SceneObject* c : points[p]->transform().children())
                if (isItemTag(*c)) _prefgo->add(std::make_shared<PrefGo>(_scene, int(p), false, prefabOf(*c)));
    }

    // n is the place among all "ActivObj" objects, solved or not: if only the third is solved, 2
    // is stored and Spaundetal() picks locks[2].
    const std::vector<engine::SceneObject*> locks = w.findAllWithTag("ActivObj");
    for (size_t n = 0; n < locks.size(); ++n) {
        const Item* it = locks[n]->getComponent<Item>();
        if (it && it->_choseMove == ChouseMove::_zamokEvent && it->_zamokOky)
            _doorZaglushka->add(std::make_shared<DoorZaglushka>(_scene, int(n), true, 0));
    }
    const std::vector<SkaffDoorOpen*> doors = w.findObjectsOfType<SkaffDoorOpen>();
    // Only doors that need a key are recorded; one with index 0 can be left to its next press.
    for (size_t n = 0; n < doors.size(); ++n)
        if (doors[n]->ZamokIndex > 0 && doors[n]->doorActiv)
            _doorZaglushka->add(std::make_shared<DoorZaglushka>(_scene, int(n), true, std::string()));

    auto doorCopy = std::make_shared<DoorList>();
    for (const auto& r : _doorZaglushka->items()) doorCopy->add(r);
    AllScore::_doorzaglushaka->set(_scene, doorCopy);

    // A separate list holding the same shared records, so clearing _prefgo does not empty it,
    // unless Spaundetal() has since taken it back as _prefgo.
    auto itemCopy = std::make_shared<PrefGoList>();
    for (const auto& r : _prefgo->items()) itemCopy->add(r);
    AllScore::_dict->set(_scene, itemCopy);

    // Without a player in the scene the origin is stored.
    engine::Vec3 pos{0, 0, 0};
    if (FPSCharControlerPlayer* pc = w.findObjectOfType<FPSCharControlerPlayer>()) pos = pc->transform().position();
    _plSptransform->add(std::make_shared<PlayerSpaunPoint>(_scene, pos));
    auto posList = std::make_shared<SpawnPointList>();
    // _plSptransform was cleared at the top, so its front is the record just added.
    posList->add(_plSptransform->items().front());
    AllScore::_plspPoint->set(_scene, posList);

    AllScore::_PlayerDiedAll = false;
    return true;
}

void InfoDetaleOnLevel::Spaundetal() {
    engine::World& w = world();
    _prefgo = std::make_shared<PrefGoList>();
    engine::SceneObject* hand = links::findPath(*this, "KeyObg_offset");
    if (hand) {
        // The children are copied first, because destroying them may change the list being walked.
        const std::vector<engine::SceneObject*> old = hand->transform().children();
        for (engine::SceneObject* c : old)
            if (!c->isDestroyed()) w.destroy(*c);
    }
    _scene = w.activeScene();
    // With no stored list for this scene _prefgo stays the new empty one, and the loop below
    // spawns nothing.
    if (auto* list = AllScore::_dict->find(_scene); list && *list) _prefgo = *list;

    engine::SceneObject* loose = links::findPath(*this, "ForDataleSpaun");
    // The items the scene came with have to go, or they would stand beside the restored ones.
    for (engine::SceneObject* o : w.findAllWithTag("KeyNight")) w.destroy(*o);
    for (engine::SceneObject* o : w.findAllWithTag("Key Room")) w.destroy(*o);
    const std::vector<engine::SceneObject*> points = w.findAllWithTag("KeySpPoint");

    if (!dragdrop) dragdrop = w.findObjectOfType<DragDropKey>();
    for (const auto& r : _prefgo->items()) {
        if (!r || r->_scene != _scene) continue;
        const engine::TemplateRef t{r->_namPrefab};
        // A free item goes back to its saved position, one from a spawn point goes under that
        // point, and one from the hand goes through the inventory.
        if (r->_detalFree) {
            if (engine::SceneObject* o = w.instantiate(t, loose)) o->transform().setPosition({r->_svX, r->_svY, r->_svZ});
        } else if (!r->_hendOfset && !r->_namPrefab.empty()) {
            const int p = r->_spPointNamber;
            // A point number beyond the points found drops the item: with three points, 0 to 2 are
            // valid.
            if (p >= 0 && size_t(p) < points.size()) w.instantiate(t, points[size_t(p)]);
        } else if (r->_hendOfset) {
            DragDropKey* inv = dragdrop.get();
            engine::SceneObject* o = inv ? w.instantiate(t) : nullptr;
            if (!o) continue;
            // UpDrop() takes no arguments, so the new object is first put into the carrier's
            // fields as the one being held.
            inv->_GrabOB = o;
            inv->_item = o->getComponent<Item>();
            inv->Grab = true;
            inv->UpDrop();
            if (engine::SceneObject* copy = inv->_GrabOB.get(); copy && copy != o) copy->setActive(false);
        }
    }

    _doorZaglushka = std::make_shared<DoorList>();
    if (auto* list = AllScore::_doorzaglushaka->find(_scene); list && *list) _doorZaglushka = *list;
    const std::vector<engine::SceneObject*> locks = w.findAllWithTag("ActivObj");
    for (const auto& r : _doorZaglushka->items()) {
        // Locks and doors share one list; this loop takes the records with _zaglushkaDerevo set,
        // and the loop further down those with _doorOpen.
        if (!r || r->_scene != _scene || !r->_zaglushkaDerevo) continue;
        const int n = r->_zaglushkanamber;
        if (n < 0 || size_t(n) >= locks.size()) continue;
        engine::SceneObject* lock = locks[size_t(n)];
        // The lock's own behaviour is not built yet: it is reached by its registered name.
        if (engine::Component* c = links::componentOn(*this, *lock, "ActivEventRigBody")) links::callOp(*this, *c, "Deactiv");
        if (auto* c = lock->getComponent<engine::Collider>()) c->setEnabled(false);
    }

    InventDoorKeys::RessetKeyLevel();

    const std::vector<SkaffDoorOpen*> doors = w.findObjectsOfType<SkaffDoorOpen>();
    for (const auto& r : _doorZaglushka->items()) {
        if (!r || r->_scene != _scene || !r->_doorOpen) continue;
        const int n = r->_doorId;
        // With doorActiv set, ZamokOk() returns before it looks at the key, so the door opens
        // whatever the key flags say after the reset above. A door with an electric lock still
        // tests its flag at the press.
        if (n >= 0 && size_t(n) < doors.size()) doors[size_t(n)]->doorActiv = true;
    }
}

void describeInfoDetaleOnLevel(engine::Registry& r) {
    r.type<InfoDetaleOnLevel>("InfoDetaleOnLevel", [](engine::TypeBuilder<InfoDetaleOnLevel>& t) {
        t.field("_scene", &InfoDetaleOnLevel::_scene)
            .op("DetalFoSave", &InfoDetaleOnLevel::capture)
            .op("Spaundetal", &InfoDetaleOnLevel::Spaundetal);
    });
}

}  // namespace game
