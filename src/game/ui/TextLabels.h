// Labels that show a text of the current table, copied every frame so a change of language
// shows at once: TextId on a canvas text, TextMeshId on a 3D text. HelpTextInfo shows a Russian
// text on request, TextProb is a test label.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class TextId : public engine::Component {
public:
    int texNomber = 0;    // text id to show
    int _textNb_dop = 0;  // alternative text id; 0: none
    engine::Ref<engine::Text> _textM;  // found at start: on this object, else the first child's

    void onStart() override;
    void onUpdate() override;
};

class TextMeshId : public engine::Component {
public:
    int texNomber = 0;
    engine::Ref<engine::TextMesh> _textM;

    void onStart() override;
    void onUpdate() override;
};

class HelpTextInfo : public engine::Component {
public:
    engine::Ref<engine::Text> text;  // on this object

    void onStart() override;
    // Shows entry `gr` of the Russian table, whatever language is current.
    void looktext(int gr);
};

class TextProb : public engine::Component {
public:
    int _score = 0;  // set to 0 at start, never changed
    engine::Ref<engine::Text> _text;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
