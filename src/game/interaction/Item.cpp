/*
 * Gives a usable object its behaviour: react picks one handler by _choseMove, and the handler
 * raises the hand or lock flags of ActivHand and acts on E or the take button. Handlers talk to
 * each other through shared state: the key flags of InventDoorKeys, which pick-ups and switches
 * write and locks read, and the counters of AllScore. The E key reports a press for one frame,
 * while the button reads true for as long as it is held, so many handlers use _pushbt, _testpush
 * or _keylevbool to turn a hold into a single action. Sockets also use a routine and a delayed
 * call, which finish after the handler has returned.
 */
#include "game/interaction/Item.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Links.h"
#include "game/interaction/ActivHand.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/interaction/GhostShopTimer.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/menu/MenuGlav.h"
#include "game/player/Fonarik.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"
#include "game/ui/FixedButton.h"

namespace game {

namespace {
// "Game saved", shown when the save point has written the progress file.
constexpr int kGameSavedText = 122;
// Leaves an object that is already in the wanted state alone, so handlers can call this in every
// frame. An unset reference is ignored.
void setShown(const engine::Ref<engine::SceneObject>& r, bool on) {
    if (engine::SceneObject* o = r.get(); o && o->activeSelf() != on) o->setActive(on);
}
void disableOwnCollider(engine::SceneObject& o) {
    if (auto* c = o.getComponent<engine::Collider>()) c->setEnabled(false);
}
}  // namespace

bool Item::eDown() const { return engine::input(world()).getKeyDown(engine::Key::E); }
bool Item::eUp() const { return engine::input(world()).getKeyUp(engine::Key::E); }
// The take button of the hand layout shown now (the layouts can change while playing).
bool Item::takeHeld() const { return links::held(links::shownNamed(world(), _fixbuton, "Hand_Take")); }

void Item::onCreate() {
    _anim = getComponent<engine::Animator>();
    _surseAudio = getComponent<engine::AudioSource>();
    // The switch begins in the off state whatever value the field held before.
    elShitokActiv = false;
    _fixbuton = links::componentAt<FixedButton>(world(), "Hand_Take");
    _glavmenu = links::menu(*this);
    // TranspReact takes a hidden part to mean that the socket is still empty, so the part has to
    // start hidden.
    if (_choseMove == ChouseMove::_Transperent) setShown(_zamenaObg, false);
    setShown(_transperentObj, false);
}

// Kinds without a case, namely _NoMoved, _DragDrop, _HelpInfo, _KeyLevel and _dragDropKey, do
// nothing here. DetalLevel has no case either and is offered as a registered op.
void Item::react() {
    switch (_choseMove) {
        case ChouseMove::_Moved: ZamokOk(); break;
        case ChouseMove::_Wipon: wiponhave(); break;
        case ChouseMove::_Key: KeyOk(); break;
        case ChouseMove::_Fanarik: Fanar(); break;
        case ChouseMove::_SaveZone: SVZone(); break;
        case ChouseMove::_HelthPluss: HelthPlass(); break;
        case ChouseMove::Electr_zamok: ELZamokOk(); break;
        case ChouseMove::ElShit: ElkeyOK(); break;
        case ChouseMove::_EventObg: ReactEvent(); break;
        case ChouseMove::_Transperent: TranspReact(); break;
        case ChouseMove::_zamokEvent: ZamokEventR(); break;
        case ChouseMove::Apteka: AptecaPlauss(); break;
        case ChouseMove::GhostCrisltall: GhostPlass(); break;
        case ChouseMove::GhostShop: GhostKritalShopPluss(); break;
        default: break;
    }
}

// ---- sounds ----

void Item::SaundPlay(int clip) {
    engine::AudioSource* s = _surseAudio.get();
    // A negative number, one past the end of the list or an empty entry plays nothing, so callers
    // may ask for clip 1 on an object that has just clip 0.
    if (!s || clip < 0 || size_t(clip) >= _clipAudio.size() || !_clipAudio[size_t(clip)]) return;
    s->PlayOneShot(_clipAudio[size_t(clip)]);
}

// Plays clip 0 at the first volume. Doors use it for opening, and keys, save points and level
// details use it as their one sound.
void Item::AudioOn() {
    engine::AudioSource* s = _surseAudio.get();
    if (!s || _clipAudio.empty()) return;
    s->clip = _clipAudio[0];
    s->volume = _zvukvolume1P;
    s->Play();
}

void Item::AudioOff() {
    engine::AudioSource* s = _surseAudio.get();
    if (!s || _clipAudio.empty()) return;
    s->volume = _zvukvolume2P;
    // An object that closes needs both clips; with one the close is silent.
    if (_clipAudio.size() < 2) return;
    s->clip = _clipAudio[1];
    s->Play();
}

// ---- doors and lids ----

void Item::ZamokOk() {
    // A door with index 7 opens while flag 7 is set. Its first opening changes the index to 0, so
    // clearing flag 7 later does not lock it again. Without the key the lock flag is raised in
    // place of the hand flag, and doorActiv goes false.
    if (InventDoorKeys::key(ZamokIndex)) {
        ActivHand::_BoolHActive = true;
        doorActiv = true;
        ActivHand::_BoolZamok = false;
        doorOpnClose();
    } else {
        ActivHand::_BoolHActive = false;
        ActivHand::_BoolZamok = true;
        doorActiv = false;
    }
}

void Item::doorOpnClose() {
    // The latch reopens once the button is up. Without it a held button would open and close the
    // door in alternate frames.
    if (!takeHeld()) _pushbt = false;
    if (_anim && doorActiv && (eDown() || takeHeld()) && !_pushbt) {
        _pushbt = true;
        ZamokIndex = 0;  // from now on the object needs no key
        SbDoorOpenClose();
    }
}

// The animator's own flag is the record of open or closed, so no second copy can drift from it.
// Invert selects the other parameter, OpenCloseInv, for the same toggle.
void Item::SbDoorOpenClose() {
    engine::Animator* a = _anim.get();
    if (!a) return;
    const std::string flag = Invert ? "OpenCloseInv" : "OpenClose";
    if (a->GetBool(flag)) {
        a->SetBool(flag, false);
        AudioOff();
    } else {
        a->SetBool(flag, true);
        AudioOn();
    }
}

void Item::wiponhave() { ActivHand::_BoolHActive = true; }

// ---- pick-ups ----

void Item::KeyOk() {
    ActivHand::_BoolHActive = true;
    if (!takeHeld()) _pushbt = false;
    if ((eDown() || takeHeld()) && !_pushbt) {
        // The object lives on for 0.2 s after the take, and the latch keeps a button that is still
        // held from repeating it in that time.
        _pushbt = true;
        AudioOn();
        ActivHand::_BoolHActive = false;
        InventDoorKeys::setKey(KeyIndex, true);
        world().destroy(object(), 0.2f);
    }
}

void Item::Fanar() {
    ActivHand::_BoolHActive = true;
    if (!(eDown() || takeHeld())) return;
    // The possession flag is set even when the player has no Fonarik component; the light itself
    // is switched on just where one is found.
    AllScore::Fanaric = 1;
    if (engine::SceneObject* p = links::player(world()))
        if (Fonarik* f = p->getComponent<Fonarik>()) {
            f->_fonarik_light = true;
            f->OnOff();
        }
    world().destroy(object());
}

void Item::SVZone() {
    ActivHand::_BoolHActive = true;
    if (!takeHeld()) _pushbt = false;
    if (!(eDown() || takeHeld())) return;
    // Stays false when there is no INVENTAR object or it has no SaveLoad, and then neither the
    // message nor the sound follows.
    bool written = false;
    if (engine::SceneObject* inv = links::findPath(*this, "INVENTAR"))
        if (SaveLoad* s = inv->getComponent<SaveLoad>()) {
            s->SaveParametr();
            written = s->progressWritten();
        }
    if (engine::SceneObject* p = links::player(world())) AllScore::_playerSavesPosition = p->transform().position();
    // The player is told once a press (a finger held on the button saves every frame).
    if (written && !_pushbt) {
        // With E the button reads false and the latch stays open, so each key press can bring its
        // own message. With the button it closes until the finger lifts.
        _pushbt = takeHeld();
        links::showInform(*this, kGameSavedText, 2);
        AudioOn();
    }
}

void Item::HelthPlass() {
    ActivHand::_BoolHActive = true;
    if (!takeHeld()) _pushbt = false;
    if (!(eDown() || (takeHeld() && !_pushbt))) return;
    _pushbt = true;
    // Three crystals are the limit. At 3 the player gets text 41 and clip 1, and the object stays;
    // at 2 the count becomes 3, clip 0 plays and the object goes 0.4 s later.
    if (AllScore::CurentPlayerHelth > 2) {
        links::showInform(*this, 41, 1.5f);
        SaundPlay(1);
        return;
    }
    ActivHand::_BoolHActive = false;
    ++AllScore::CurentPlayerHelth;
    SaundPlay(0);
    world().destroy(object(), 0.4f);
}

void Item::GhostPlass() {
    ActivHand::_BoolHActive = true;
    if (!((eDown() || takeHeld()) && !_keylevbool)) return;
    // Nothing in this class clears this flag again, so the crystal is counted once even if E or
    // the button is used during the 0.4 s before it is destroyed.
    _keylevbool = true;
    ActivHand::_BoolHActive = false;
    ++AllScore::_ghostKristall;
    ++AllScore::_ghostSpaunCritall;
    if (!AllScore::_ghostTutorialOk) {
        // Set before the menu is asked, so the tutorial counts as shown even when no menu was
        // found.
        AllScore::_ghostTutorialOk = true;
        if (MenuGlav* m = _glavmenu.get()) m->GhostTutOpen();
    }
    SaundPlay(0);
    world().destroy(object(), 0.4f);
}

void Item::DetalLevel() {
    ActivHand::_BoolHActive = true;
    if (!((eDown() || takeHeld()) && !_keylevbool)) return;
    _keylevbool = true;
    ActivHand::_BoolHActive = false;
    const int scene = world().activeScene();
    // The count belongs to the active scene: in scene 4 entry 4 goes up by one. With no array or
    // an index outside it the count is skipped, but the object is still used up.
    if (AllScore::_leveldetaleGet && scene >= 0 && size_t(scene) < AllScore::_leveldetaleGet->size())
        ++(*AllScore::_leveldetaleGet)[size_t(scene)];
    AudioOn();
    world().destroy(object(), 0.2f);
}

// ---- electric lock and switch ----

void Item::ELZamokOk() {
    SkaffDoorOpen* door = getComponent<SkaffDoorOpen>();
    // Read before the door is enabled below. In the call that first finds the key the rest of the
    // method therefore still runs; from the next call on the enabled door ends it early.
    const bool wasEnabled = door && door->enabled();
    if (InventDoorKeys::key(ZamokIndex) && door) door->setEnabled(true);
    if (wasEnabled) return;
    ActivHand::_BoolHActive = true;
    if (eDown() || takeHeld()) {
        if (InventDoorKeys::key(ZamokIndex)) {
            if (door) door->setEnabled(true);
        } else {
            ActivHand::_BoolHActive = false;
            ActivHand::_BoolZamokEL = true;
            doorActiv = false;
        }
    }
    if (eUp() || !takeHeld()) ActivHand::_BoolZamokEL = false;
}

void Item::ElkeyOK() {
    ActivHand::_BoolHActive = true;
    if (!(eDown() || takeHeld())) return;
    elShitokActiv = !elShitokActiv;
    if (engine::Animator* a = _anim.get()) a->SetBool("on_vkl", elShitokActiv);
    // The flag follows the switch both ways: on sets it and off takes it back. Locks that test
    // KeyIndex react to that, except a door already opened once, whose index has become 0.
    InventDoorKeys::setKey(KeyIndex, elShitokActiv);
    if (engine::AudioSource* s = _surseAudio.get()) s->Play();
}

// ---- events, sockets and locks ----

void Item::ReactEvent() {
    ActivHand::_BoolHActive = true;
    if (!takeHeld()) _pushbt = false;
    if ((eDown() || takeHeld()) && !_pushbt) {
        _pushbt = true;
        // With an empty event the press is used up but the hand flag stays raised; it is lowered
        // only after an event has been sent.
        if (!_event.empty()) {
            _event.invoke();
            ActivHand::_BoolHActive = false;
        }
    }
}

// Called in each frame of a look that should keep the preview visible; each call begins the count
// again.
void Item::startTransperOff() { startRoutine("TransperOFF", TransperOFF()); }

engine::Routine Item::TransperOFF() {
    ti = 0;
    // Every routine of this object shares `ti`: while the object is looked at a new one starts
    // each frame and resets it, so the preview goes only after the player looks away.
    while (ti < 3.0f) {
        // The count goes by frames, not by time: about 300 steps of 0.01 reach 3, which is near 5
        // s at 60 frames a second.
        ti += 0.01f;
        co_await engine::nextFrame();
    }
    setShown(_transperentObj, false);
}

// Works in two stages. While the part is hidden and key _transperIndex is set, a press puts the
// part in and takes the item from the inventory. While the part is shown, a press works it, sends
// the event and schedules ChengeVent. _oneTimeuse leaves out the second stage, so the part simply
// stays in place.
void Item::TranspReact() {
    if (!takeHeld()) _pushbt = false;
    if (_transperentObj && !_pushbt) setShown(_transperentObj, true);
    startTransperOff();

    engine::SceneObject* part = _zamenaObg.get();
    if (InventDoorKeys::key(_transperIndex) && part && !part->activeSelf()) {
        ActivHand::_BoolHActive = true;
        if (eDown() || (takeHeld() && !_pushbt)) {
            _pushbt = true;
            // The renderers are switched off, not the object, because a later look activates the
            // preview object again; with its renderers disabled it stays invisible.
            if (engine::SceneObject* preview = _transperentObj.get())
                for (auto* mr : preview->getComponentsInChildren<engine::MeshRenderer>(true)) mr->setEnabled(false);
            part->setActive(true);
            if (DragDropKey* inv = world().findObjectOfType<DragDropKey>()) inv->DellObg();
        }
    }
    // Checked afresh because the first stage may just have shown the part. With the button, the
    // latch it closed holds this stage back until the finger lifts.
    part = _zamenaObg.get();
    if (part && part->activeSelf() && !_oneTimeuse) {
        ActivHand::_BoolHActive = true;
        if (eDown() || (takeHeld() && !_pushbt)) {
            _pushbt = true;
            if (auto* a = part->getComponent<engine::Animator>()) {
                a->SetTrigger("VentilMove");
                _event.invoke();
            } else if (!_event.empty()) {
                _event.invoke();
            }
            // The delay leaves the part on view for 1.3 s, so its animation can be seen before
            // ChengeVent hides it.
            invoke("ChengeVent", 1.3f);
        }
    }
}

// Swaps the worked part for an instance of _prefabName, posed by local position and rotation. The
// body is made kinematic so that gravity and contacts do not move it out of place. If no instance
// is made, the part is still hidden and the socket's collider still goes off.
void Item::ChengeVent() {
    engine::SceneObject* made = world().instantiate(engine::TemplateRef{_prefabName}, _redyget.get());
    if (made) {
        made->transform().setLocalPosition(_position);
        made->transform().setLocalEulerAngles(_rotation);
        if (auto* rb = made->getComponent<engine::Rigidbody>()) rb->isKinematic = true;
    }
    setShown(_zamenaObg, false);
    disableOwnCollider(object());
}

void Item::ZamokEventR() {
    // Without the key a look just shows the preview and restarts its countdown; no press is read
    // and the hand flag is not raised.
    if (!InventDoorKeys::key(ZamokIndex)) {
        setShown(_transperentObj, true);
        startTransperOff();
        return;
    }
    if (_zamokOky) return;
    ActivHand::_BoolHActive = true;
    if (!takeHeld()) _pushbt = false;
    if ((eDown() || takeHeld()) && !_pushbt) {
        _pushbt = true;
        // Set before the event goes out and not cleared in this class, so the lock fires once.
        // Disabling the collider afterwards also takes the object out of ray and trigger tests.
        _zamokOky = true;
        if (!_event.empty()) {
            _event.invoke();
            ActivHand::_BoolHActive = false;
        }
        disableOwnCollider(object());
    }
}

// ---- first-aid kit and ghost shop ----

void Item::AptecaPlauss() {
    ActivHand::_BoolHActive = true;
    if (eDown() || takeHeld()) {
        // If StartPlayerHelth is 3, a press at 2 gives 3 and the next press shows text 41 for 3.5
        // s. _testpush limits a held button to one step, and the kit is not destroyed, so it can
        // be used again.
        if (AllScore::CurentPlayerHelth < AllScore::StartPlayerHelth) {
            if (!_testpush) {
                _testpush = true;
                ++AllScore::CurentPlayerHelth;
            }
        } else if (!_testpush) {
            _testpush = true;
            links::showInform(*this, 41, 3.5f);
        }
    }
    if (eUp() || !takeHeld()) _testpush = false;
}

void Item::GhostKritalShopPluss() {
    const GhostShopTimer* timer = getComponent<GhostShopTimer>();
    // During the cool-down the method ends before the hand flag is raised, so the shop does not
    // offer itself. It reads the timer but does not start it.
    if (!timer || !timer->_TimerOff) return;
    ActivHand::_BoolHActive = true;
    if (eDown() || takeHeld())
        if (MenuGlav* m = _glavmenu.get()) m->GhostPanlShop();
}

// Registers the kinds by name, including those react ignores, then the fields and handlers. The op
// name ChengeVent is the same string that TranspReact passes to invoke, so the two have to be
// renamed together.
void describeItem(engine::Registry& r) {
    r.enumeration<ChouseMove>("ChouseMove", {{"_NoMoved", ChouseMove::_NoMoved},
                                             {"_Moved", ChouseMove::_Moved},
                                             {"_Wipon", ChouseMove::_Wipon},
                                             {"_Key", ChouseMove::_Key},
                                             {"_DragDrop", ChouseMove::_DragDrop},
                                             {"_Fanarik", ChouseMove::_Fanarik},
                                             {"_HelpInfo", ChouseMove::_HelpInfo},
                                             {"_SaveZone", ChouseMove::_SaveZone},
                                             {"_HelthPluss", ChouseMove::_HelthPluss},
                                             {"_KeyLevel", ChouseMove::_KeyLevel},
                                             {"Electr_zamok", ChouseMove::Electr_zamok},
                                             {"ElShit", ChouseMove::ElShit},
                                             {"_EventObg", ChouseMove::_EventObg},
                                             {"_Transperent", ChouseMove::_Transperent},
                                             {"_dragDropKey", ChouseMove::_dragDropKey},
                                             {"_zamokEvent", ChouseMove::_zamokEvent},
                                             {"Apteka", ChouseMove::Apteka},
                                             {"GhostCrisltall", ChouseMove::GhostCrisltall},
                                             {"GhostShop", ChouseMove::GhostShop}});
    r.type<Item>("Item", [](engine::TypeBuilder<Item>& t) {
        t.field("_choseMove", &Item::_choseMove)
            .field("ZamokIndex", &Item::ZamokIndex)
            .field("KeyIndex", &Item::KeyIndex)
            .field("doorActiv", &Item::doorActiv)
            .field("Invert", &Item::Invert)
            .field("TextIndex", &Item::TextIndex)
            .field("_clipAudio", &Item::_clipAudio)
            .field("_keylevbool", &Item::_keylevbool)
            .field("_zvukvolume1P", &Item::_zvukvolume1P)
            .field("_zvukvolume2P", &Item::_zvukvolume2P)
            .field("elShitokActiv", &Item::elShitokActiv)
            .field("_event", &Item::_event)
            .field("_transperentObj", &Item::_transperentObj)
            .field("_transperIndex", &Item::_transperIndex)
            .field("_zamenaObg", &Item::_zamenaObg)
            .field("_redyget", &Item::_redyget)
            .field("ti", &Item::ti)
            .field("_keyImag", &Item::_keyImag)
            .field("_prefabName", &Item::_prefabName)
            .field("_pushbt", &Item::_pushbt)
            .field("_position", &Item::_position)
            .field("_rotation", &Item::_rotation)
            .field("_scale", &Item::_scale)
            .field("_oneTimeuse", &Item::_oneTimeuse)
            .field("_zamokOky", &Item::_zamokOky)
            .field("_testpush", &Item::_testpush)
            .field("_NameID_text", &Item::_NameID_text)
            .op("ZamokOk", &Item::ZamokOk)
            .op("wiponhave", &Item::wiponhave)
            .op("KeyOk", &Item::KeyOk)
            .op("Fanar", &Item::Fanar)
            .op("SVZone", &Item::SVZone)
            .op("HelthPlass", &Item::HelthPlass)
            .op("ELZamokOk", &Item::ELZamokOk)
            .op("ElkeyOK", &Item::ElkeyOK)
            .op("ReactEvent", &Item::ReactEvent)
            .op("TranspReact", &Item::TranspReact)
            .op("ZamokEventR", &Item::ZamokEventR)
            .op("AptecaPlauss", &Item::AptecaPlauss)
            .op("GhostPlass", &Item::GhostPlass)
            .op("GhostKritalShopPluss", &Item::GhostKritalShopPluss)
            .op("DetalLevel", &Item::DetalLevel)
            .op("ChengeVent", &Item::ChengeVent)
            .op("SaundPlay", &Item::SaundPlay)
            .op("AudioOn", &Item::AudioOn)
            .op("AudioOff", &Item::AudioOff);
    });
}

}  // namespace game
