/*
 * Shows a slider's value as text, formatting it only when the value or the system language
 * changes. onStart finds the text on its own object and the slider by path; onUpdate does nothing
 * until both exist.
 */
#include "game/ui/MoseSpeedText.h"

#include <cstdio>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Links.h"

namespace game {

std::string formatTwoDecimals(float value, const std::string& lang) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(value));
    std::string s = buf;
    const std::string code = lang.substr(0, 2);
    // With "ru", 0.5 is printed as "0.50" and becomes "0,50". The codes are compared in lower case
    // only.
    if (code == "ru" || code == "de" || code == "fr" || code == "es")
        for (char& c : s)
            if (c == '.') c = ',';
    return s;
}

void MoseSpeedText::onStart() {
    text = getComponent<engine::Text>();
    if (engine::SceneObject* s = links::findPath(*this, "SliderMouse")) _sl = s->getComponent<engine::Slider>();
}

void MoseSpeedText::onUpdate() {
    engine::Text* t = text.get();
    const engine::Slider* s = _sl.get();
    if (!t || !s) return;
    // Formatted again only when the value or the language changed.
    const std::string& lang = world().environment().language;
    // _formatted forces the first pass; otherwise a slider at 0 could match the initial cache and
    // leave the text blank.
    if (!_formatted || s->value != _shownValue || lang != _shownLanguage) {
        _shown = formatTwoDecimals(s->value, lang);
        _shownValue = s->value;
        _shownLanguage = lang;
        _formatted = true;
    }
    // Compared with the label itself, so a text changed from elsewhere is put back.
    if (t->text != _shown) t->text = _shown;
}

void describeMoseSpeedText(engine::Registry& r) {
    r.type<MoseSpeedText>("MoseSpeedText", [](engine::TypeBuilder<MoseSpeedText>& t) {
        t.field("text", &MoseSpeedText::text).field("_sl", &MoseSpeedText::_sl);
    });
}

}  // namespace game
