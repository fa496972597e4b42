/*
 * Turns the shared prompt flags into what the screen shows. Creation looks up the menu, the two
 * carriers and the button images and hides the icons; each later frame refreshes those references,
 * reads the input mode and then sets icons and buttons from the flags and from what is being
 * carried. Several steps of the update write the same button image, and the last write of the
 * frame wins, so their order is part of the logic.
 */
#include "game/interaction/ActivHand.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/Links.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/DragDropObjects.h"
#include "game/menu/MenuGlav.h"

namespace game {

namespace {
// Changes the object only when its state differs, so it can be called every frame; an empty
// reference is skipped.
void show(const engine::Ref<engine::SceneObject>& r, bool on) {
    if (engine::SceneObject* o = r.get(); o && o->activeSelf() != on) o->setActive(on);
}
void enableImage(const engine::Ref<engine::Image>& r, bool on) {
    if (engine::Image* i = r.get(); i && i->enabled() != on) i->setEnabled(on);
}
engine::Image* imageOf(const engine::World& w, std::string_view name) {
    engine::SceneObject* o = w.find(name);
    return o ? o->getComponent<engine::Image>() : nullptr;
}
}  // namespace

// Leaves the flags alone, so the next update brings back each icon whose flag is still up.
void ActivHand::hideIcons() {
    show(_handActive, false);
    show(_zamok, false);
    show(_Pricel, false);
    show(_FKey, false);
    show(_zamokEL, false);
}

void ActivHand::FindHand() {
    _handTake = imageOf(world(), "Hand_Take");
    _hand_off = imageOf(world(), "Hand_off");
    hideIcons();
}

void ActivHand::SswitchKursor() {
    hideIcons();
    enableImage(_handTake, false);
    enableImage(_hand_off, false);
}

void ActivHand::onCreate() {
    menu_ = links::menu(*this);
    _androidOFF = links::keyboardMode(menu_.get());
    _dragdropObj = world().findObjectOfType<DragDropObjects>();
    _dragdropKey = world().findObjectOfType<DragDropKey>();
    FindHand();
}

void ActivHand::onUpdate() {
    // The carriers live on the player, who may join the scene after the display; a missing
    // one is looked for twice a second.
    if ((!_dragdropObj || !_dragdropKey) && world().time().frameCount % 30 == 0) {
        if (!_dragdropObj) _dragdropObj = world().findObjectOfType<DragDropObjects>();
        if (!_dragdropKey) _dragdropKey = world().findObjectOfType<DragDropKey>();
    }
    // The buttons of the hand layout shown now: the layout may have changed since they were found.
    links::shownNamed(world(), _handTake, "Hand_Take");
    links::shownNamed(world(), _hand_off, "Hand_off");
    // The input mode can change while playing (the desktop sets it after the menu is built, the
    // help panel switches it): the game-flow controller's is read every frame.
    if (!menu_) menu_ = links::menu(world());
    _androidOFF = links::keyboardMode(menu_.get());
    const bool kb = _androidOFF;
    // In keyboard mode the crosshair gives way to the hand, lock and F prompts; in touch mode it
    // stays on. With `kb` and `_BoolZamok` both true the result is false. The electric lock has no
    // say here.
    _BoolPricel = !(kb && (_BoolHActive || _BoolZamok || _BoolFKey));
    if (!_BoolHActive && !_BoolFKey) enableImage(_handTake, false);

    // A carried prop brings up the drop button. Otherwise the inventory copy must be held and
    // visible, with no F prompt up.
    const DragDropObjects* props = _dragdropObj.get();
    if (props && props->Grab) {
        enableImage(_hand_off, true);
        enableImage(_handTake, false);
    } else {
        const DragDropKey* inv = _dragdropKey.get();
        const engine::SceneObject* copy = inv ? inv->_GrabOB.get() : nullptr;
        enableImage(_hand_off, inv && inv->Grab && copy && copy->activeSelf() && !_BoolFKey);
    }

    // Must follow the choice above: in touch mode a raised hand flag puts the take button in place
    // of the drop button, even while a prop is carried.
    if (!_BoolHActive) {
        show(_handActive, false);
    } else if (kb) {
        show(_handActive, true);
    } else {
        enableImage(_handTake, true);
        enableImage(_hand_off, false);
    }
    show(_zamok, _BoolZamok);
    // In touch mode the F prompt has no icon of its own and uses the take button.
    if (!_BoolFKey) show(_FKey, false);
    else if (kb) show(_FKey, true);
    else enableImage(_handTake, true);
    show(_Pricel, _BoolPricel);
    show(_zamokEL, _BoolZamokEL);
}

void describeActivHand(engine::Registry& r) {
    r.type<ActivHand>("ActivHand", [](engine::TypeBuilder<ActivHand>& t) {
        t.field("_handActive", &ActivHand::_handActive)
            .field("_zamok", &ActivHand::_zamok)
            .field("_Pricel", &ActivHand::_Pricel)
            .field("_FKey", &ActivHand::_FKey)
            .field("_zamokEL", &ActivHand::_zamokEL)
            .field("_androidOFF", &ActivHand::_androidOFF)
            .op("FindHand", &ActivHand::FindHand)
            .op("SswitchKursor", &ActivHand::SswitchKursor);
    });
    // The flags are static members, so they are registered apart from the fields of the component.
    r.staticClass("ActivHand", [](engine::StaticClassBuilder& s) {
        s.field("_BoolHActive", &ActivHand::_BoolHActive)
            .field("_BoolZamok", &ActivHand::_BoolZamok)
            .field("_BoolPricel", &ActivHand::_BoolPricel)
            .field("_BoolFKey", &ActivHand::_BoolFKey)
            .field("_BoolZamokEL", &ActivHand::_BoolZamokEL);
    });
}

}  // namespace game
