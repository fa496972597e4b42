// Item: a usable object. Its kind (ChouseMove) decides what looking at it and pressing the use
// input (E, or the take button "Hand_Take") does; the inspector TakePredmet calls the kind's
// handler once in every frame in which its ray hits the object.
//
// The take button is held for many frames, E goes down in one: the kinds with a latch keep
// `_pushbt` per object, so one touch acts once and every press of E acts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Registry;
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class FixedButton;
class MenuGlav;

enum class ChouseMove : int32_t {
    _NoMoved = 0,
    _Moved = 1,
    _Wipon = 2,
    _Key = 3,
    _DragDrop = 4,
    _Fanarik = 5,
    _HelpInfo = 6,
    _SaveZone = 7,
    _HelthPluss = 8,
    _KeyLevel = 9,
    Electr_zamok = 10,
    ElShit = 11,
    _EventObg = 12,
    _Transperent = 13,
    _dragDropKey = 14,
    _zamokEvent = 15,
    Apteka = 16,
    GhostCrisltall = 17,
    GhostShop = 18,
};

class Item : public engine::Component {
public:
    ChouseMove _choseMove = ChouseMove::_NoMoved;  // setting: the object's kind
    int ZamokIndex = -1;         // setting: key flag that unlocks it (0: no key needed)
    int KeyIndex = -1;           // setting: key flag it grants, switches or stands for
    engine::Ref<engine::Animator> _anim;  // the one on the same object
    bool doorActiv = false;      // _Moved: unlocked while looked at
    bool Invert = false;         // setting: _Moved uses "OpenCloseInv"
    int TextIndex = 0;           // setting: info text; negative: none
    std::vector<engine::ClipRef> _clipAudio;  // setting: 0 use/open, 1 close/refusal
    engine::Ref<engine::AudioSource> _surseAudio;
    bool _keylevbool = false;    // one-shot latch (GhostCrisltall, DetalLevel)
    float _zvukvolume1P = 1;     // setting: volume of clip 0
    float _zvukvolume2P = 1;     // setting: volume of clip 1
    bool elShitokActiv = false;  // ElShit: switch position
    mutable engine::Ref<FixedButton> _fixbuton;  // "Hand_Take" of the shown hand layout
    engine::SceneEvent _event;   // setting: fired by _EventObg, _Transperent, _zamokEvent
    engine::Ref<engine::SceneObject> _transperentObj;  // setting: transparent preview
    int _transperIndex = 0;      // setting, _Transperent: key flag of the fitting item
    engine::Ref<engine::SceneObject> _zamenaObg;  // setting, _Transperent: installed part
    engine::Ref<engine::SceneObject> _redyget;    // setting, _Transperent: parent for ChengeVent
    float ti = 0;                // preview fade counter
    engine::SpriteRef _keyImag;  // setting: icon in the inventory and on the compass
    std::string _prefabName;     // setting: template that stands for this object
    bool _pushbt = false;        // take-button latch
    engine::Vec3 _position{0, 0, 0};  // setting: local position in the hand / of ChengeVent's object
    engine::Vec3 _rotation{0, 0, 0};  // setting: local Euler degrees, same uses
    engine::Vec3 _scale{1, 1, 1};     // setting: local scale in the hand
    bool _oneTimeuse = false;    // setting, _Transperent: once installed, cannot be turned
    bool _zamokOky = false;      // _zamokEvent: opened (the level's memory saves it)
    engine::Ref<MenuGlav> _glavmenu;
    bool _testpush = false;      // Apteka: one refill per press
    int _NameID_text = 0;        // setting: text id of the name shown while aimed at

    // ---- handlers, by kind ----
    void ZamokOk();
    void doorOpnClose();
    void SbDoorOpenClose();
    void wiponhave();
    void KeyOk();
    void Fanar();
    void SVZone();
    void HelthPlass();
    void ELZamokOk();
    void ElkeyOK();
    void ReactEvent();
    void TranspReact();
    void ZamokEventR();
    void AptecaPlauss();
    void GhostPlass();
    void GhostKritalShopPluss();
    void DetalLevel();
    // Calls the handler of this object's kind; the kinds without one do nothing.
    void react();

    void ChengeVent();
    void SaundPlay(int clip);
    void AudioOn();
    void AudioOff();

    void onCreate() override;

private:
    bool eDown() const;
    bool eUp() const;
    bool takeHeld() const;
    void startTransperOff();
    engine::Routine TransperOFF();
};

void describeItem(engine::Registry& r);

}  // namespace game
