/*
 * Shows the crystal count from AllScore on screen, as icons and as a number. Both displays read
 * the shared count anew every frame, so code that changes it has nobody to notify.
 */
#include "game/player/PlayerHealthImage.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/state/AllScore.h"

namespace game {

namespace {

// Switches an icon and its grey twin in opposite directions, so one of the pair shows; either may
// be unset.
void lit(const engine::Ref<engine::SceneObject>& icon, const engine::Ref<engine::SceneObject>& grey, bool on) {
    if (engine::SceneObject* i = icon.get()) i->setActive(on);
    if (engine::SceneObject* g = grey.get()) g->setActive(!on);
}

}  // namespace

void PlayerHealthImage::onUpdate() {
    const int h = AllScore::CurentPlayerHelth;
    // A count of 2 lights the first two icons and greys the third. Counts above 3 look like 3
    // here, while HelthText still writes the real number.
    lit(ImgLife3, GRpic3, h > 2);
    lit(ImgLife2, GRpic2, h > 1);
    lit(ImgLife1, GRpic1, h > 0);
}

void HelthText::onStart() {
    _HealthText = getComponent<engine::Text>();
    ChText();
}

void HelthText::ChText() {
    if (engine::Text* t = _HealthText.get()) t->text = std::to_string(AllScore::CurentPlayerHelth);
}

void describeHealthDisplays(engine::Registry& r) {
    r.type<PlayerHealthImage>("PlayerHealthImage", [](engine::TypeBuilder<PlayerHealthImage>& t) {
        t.field("ImgLife1", &PlayerHealthImage::ImgLife1)
            .field("ImgLife2", &PlayerHealthImage::ImgLife2)
            .field("ImgLife3", &PlayerHealthImage::ImgLife3)
            .field("GRpic1", &PlayerHealthImage::GRpic1)
            .field("GRpic2", &PlayerHealthImage::GRpic2)
            .field("GRpic3", &PlayerHealthImage::GRpic3);
    });
    r.type<HelthText>("HelthText", [](engine::TypeBuilder<HelthText>& t) {
        t.field("_HealthText", &HelthText::_HealthText).op("ChText", &HelthText::ChText);
    });
}

}  // namespace game
