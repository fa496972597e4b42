/*
 * Holds the effect timings that depend on gentleScares and keeps three static options in step with
 * their toggles. Each frame ComfortToggles compares a toggle with the state recorded last time: a
 * difference counts as a click and sets the option, and then the option is written back to the
 * toggle. Labels are refilled when the language index changes.
 */
#include "game/events/ComfortOptions.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "game/state/AllScore.h"
#include "game/ui/CaptionTexts.h"
#include "game/ui/Leng_select.h"
#include "game/ui/RecapTexts.h"

namespace game {

float ComfortOptions::pictureGrowth(float dt) {
    // 8 per second makes the picture jump at the player within a few frames; gentle scares let
    // it come at a quarter of that pace.
    const float rate = gentleScares ? 2.0f : 8.0f;
    // At 60 frames a second this gives about 0.13, or 0.03 with gentle scares. A long frame of 0.2
    // s would give 1.6, so the clamp keeps the picture from growing past its full size.
    return std::clamp(rate * dt, 0.0f, 1.0f);
}

float ComfortOptions::flickerHoldSeconds() { return gentleScares ? 1.0f / 6.0f : 0.0f; }

void ComfortToggles::onUpdate() {
    // In the first frame `known_` is false, so the toggles' initial states are not taken for
    // clicks and the options win.
    engine::Toggle* c = _captions.get();
    engine::Toggle* g = _gentle.get();
    engine::Toggle* d = _recap.get();
    // A click changed a toggle: the option follows it; otherwise the toggle follows the option.
    if (known_ && c && c->isOn != shownCaptions_) ComfortOptions::captions = c->isOn;
    if (known_ && g && g->isOn != shownGentle_) ComfortOptions::gentleScares = g->isOn;
    if (known_ && d && d->isOn != shownRecap_) ComfortOptions::deathRecap = d->isOn;
    // Runs after the click tests, or it would overwrite a click before it was read. Setting
    // without notify keeps the toggle's change listeners from firing.
    if (c && c->isOn != ComfortOptions::captions) c->SetIsOnWithoutNotify(ComfortOptions::captions);
    if (g && g->isOn != ComfortOptions::gentleScares) g->SetIsOnWithoutNotify(ComfortOptions::gentleScares);
    if (d && d->isOn != ComfortOptions::deathRecap) d->SetIsOnWithoutNotify(ComfortOptions::deathRecap);
    shownCaptions_ = ComfortOptions::captions;
    shownGentle_ = ComfortOptions::gentleScares;
    shownRecap_ = ComfortOptions::deathRecap;
    known_ = true;
    // `shownLanguage_` starts at -1, so a language index of 0 or more fills the labels in the
    // first frame.
    if (shownLanguage_ == AllScore::LangSel) return;
    shownLanguage_ = AllScore::LangSel;
    const CaptionTable& t = captionTable(shownLanguage_);
    if (engine::Text* l = _captionsLabel.get()) l->text = std::string(t.captionsOption);
    if (engine::Text* l = _gentleLabel.get()) l->text = std::string(t.gentleOption);
    if (engine::Text* l = _recapLabel.get()) l->text = recapText(RecapLine::Setting, Leng_select::_langSelekt);
}

void describeComfortOptions(engine::Registry& r) {
    r.staticClass("ComfortOptions", [](engine::StaticClassBuilder& b) {
        b.field("captions", &ComfortOptions::captions)
            .field("gentleScares", &ComfortOptions::gentleScares)
            .field("deathRecap", &ComfortOptions::deathRecap);
    });
    r.type<ComfortToggles>("ComfortToggles", [](engine::TypeBuilder<ComfortToggles>& t) {
        t.field("_captions", &ComfortToggles::_captions)
            .field("_gentle", &ComfortToggles::_gentle)
            .field("_captionsLabel", &ComfortToggles::_captionsLabel)
            .field("_gentleLabel", &ComfortToggles::_gentleLabel)
            .field("_recap", &ComfortToggles::_recap)
            .field("_recapLabel", &ComfortToggles::_recapLabel);
    });
}

}  // namespace game
