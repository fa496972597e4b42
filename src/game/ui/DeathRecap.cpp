/*
 * Turns the last noted cause of death into four lines of text and fades them in over the scene.
 * The cause waits in a static until onUpdate sees the player's dead flag rise; show then consumes
 * it and writes the texts in the language of that moment. From there each update advances the
 * fade, until the time runs out, the player is alive again or a skip ends it. A cause must be
 * noted before the dead flag is set, or it is dropped.
 */
#include "game/ui/DeathRecap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/Links.h"
#include "game/events/ComfortOptions.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/ui/Leng_select.h"
#include "game/ui/RecapTexts.h"

namespace game {

namespace {

// Monster leaves the switch for the final return, which also serves as the answer for any value
// outside the enum.
RecapLine whoLine(DeathCause::Who w) {
    switch (w) {
        case DeathCause::Who::Scarecrow: return RecapLine::Scarecrow;
        case DeathCause::Who::Creature: return RecapLine::Creature;
        case DeathCause::Who::Watchmaker: return RecapLine::Watchmaker;
        case DeathCause::Who::Monster: break;
    }
    return RecapLine::Monster;
}

// Rounds to the nearest whole metre, halves away from zero: 2.5 gives "3".
std::string metres(float m) {
    char b[16];
    std::snprintf(b, sizeof b, "%d", int(std::lround(m)));
    return b;
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* x = t.get(); x && x->text != s) x->text = s;
}

}  // namespace

// While the player lives, a later note replaces an earlier one; once he is dead the cause is
// frozen, so later hits can't rewrite it.
void DeathRecap::note(const DeathCause& c) {
    if (FPSCharControlerPlayer::_playerdead) return;
    last = c;
}

void DeathRecap::onStart() {
    const engine::Ref<engine::Text>* lines[4] = {&_title, &_cause, &_detail, &_skip};
    // The lines' own colours are taken before the first setAlpha, since every later fade is
    // computed from them.
    for (int i = 0; i < 4; ++i)
        if (engine::Text* t = lines[i]->get()) base_[i] = t->color;
    // Starting from the current flag keeps a player who is already dead at this point from
    // counting as a new death.
    wasDead_ = FPSCharControlerPlayer::_playerdead;
    hide();
}

void DeathRecap::show() {
    const int lang = Leng_select::_langSelekt;
    const DeathCause c = last;
    last = {};  // read once: the next death notes its own
    std::string cause, detail;
    // Kinds that set no detail leave it empty, and that empty string is still written below,
    // clearing the line left by an earlier death.
    switch (c.kind) {
        case DeathCause::Kind::Monster: {
            const std::string who = recapText(whoLine(c.who), lang);
            // Distances up to 0.5 m, and the default -1, read as caught without a sighting; 0.6 is
            // a sighting and is shown as "1".
            cause = c.seenFrom > 0.5f ? recapText(RecapLine::SeenFrom, lang, who, metres(c.seenFrom))
                                      : recapText(RecapLine::CaughtBy, lang, who);
            detail = c.drawn == DeathCause::Drawn::Footsteps ? recapText(RecapLine::DrawnByWalk, lang)
                     : c.drawn == DeathCause::Drawn::Running ? recapText(RecapLine::DrawnByRun, lang)
                     : c.drawn == DeathCause::Drawn::Noise   ? recapText(RecapLine::DrawnByNoise, lang)
                                                             : recapText(RecapLine::HintSeen, lang);
            break;
        }
        case DeathCause::Kind::Zone: cause = recapText(RecapLine::Zone, lang); break;
        case DeathCause::Kind::Fall:
            // Zero counts as a measured drop; only a negative value selects the wording without a
            // height.
            cause = c.fell >= 0 ? recapText(RecapLine::Fall, lang, {}, metres(c.fell)) : recapText(RecapLine::FellAway, lang);
            detail = recapText(RecapLine::HintFall, lang);
            break;
        case DeathCause::Kind::Trap: cause = recapText(RecapLine::Trap, lang); break;
        case DeathCause::Kind::Unknown: cause = recapText(RecapLine::Unknown, lang); break;
    }
    setText(_title, recapText(RecapLine::Title, lang));
    setText(_cause, cause);
    setText(_detail, detail);
    setText(_skip, recapText(RecapLine::Skip, lang));
    if (engine::SceneObject* p = _panel.get()) p->setActive(true);
    showing = true;
    shownFor = 0;
    setAlpha(0);
}

void DeathRecap::hide() {
    // Called on every update while the player lives, so the panel is switched only if it is still
    // active.
    if (engine::SceneObject* p = _panel.get(); p && p->activeSelf()) p->setActive(false);
    showing = false;
}

// Scales the stored alpha, not the current one, so repeated calls don't compound: a line drawn at
// 0.8 gets 0.4 for k = 0.5 however often it is set.
void DeathRecap::setAlpha(float k) {
    const engine::Ref<engine::Text>* lines[4] = {&_title, &_cause, &_detail, &_skip};
    for (int i = 0; i < 4; ++i)
        if (engine::Text* t = lines[i]->get()) {
            engine::Color c = base_[i];
            c.a *= k;
            t->color = c;
        }
}

void DeathRecap::Skip() {
    if (!showing) return;
    hide();
    // Back at once: the level brings him back now instead of at the end of its wait.
    if (ZadanieEchLevelNewVar* level = links::levelController(world()); level && level->isInvoking("DeadPlayer")) {
        // The pending call is cancelled before the direct one; otherwise DeadPlayer would run a
        // second time when its wait ended.
        level->cancelInvoke("DeadPlayer");
        level->DeadPlayer();
    }
}

void DeathRecap::onUpdate() {
    const bool dead = FPSCharControlerPlayer::_playerdead;
    // Only the change from alive to dead raises the recap, so it doesn't return after timing out
    // while the player is still dead. The option is read at that change alone; switching it off
    // later leaves a recap already up.
    if (dead && !wasDead_ && ComfortOptions::deathRecap) show();
    if (!dead) hide();
    wasDead_ = dead;
    if (!showing) return;
    shownFor += world().time().deltaTime;
    // Alpha grows linearly and stops at 1: with a fade of 0.5 s, 0.25 s gives 0.5. The floor of
    // 0.01 avoids dividing by zero when _fadeIn is 0.
    setAlpha(std::min(1.0f, shownFor / std::max(_fadeIn, 0.01f)));
    if (shownFor >= _showFor) {
        hide();
        return;
    }
    // A key skips it (a tap goes through the panel's own button); not in the frame it rose.
    if (shownFor > 0 && engine::input(world()).anyKeyDown()) Skip();
}

void describeDeathRecap(engine::Registry& r) {
    r.type<DeathRecap>("DeathRecap", [](engine::TypeBuilder<DeathRecap>& t) {
        t.field("_panel", &DeathRecap::_panel)
            .field("_title", &DeathRecap::_title)
            .field("_cause", &DeathRecap::_cause)
            .field("_detail", &DeathRecap::_detail)
            .field("_skip", &DeathRecap::_skip)
            .field("_fadeIn", &DeathRecap::_fadeIn)
            .field("_showFor", &DeathRecap::_showFor)
            .field("shownFor", &DeathRecap::shownFor)
            .field("showing", &DeathRecap::showing)
            .op("Skip", &DeathRecap::Skip);
    });
}

}  // namespace game
