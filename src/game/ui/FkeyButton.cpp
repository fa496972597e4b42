/*
 * Turns pointer down and up into a held flag, changing it only while links::keyboardMode is false
 * for the menu found at start.
 */
#include "game/ui/FkeyButton.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/menu/MenuGlav.h"
#include "game/Links.h"

namespace game {

// Looked up once; the pointer handlers pass the reference on without a null test of their own.
void FkeyButton::onStart() { _galvmenu = links::menu(*this); }

void FkeyButton::onPointerDown(const engine::PointerEvent&) {
    if (!links::keyboardMode(_galvmenu.get())) _fkeyPress = true;
}

void FkeyButton::onPointerUp(const engine::PointerEvent&) {
    if (!links::keyboardMode(_galvmenu.get())) _fkeyPress = false;
}

void describeFkeyButton(engine::Registry& r) {
    r.type<FkeyButton>("FkeyButton", [](engine::TypeBuilder<FkeyButton>& t) {
        t.field("_fkeyPress", &FkeyButton::_fkeyPress).field("_galvmenu", &FkeyButton::_galvmenu);
    });
}

}  // namespace game
