#include "game/ui/TextLabels.h"

#include "engine/core/SceneObject.h"
#include "game/ui/Leng_select.h"

namespace game {

void TextId::onStart() {
    engine::Text* t = getComponent<engine::Text>();
    if (!t) t = object().getComponentInChildren<engine::Text>(true);
    _textM = t;
}

void TextId::onUpdate() {
    engine::Text* t = _textM.get();
    if (!t) return;
    t->text = Leng_select::text(_textNb_dop != 0 ? _textNb_dop : texNomber);
}

void TextMeshId::onStart() { _textM = object().getComponentInChildren<engine::TextMesh>(true); }

void TextMeshId::onUpdate() {
    if (engine::TextMesh* t = _textM.get()) t->text = Leng_select::text(texNomber);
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
