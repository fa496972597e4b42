// MoseSpeedText: shows the look-sensitivity slider's value with two decimals ("0.50"), with
// the decimal separator of the system language (a comma for Russian, German, French, Spanish).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

class MoseSpeedText : public engine::Component {
public:
    engine::Ref<engine::Text> text;   // its own text
    engine::Ref<engine::Slider> _sl;  // "SliderMouse"

    void onStart() override;
    void onUpdate() override;

private:
    // The value and language last formatted, and what they gave.
    float _shownValue = 0;
    std::string _shownLanguage;
    std::string _shown;
    bool _formatted = false;
};

// `value` with two decimals and the decimal separator of language `lang` ("en", "ru", ...).
std::string formatTwoDecimals(float value, const std::string& lang);

void describeMoseSpeedText(engine::Registry& r);

}  // namespace game
