/*
 * Turns presses on the touch panel into changes of the player controller's fields and redraws the
 * button icons to match. Crouch, jump and run fetch the controller through player() and do nothing
 * when there is none. The flashlight switch is kept here instead, in _lighteactive, and works only
 * while AllScore::Fanaric is not zero. onStart sets the first icon states and ends by applying the
 * stored hand choice, once both button groups have been looked up.
 */
#include "game/ui/JoystikMenu.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Links.h"
#include "game/interaction/ActivHand.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"

namespace game {

namespace {

void show(const engine::Ref<engine::Image>& img, bool on) {
    if (engine::Image* i = img.get()) i->setEnabled(on);
}

}  // namespace

FPSCharControlerPlayer* JoystikMenu::player() {
    if (!_fpscahr) _fpscahr = world().findObjectOfType<FPSCharControlerPlayer>();
    return _fpscahr.get();
}

void JoystikMenu::onStart() {
    _witeColor = {1, 1, 1, 0.3f};
    _redcolor = {1, 0, 0, 0.3f};
    if (engine::Image* run = _RunButton.get()) run->color = _witeColor;
    show(_boycrouch, false);
    _fpscahr = world().findObjectOfType<FPSCharControlerPlayer>();
    _lighteactive = true;
    // The field is overwritten only when the path is found, so a reference set beforehand survives
    // a failed lookup.
    if (engine::SceneObject* l = links::findPath(*this, "JOYSTICK_can/HandLeft")) _lefthand = l;
    if (engine::SceneObject* r = links::findPath(*this, "JOYSTICK_can/HandRight")) _rightHand = r;
    HandChang(AllScore::_TogleHand);
}

void JoystikMenu::Sitdown() {
    FPSCharControlerPlayer* p = player();
    if (!p) return;
    p->_crouchplayer = !p->_crouchplayer;
    show(_boystay, !p->_crouchplayer);
    show(_boycrouch, p->_crouchplayer);
}

void JoystikMenu::PushJump() {
    FPSCharControlerPlayer* p = player();
    if (!p) return;
    // The flag is flipped, not set, so the calls must come in pairs: the press turns _jumping on,
    // the release turns it off. Only the flip to false clears _jumpingOk.
    const bool was = p->_jumping;
    p->_jumping = !p->_jumping;
    if (was) p->_jumpingOk = false;
}

void JoystikMenu::RunGG() {
    FPSCharControlerPlayer* p = player();
    if (!p) return;
    p->_runInput = !p->_runInput;
    // The tint is flipped from the image's own colour, not read from _runInput. It relies on
    // onStart having put exactly _witeColor there: any other colour would turn white on the first
    // press.
    if (engine::Image* run = _RunButton.get()) run->color = run->color == _witeColor ? _redcolor : _witeColor;
}

void JoystikMenu::LightOn() {
    if (AllScore::Fanaric != 0) {
        // The switch starts true, so the first press makes it false and shows _lightOFF.
        const bool was = _lighteactive;
        _lighteactive = !_lighteactive;
        show(_lightOFF, was);
        show(_lightOn, !was);
    } else {
        _lighteactive = false;
        show(_lightOn, false);
        show(_lightOFF, false);
    }
}

void JoystikMenu::HandChang(bool _hand) {
    if (engine::SceneObject* l = _lefthand.get()) l->setActive(_hand);
    if (engine::SceneObject* r = _rightHand.get()) r->setActive(!_hand);
    // The cursor display finds the take and drop buttons by name among active objects: it
    // must look again in the group now shown.
    std::vector<engine::Ref<ActivHand>> hands;
    // The list is taken before the first FindHand call, and each reference is tested just before
    // use, so an ActivHand that has gone by then is skipped.
    for (ActivHand* h : world().findObjectsOfType<ActivHand>()) hands.emplace_back(h);
    for (auto& h : hands)
        if (ActivHand* a = h.get()) a->FindHand();
}

void describeJoystikMenu(engine::Registry& r) {
    r.type<JoystikMenu>("JoystikMenu", [](engine::TypeBuilder<JoystikMenu>& t) {
        t.field("_boystay", &JoystikMenu::_boystay)
            .field("_boycrouch", &JoystikMenu::_boycrouch)
            .field("_lightOn", &JoystikMenu::_lightOn)
            .field("_lightOFF", &JoystikMenu::_lightOFF)
            .field("_RunButton", &JoystikMenu::_RunButton)
            .field("_lefthand", &JoystikMenu::_lefthand)
            .field("_rightHand", &JoystikMenu::_rightHand)
            .field("_lighteactive", &JoystikMenu::_lighteactive)
            .op("Sitdown", &JoystikMenu::Sitdown)
            .op("PushJump", &JoystikMenu::PushJump)
            .op("RunGG", &JoystikMenu::RunGG)
            .op("LightOn", &JoystikMenu::LightOn)
            .op("HandChang", &JoystikMenu::HandChang);
    });
}

}  // namespace game
