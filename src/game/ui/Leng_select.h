// The language: five table holders (TextUS, TextRU, TextDE, TextFR, TextES), each filling its
// own array of 140 texts when it is created, and the selector Leng_select, which makes one of
// those arrays the current table. The current table is the holder's array itself, never a
// copy, so a table filled after it was made current is seen filled by every reader.
//
// The choice lives in AllScore.LangSel for the rest of the run: the first Leng_select created
// takes the system language, later ones keep what was chosen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/TextTables.h"

namespace game {

// One language's texts, by text id; an empty string is an empty slot.
using TextArray = std::vector<std::string>;
using TextArrayPtr = std::shared_ptr<TextArray>;

// A table holder: the array is made (empty) when first touched and filled when a holder
// component is created.
template <const TextTable& Source>
class TextHolder : public engine::Component {
public:
    static TextArrayPtr& RemText() {
        static TextArrayPtr array = std::make_shared<TextArray>(kTextSlots);
        return array;
    }
    // Writes every text of the table into the array (again, when created again).
    static void fill() {
        TextArray& a = *RemText();
        a.assign(kTextSlots, std::string());
        for (int id = 0; id < kTextSlots; ++id) a[size_t(id)] = std::string(textAt(Source, id));
    }
    void onCreate() override { fill(); }
};

class TextUS : public TextHolder<kTextsEN> {};
class TextRU : public TextHolder<kTextsRU> {};
class TextDE : public TextHolder<kTextsDE> {};
class TextFR : public TextHolder<kTextsFR> {};
class TextES : public TextHolder<kTextsES> {};

class Leng_select : public engine::Component {
public:
    static inline int _langSelekt = 0;           // the current language code (1..5)
    static inline TextArrayPtr _langQestTextInfo;  // the current table; null until one is chosen
    int ty = 0;                                  // copy of _langSelekt, for inspection

    // Raised after every selection; nothing of the game listens yet. Listeners belong to an
    // owner and are dropped with removeListeners.
    struct Listener {
        const void* owner;
        std::function<void()> fn;
    };
    static inline std::vector<Listener> onLanSelect;

    static void USLang();     // English, code 2
    static void RULang();     // Russian, code 1
    static void DutchLang();  // the German table, code 3
    static void FRLang();     // French, code 4
    static void EspanLang();  // Spanish, code 5
    // Makes the table of _langSelekt current (any other code keeps the current one), then
    // raises onLanSelect.
    static void SelectLang();
    void LangEventStart();
    static void removeListeners(const void* owner);

    // Text `id` of the current table; "" for an empty slot, an id outside the table or no table.
    static std::string text(int id);
    // The same, with the English table before any language is chosen (what the state's own
    // messages show).
    static std::string shownText(int id);
    // The code the system language chooses: ru → Russian, nl → the German table, fr, es; any
    // other language (German included) → English.
    static int codeForSystemLanguage(const std::string& language);
    // The holder array of a code, or null.
    static TextArrayPtr tableOf(int code);

    void onCreate() override;
    void onUpdate() override;

private:
    static void raise();
};

}  // namespace game
