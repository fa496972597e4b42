/*
 * Lets the player vanish into a hiding place and come out again. Standing in a tagged trigger
 * stores that place's camera and shows the button; HIdePlayer then uses the stored camera to enter
 * and, on the next call, to leave. Entering switches off the controller, movement and look
 * components, and leaving switches them on again. Other code learns of the state through
 * AllScore::_playerHide, which is changed together with _hide.
 */
#include "game/player/PlayerHide.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/Links.h"
#include "game/interaction/DragDropKey.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/player/Fonarik.h"
#include "game/state/AllScore.h"

namespace game {

void PlayerHide::onStart() {
    _charcontroler = getComponent<engine::CharacterController>();
    _fpschar = getComponent<FPSCharControlerPlayer>();
    _camFps = getComponent<CameraFPS>();
    _fonaric = getComponent<Fonarik>();
    _dragDropKey = getComponent<DragDropKey>();
    // The reference has to be stored before the button is hidden, since showButton works through
    // it.
    if (engine::SceneObject* b = links::findPath(*this, "HIDE_Button")) _hibuttom = b;
    showButton(false);
    if (engine::SceneObject* p = links::findPath(*this, "All_PANEL")) _allPnael = p;
}

void PlayerHide::onUpdate() {
    // The stored camera is the condition for both directions, so the key does nothing away from a
    // hiding place.
    if (engine::input(world()).getKeyDown(engine::Key::H) && _shkhideCam) HIdePlayer();
}

void PlayerHide::onTriggerStay(engine::Collider& other) {
    if (!other.object().compareTag("Hide_Skaf")) return;
    const SkafHide* place = other.object().getComponent<SkafHide>();
    // Read again on every stay event; a tagged volume without a SkafHide clears the camera, and
    // HIdePlayer then changes nothing.
    _shkhideCam = place ? place->_hideCamera : engine::Ref<engine::Camera>();
    showButton(true);
}

void PlayerHide::onTriggerExit(engine::Collider&) {
    // While he is hidden the camera must be kept: the key needs it to let him out, and leaving
    // needs it to switch the inside view off.
    if (_hide) return;
    _shkhideCam.reset();
    showButton(false);
}

void PlayerHide::showButton(bool on) {
    if (engine::SceneObject* b = _hibuttom.get()) b->setActive(on);
}

void PlayerHide::HIdePlayer() {
    if (!_hide) {
        // Without a hiding place's camera there is nowhere to hide: nothing changes.
        engine::Camera* cam = _shkhideCam.get();
        if (!cam) return;
        _hide = true;
        AllScore::_playerHide = true;
        cam->setEnabled(true);
        // The body turns to the camera's direction first, because the next line hands the
        // resulting yaw to the look component; the look component is switched off only after that.
        transform().setRotation(cam->transform().rotation());
        if (CameraFPS* look = _camFps.get()) look->NullAll(transform().localEulerAngles().y);
        if (engine::CharacterController* cc = _charcontroler.get()) cc->setEnabled(false);
        if (FPSCharControlerPlayer* p = _fpschar.get()) p->setEnabled(false);
        if (CameraFPS* look = _camFps.get()) look->setEnabled(false);
        if (Fonarik* f = _fonaric.get()) {
            // OnOff shows or hides the light according to this flag, so the flag has to be cleared
            // first.
            f->_fonarik_light = false;
            f->OnOff();
        }
        if (DragDropKey* inventory = _dragDropKey.get()) inventory->DeactivObj();
        if (engine::SceneObject* panel = _allPnael.get()) panel->setActive(false);
    } else {
        // Leaving does not relight the flashlight: in keyboard mode it stays off until the next
        // click, while in touch mode it follows the panel again. The camera reference is kept, so
        // he can hide again at once.
        _hide = false;
        AllScore::_playerHide = false;
        if (engine::CharacterController* cc = _charcontroler.get()) cc->setEnabled(true);
        if (FPSCharControlerPlayer* p = _fpschar.get()) p->setEnabled(true);
        if (CameraFPS* look = _camFps.get()) look->setEnabled(true);
        if (engine::Camera* cam = _shkhideCam.get()) cam->setEnabled(false);
        if (engine::SceneObject* panel = _allPnael.get()) panel->setActive(true);
    }
}

void describePlayerHide(engine::Registry& r) {
    r.type<SkafHide>("SkafHide", [](engine::TypeBuilder<SkafHide>& t) { t.field("_hideCamera", &SkafHide::_hideCamera); });
    r.type<PlayerHide>("PlayerHide", [](engine::TypeBuilder<PlayerHide>& t) {
        t.field("_charcontroler", &PlayerHide::_charcontroler)
            .field("_fpschar", &PlayerHide::_fpschar)
            .field("_camFps", &PlayerHide::_camFps)
            .field("_hide", &PlayerHide::_hide)
            .field("_shkhideCam", &PlayerHide::_shkhideCam)
            .field("_hibuttom", &PlayerHide::_hibuttom)
            .field("_allPnael", &PlayerHide::_allPnael)
            .field("_fonaric", &PlayerHide::_fonaric)
            .field("_dragDropKey", &PlayerHide::_dragDropKey)
            .op("HIdePlayer", &PlayerHide::HIdePlayer);
    });
}

}  // namespace game
