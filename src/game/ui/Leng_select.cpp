/*
 * Keeps one current language for the whole program in static members and calls the listeners when
 * it is selected. A choice takes a single path: the code is stored, SelectLang swaps the table
 * pointer, and raise runs the listeners. onCreate joins that path with the remembered or the
 * system language, and the text lookups read whichever table is current.
 */
#include "game/ui/Leng_select.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/state/AllScore.h"
#include "game/ui/TextTables.h"

namespace game {

namespace {
void choose(int code) {
    // Must be set before SelectLang, which picks the table from it. AllScore::LangSel is the copy
    // that the next onCreate starts from.
    Leng_select::_langSelekt = code;
    AllScore::LangSel = code;
    Leng_select::SelectLang();
}
}  // namespace

void Leng_select::USLang() { choose(int(Lang::English)); }
void Leng_select::RULang() { choose(int(Lang::Russian)); }
void Leng_select::DutchLang() { choose(int(Lang::German)); }
void Leng_select::FRLang() { choose(int(Lang::French)); }
void Leng_select::EspanLang() { choose(int(Lang::Spanish)); }

TextArrayPtr Leng_select::tableOf(int code) {
    switch (Lang(code)) {
        case Lang::Russian: return TextRU::RemText();
        case Lang::English: return TextUS::RemText();
        case Lang::German: return TextDE::RemText();
        case Lang::French: return TextFR::RemText();
        case Lang::Spanish: return TextES::RemText();
        case Lang::None: break;
    }
    return nullptr;
}

void Leng_select::SelectLang() {
    // An unknown code gives null and the present table stays, but the listeners are called all the
    // same.
    if (TextArrayPtr t = tableOf(_langSelekt)) _langQestTextInfo = t;
    raise();
}

void Leng_select::LangEventStart() {
    if (!onLanSelect.empty()) raise();
}

void Leng_select::raise() {
    const auto listeners = onLanSelect;  // a listener may add or remove listeners
    for (const auto& l : listeners)
        if (l.fn) l.fn();
}

void Leng_select::removeListeners(const void* owner) {
    std::erase_if(onLanSelect, [owner](const Listener& l) { return l.owner == owner; });
}

std::string Leng_select::text(int id) {
    if (!_langQestTextInfo || id < 0 || size_t(id) >= _langQestTextInfo->size()) return {};
    return (*_langQestTextInfo)[size_t(id)];
}

std::string Leng_select::shownText(int id) {
    if (!_langQestTextInfo) return std::string(textAt(kTextsEN, id));
    return text(id);
}

int Leng_select::codeForSystemLanguage(const std::string& language) {
    // Only the first two letters count, in lower case: "FR-ca" becomes "fr" and gives French. An
    // empty name falls through to English.
    std::string l = language.substr(0, 2);
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (l == "ru") return int(Lang::Russian);
    if (l == "nl") return int(Lang::German);
    if (l == "fr") return int(Lang::French);
    if (l == "es") return int(Lang::Spanish);
    return int(Lang::English);
}

void Leng_select::onCreate() {
    _langSelekt = AllScore::LangSel;
    // Zero means nothing has been chosen yet. Storing the detected code makes later selectors skip
    // the detection.
    if (AllScore::LangSel == 0) {
        const int code = codeForSystemLanguage(engine::platform(world()).language());
        _langSelekt = code;
        AllScore::LangSel = code;
    }
    SelectLang();
}

void Leng_select::onUpdate() { ty = _langSelekt; }

}  // namespace game
