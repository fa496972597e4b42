// FkeyButton: in touch mode, _fkeyPress is true from pointer down to pointer up. Nothing in
// the game reads it; it stays for the layouts that carry it.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class MenuGlav;

class FkeyButton : public engine::Component {
public:
    bool _fkeyPress = false;
    engine::Ref<MenuGlav> _galvmenu;  // the game-flow controller, found by type

    void onStart() override;
    void onPointerDown(const engine::PointerEvent&) override;
    void onPointerUp(const engine::PointerEvent&) override;
};

void describeFkeyButton(engine::Registry& r);

}  // namespace game
