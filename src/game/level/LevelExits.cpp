/*
 * Turns entries into trigger volumes into a free passage, a teleport or the end of the level.
 * onStart caches the scene objects found by name or tag, onTriggerEnter decides what happens, and
 * the step itself runs later through invoke, so that a fade can begin before the player is moved.
 * Both teleports go through movePlayerTo. The conditions of the locked zone come from shared
 * state: the delivered counts in AllScore and the key flags in InventDoorKeys.
 */
#include "game/level/LevelExits.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/menu/Fading.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"
#include "game/ui/Leng_select.h"

namespace game {

namespace {

// Null when either the object or the component is missing. Callers keep the result in a Ref and
// test it at each use, so a scene without, say, the fade image loses only that effect.
template <class T>
T* componentNamed(engine::World& w, std::string_view name) {
    engine::SceneObject* o = w.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

template <class T>
void enable(const engine::Ref<T>& r, bool on) {
    if (T* c = r.get()) c->setEnabled(on);
}

// A missing list, a negative scene or one past the end counts as nothing delivered: with two
// entries, scene 1 reads the second and scene 2 gives 0.
int delivered(int scene) {
    const auto& got = AllScore::_leveldetaleGet;
    return got && scene >= 0 && size_t(scene) < got->size() ? (*got)[size_t(scene)] : 0;
}

}  // namespace

void movePlayerTo(engine::SceneObject& player, const engine::Vec3& to) {
    player.transform().setPosition(to);
    // Equal start and end heights make the measured drop zero; without this, a teleport to a lower
    // place would leave the old height behind as a fall.
    if (auto* pc = player.getComponent<FPSCharControlerPlayer>()) pc->StartYPos = pc->EndYPos = to.y;
    if (engine::PhysicsWorld* ph = engine::physics(player.world())) ph->syncTransforms();
}

// ---- ZonaDoorActivate ----

void ZonaDoorActivate::onStart() {
    engine::World& w = world();
    _detalText = componentNamed<engine::Text>(w, "InfDetalText");
    _keyText = componentNamed<engine::Text>(w, "InfKeyText");
    _DetaleImage = componentNamed<engine::Image>(w, "InfDetal_Imaj");
    _infCanvas = componentNamed<engine::Canvas>(w, "INFoCanvas");
    _player = w.findWithTag("Player");
    _faiding = componentNamed<Fading>(w, "FadeImag");
    _asurse = getComponent<engine::AudioSource>();
    _collder.clear();
    for (engine::Collider* c : object().getComponents<engine::Collider>()) _collder.emplace_back(c);
}

void ZonaDoorActivate::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Player")) return;
    const int got = delivered(world().activeScene());
    const bool key = InventDoorKeys::key(_keyNamber);
    if (!key || got < _detalNeed) {
        enable(_infCanvas, true);
        // Both halves are set on or off at each refused entry, so a message left from an earlier
        // try goes away. With the key in hand and 3 of 10 details in, the panel shows 3/10 and the
        // key text stays hidden.
        const bool short_ = got < _detalNeed;
        enable(_detalText, short_);
        enable(_DetaleImage, short_);
        if (engine::Text* t = _detalText.get(); t && short_) t->text = std::to_string(got) + "/" + std::to_string(_detalNeed);
        enable(_keyText, !key);
        if (engine::Text* t = _keyText.get(); t && !key) t->text = Leng_select::text(_textIndex);
        return;
    }
    if (engine::AudioSource* s = _asurse.get(); s && _pClip && !s->isPlaying()) s->PlayOneShot(_pClip);
    if (Fading* f = _faiding.get()) f->FadeWstart(0.28f);
    if (_ExitPortalPoint) {
        // With an exit point the colliders stay on, so the zone can be used again unless
        // _destroyOn removes it; the move waits 0.3 s for the fade.
        invoke("GoPortal", 0.3f);
        return;
    }
    for (const auto& c : _collder)
        if (engine::Collider* col = c.get()) col->setEnabled(false);
    if (_destroyOn) invoke("DestrObg", 1.5f);
}

void ZonaDoorActivate::onTriggerExit(engine::Collider&) { hideMessages(); }

void ZonaDoorActivate::hideMessages() {
    enable(_DetaleImage, false);
    enable(_detalText, false);
    enable(_keyText, false);
    enable(_infCanvas, false);
}

void ZonaDoorActivate::GoPortal() {
    engine::SceneObject* point = _ExitPortalPoint.get();
    engine::SceneObject* player = _player.get();
    if (!point || !player) return;
    const engine::Vec3 at = point->transform().position();
    movePlayerTo(*player, at);
    if (saveExtPoint) {
        // Saving follows the move, so SaveParametr runs with the player already at the exit. The
        // stored position is set after that call and is therefore the one that remains in
        // AllScore.
        if (engine::SceneObject* inv = world().find("INVENTAR"))
            if (auto* s = inv->getComponent<SaveLoad>()) s->SaveParametr();
        AllScore::_playerSavesPosition = at;
    }
    if (_destroyOn) invoke("DestrObg", 2.5f);
}

void ZonaDoorActivate::DestrObg() { object().setActive(false); }

// ---- PortalScript ----

void PortalScript::onStart() {
    engine::World& w = world();
    _player = w.findWithTag("Player");
    if (engine::SceneObject* p = _player.get()) _fpschsrPl = p->getComponent<FPSCharControlerPlayer>();
    _faiding = componentNamed<Fading>(w, "FadeImag");
    _asurse = getComponent<engine::AudioSource>();
}

void PortalScript::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Player")) return;
    if (engine::AudioSource* s = _asurse.get(); s && _pClip && !s->isPlaying()) s->PlayOneShot(_pClip);
    // Stays set until PortalOFF, about 0.6 s later: 0.1 s to GoPortal and 0.5 s more.
    if (FPSCharControlerPlayer* p = _fpschsrPl.get()) p->_portal = true;
    if (Fading* f = _faiding.get()) f->FadeWstart(0.1f);
    invoke("GoPortal", 0.1f);
}

void PortalScript::GoPortal() {
    engine::SceneObject* point = _locationPoint.get();
    if (engine::SceneObject* player = _player.get(); player && point) movePlayerTo(*player, point->transform().position());
    // Scheduled even when the player or the point is missing; otherwise _portal would stay true.
    invoke("PortalOFF", 0.5f);
}

void PortalScript::PortalOFF() {
    if (FPSCharControlerPlayer* p = _fpschsrPl.get()) p->_portal = false;
    if (_destroyOn) world().destroy(object(), 2.0f);
}

// ---- NextLevel ----

void NextLevel::onStart() {
    if (engine::SceneObject* m = world().find("All MENU")) _glavMenu = m->getComponent<MenuGlav>();
}

void NextLevel::onTriggerEnter(engine::Collider&) { invoke("NL", 0.5f); }

void NextLevel::NL() {
    if (MenuGlav* m = _glavMenu.get()) m->NextLevel();
}

void describeLevelExits(engine::Registry& r) {
    // GoPortal and DestrObg are described under the same strings that invoke is given above;
    // rename them together.
    r.type<ZonaDoorActivate>("ZonaDoorActivate", [](engine::TypeBuilder<ZonaDoorActivate>& t) {
        t.field("_detalNeed", &ZonaDoorActivate::_detalNeed)
            .field("_keyNamber", &ZonaDoorActivate::_keyNamber)
            .field("_ExitPortalPoint", &ZonaDoorActivate::_ExitPortalPoint)
            .field("_textIndex", &ZonaDoorActivate::_textIndex)
            .field("_pClip", &ZonaDoorActivate::_pClip)
            .field("_destroyOn", &ZonaDoorActivate::_destroyOn)
            .field("saveExtPoint", &ZonaDoorActivate::saveExtPoint)
            .op("GoPortal", &ZonaDoorActivate::GoPortal)
            .op("DestrObg", &ZonaDoorActivate::DestrObg);
    });
    r.type<PortalScript>("PortalScript", [](engine::TypeBuilder<PortalScript>& t) {
        t.field("_locationPoint", &PortalScript::_locationPoint)
            .field("_destroyOn", &PortalScript::_destroyOn)
            .field("_pClip", &PortalScript::_pClip)
            .op("GoPortal", &PortalScript::GoPortal)
            .op("PortalOFF", &PortalScript::PortalOFF);
    });
    r.type<NextLevel>("NextLevel", [](engine::TypeBuilder<NextLevel>& t) { t.op("NL", &NextLevel::NL); });
}

}  // namespace game
