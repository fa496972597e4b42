// ActivHand: the cursor and prompt display. The five prompt flags are process-wide; the
// inspector, the doors and the prop carrier raise and lower them, and the display shows the
// matching icons (keyboard mode) or the take and drop buttons (touch mode) every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Registry;
class Image;
}  // namespace engine

namespace game {

class DragDropObjects;
class DragDropKey;
class MenuGlav;

class ActivHand : public engine::Component {
public:
    static inline bool _BoolHActive = false;  // hand: something can be used
    static inline bool _BoolZamok = false;    // lock: the key is missing
    static inline bool _BoolPricel = false;   // crosshair
    static inline bool _BoolFKey = false;     // F key: a prop can be taken
    static inline bool _BoolZamokEL = false;  // electric lock: no power
    static void lowerAll() { _BoolHActive = _BoolZamok = _BoolFKey = _BoolZamokEL = false; }

    engine::Ref<engine::SceneObject> _handActive;  // setting: hand icon
    engine::Ref<engine::SceneObject> _zamok;       // setting: lock icon
    engine::Ref<engine::SceneObject> _Pricel;      // setting: crosshair
    engine::Ref<engine::SceneObject> _FKey;        // setting: F-key icon
    engine::Ref<engine::SceneObject> _zamokEL;     // setting: electric-lock icon
    engine::Ref<engine::Image> _handTake;          // image of "Hand_Take"
    engine::Ref<engine::Image> _hand_off;          // image of "Hand_off"
    engine::Ref<DragDropObjects> _dragdropObj;
    engine::Ref<DragDropKey> _dragdropKey;
    bool _androidOFF = false;  // keyboard mode: the game-flow controller's, read every frame

    // Finds the two button images and hides every icon.
    void FindHand();
    // Hides every icon and disables both button images.
    void SswitchKursor();

    void onCreate() override;
    void onUpdate() override;

private:
    void hideIcons();
    engine::Ref<MenuGlav> menu_;
};

void describeActivHand(engine::Registry& r);

}  // namespace game
