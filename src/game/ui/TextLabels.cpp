/*
 * Label components that look up their text component once in onStart and keep a reference to it.
 * TextId and TextMeshId then compare it with the current table on each update, through tableText;
 * HelpTextInfo writes only when looktext is called.
 */
#include "game/ui/TextLabels.h"

#include "engine/core/SceneObject.h"
#include "game/ui/Leng_select.h"

namespace game {

namespace {

// Text `id` of the current table, as Leng_select::text gives it, without a copy.
const std::string& tableText(int id) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    const auto& table = Leng_select::_langQestTextInfo;
    // The sign is tested before the cast: -1 as size_t would be a huge index. A null table also
    // gives the empty text.
    return table && id >= 0 && size_t(id) < table->size() ? (*table)[size_t(id)] : none;
}

}  // namespace

void TextId::onStart() {
    engine::Text* t = getComponent<engine::Text>();
    if (!t) t = object().getComponentInChildren<engine::Text>(true);
    _textM = t;
}

// A nonzero _textNb_dop wins over texNomber: with 5 and 3, text 5 is shown.
void TextId::onUpdate() {
    engine::Text* t = _textM.get();
    if (!t) return;
    // Copied only when it differs: the label reads the same either way.
    const std::string& want = tableText(_textNb_dop != 0 ? _textNb_dop : texNomber);
    if (t->text != want) t->text = want;
}

void TextMeshId::onStart() { _textM = object().getComponentInChildren<engine::TextMesh>(true); }

void TextMeshId::onUpdate() {
    if (engine::TextMesh* t = _textM.get(); t && t->text != tableText(texNomber)) t->text = tableText(texNomber);
}

void HelpTextInfo::onStart() { text = getComponent<engine::Text>(); }

void HelpTextInfo::looktext(int gr) {
    engine::Text* t = text.get();
    if (!t) return;
    const TextArray& ru = *TextRU::RemText();
    t->text = (gr >= 0 && size_t(gr) < ru.size()) ? ru[size_t(gr)] : std::string();
}

void TextProb::onStart() {
    _score = 0;
    _text = getComponent<engine::Text>();
}

void TextProb::onUpdate() {
    if (engine::Text* t = _text.get()) t->text = "score" + std::to_string(_score);
}

}  // namespace game
