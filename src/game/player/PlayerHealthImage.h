// The crystal display: three crystal icons, each with a grey (spent) twin, lit by the count of
// resurrection crystals AllScore.CurentPlayerHelth; and HelthText, the same count as a number.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

class PlayerHealthImage : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ImgLife1, ImgLife2, ImgLife3;  // the crystal icons
    engine::Ref<engine::SceneObject> GRpic1, GRpic2, GRpic3;        // their grey twins

    void onUpdate() override;
};

class HelthText : public engine::Component {
public:
    engine::Ref<engine::Text> _HealthText;  // the text on the same object

    // Writes the crystal count into the text.
    void ChText();

    void onStart() override;
    void onUpdate() override { ChText(); }
};

void describeHealthDisplays(engine::Registry& r);

}  // namespace game
