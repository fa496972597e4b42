/*
 * Labels the desktop options in the current language and switches the game between touch and
 * keyboard play. The component compares the language code on each update and rewrites its texts
 * only when that code has changed. setKeyboardMode stands apart from it: it takes the world and a
 * mode, and the component never calls it when the list's value changes.
 */
#include "game/ui/DesktopOptions.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/menu/MenuGlav.h"
#include "game/state/AllScore.h"

namespace game {

namespace {

// These values index the rows of kTexts, so the two orders must match; kWords, kept last, is the
// row length.
enum Word { kControls, kTouch, kKeyboard, kFullscreen, kVolume, kBrightness, kWords };

// By language code (1 Russian, 2 English, 3 German, 4 French, 5 Spanish); English before a
// language is chosen.
constexpr std::array<std::array<std::string_view, kWords>, 5> kTexts = {{
    {"Управление:", "Сенсорный экран", "Клавиатура и мышь", "Полный экран", "Громкость", "Яркость"},
    {"Controls:", "Touch screen", "Keyboard and mouse", "Full screen", "Volume", "Brightness"},
    {"Steuerung:", "Touchscreen", "Tastatur und Maus", "Vollbild", "Lautstärke", "Helligkeit"},
    {"Commandes :", "Écran tactile", "Clavier et souris", "Plein écran", "Volume", "Luminosité"},
    {"Controles:", "Pantalla táctil", "Teclado y ratón", "Pantalla completa", "Volumen", "Brillo"},
}};

// Code 4 reads row 3, French; 0 or 6 reads row 1, English.
const std::array<std::string_view, kWords>& wordsFor(int language) {
    return kTexts[size_t(language >= 1 && language <= 5 ? language - 1 : 1)];
}

}  // namespace

void DesktopOptions::onUpdate() {
    // The remembered code starts at -1, which is no language code, so the first update with a real
    // one fills in the labels.
    if (shownLanguage_ == AllScore::LangSel) return;
    shownLanguage_ = AllScore::LangSel;
    const auto& w = wordsFor(shownLanguage_);
    // The words for touch and keyboard are left out here because they are entries of the list, not
    // labels.
    for (auto [label, word] : {std::pair{&_inputLabel, kControls}, {&_fullscreenLabel, kFullscreen}, {&_volumeLabel, kVolume},
                                {&_brightnessLabel, kBrightness}})
        if (engine::Text* t = label->get()) t->text = std::string(w[word]);
    if (engine::Dropdown* d = _input.get()) {
        // The choice is kept across the rebuild by its index, which works because both entries
        // return in the same order. It is restored without notifying, so a change of language
        // isn't taken for a pick by the player.
        const int chosen = d->value;
        d->ClearOptions();
        d->AddOptions({std::string(w[kTouch]), std::string(w[kKeyboard])});
        d->SetValueWithoutNotify(chosen);
        d->RefreshShownValue();
    }
}

void setKeyboardMode(engine::World& w, bool keyboard) {
    // Every game-flow controller, a switched-off one too.
    std::vector<MenuGlav*> menus;
    // The controllers are gathered first and changed afterwards, so JoyConvas never runs in the
    // middle of the walk over the world's objects.
    w.forEachObject([&](engine::SceneObject& o) {
        for (MenuGlav* m : o.getComponents<MenuGlav>()) menus.push_back(m);
    });
    for (MenuGlav* menu : menus) {
        // Both flags are set before JoyConvas, which brings the touch controls into line with the
        // new mode.
        menu->_androiOff = keyboard;
        menu->_cursorOff = keyboard;
        menu->JoyConvas();
    }
    // Only touch mode sets the pointer here; keyboard mode leaves its state alone. A world without
    // an input service skips this.
    if (!keyboard)
        if (engine::Input* in = w.service<engine::Input>()) {
            in->cursorVisible = true;
            in->cursorLocked = false;
        }
}

void describeDesktopOptions(engine::Registry& r) {
    r.type<DesktopOptions>("DesktopOptions", [](engine::TypeBuilder<DesktopOptions>& t) {
        t.field("_input", &DesktopOptions::_input)
            .field("_fullscreen", &DesktopOptions::_fullscreen)
            .field("_volume", &DesktopOptions::_volume)
            .field("_inputLabel", &DesktopOptions::_inputLabel)
            .field("_fullscreenLabel", &DesktopOptions::_fullscreenLabel)
            .field("_volumeLabel", &DesktopOptions::_volumeLabel)
            .field("_brightness", &DesktopOptions::_brightness)
            .field("_brightnessLabel", &DesktopOptions::_brightnessLabel);
    });
}

}  // namespace game
