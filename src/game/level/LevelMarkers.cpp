/*
 * Small scene helpers that share no state with one another: some act at the start or on a trigger,
 * others look at static game values on each frame. The hour display joins a number from AllScore
 * and one from ZadanieEchLevelNewVar into one line of text, and the death check reads
 * FPSCharControlerPlayer.
 */
#include "game/level/LevelMarkers.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"

namespace game {

// ---- PortlaText ----

void PortlaText::onStart() { _galvMenu = world().findObjectOfType<MenuGlav>(); }

void PortlaText::onTriggerEnter(engine::Collider& other) {
    if (other.compareTag("Player"))
        if (MenuGlav* m = _galvMenu.get()) m->ShowInformPanel(76, 2.5f);
    // The event does not ask for the Player tag, while the hint above does. An empty event leaves
    // _eventHave false, and a flag that is already true keeps the event silent.
    if (!_event.empty() && !_eventHave) {
        _event.invoke();
        _eventHave = true;
    }
}

// ---- KostilActivLevel, LevelPotolok ----

void KostilActivLevel::onUpdate() {
    if (!FPSCharControlerPlayer::_playerdead) return;
    for (const auto& r : _ActivePredmet)
        if (engine::SceneObject* o = r.get()) o->setActive(true);
}

void LevelPotolok::onStart() {
    for (const auto& r : donfogetactive)
        if (engine::SceneObject* o = r.get()) o->setActive(true);
}

// ---- LevelScoreTime ----

std::string LevelScoreTime::shownText(int hour, int allTime) {
    // Each number gets its own colour tag, so the slash between them keeps the text's normal
    // colour: 3 and 12 show as 3/12.
    return "<color=orange>" + std::to_string(hour) + "</color>/<color=orange>" + std::to_string(allTime) + "</color>";
}

void LevelScoreTime::onStart() { _nightHourtext = getComponent<engine::Text>(); }

void LevelScoreTime::onUpdate() {
    if (engine::Text* t = _nightHourtext.get()) t->text = shownText(AllScore::_hourLevel, ZadanieEchLevelNewVar::_alltimeGame);
}

void describeLevelMarkers(engine::Registry& r) {
    r.type<PortlaText>("PortlaText", [](engine::TypeBuilder<PortlaText>& t) {
        t.field("_event", &PortlaText::_event).field("_eventHave", &PortlaText::_eventHave);
    });
    r.type<KostilActivLevel>("KostilActivLevel",
                             [](engine::TypeBuilder<KostilActivLevel>& t) { t.field("_ActivePredmet", &KostilActivLevel::_ActivePredmet); });
    r.type<LevelPotolok>("LevelPotolok", [](engine::TypeBuilder<LevelPotolok>& t) { t.field("donfogetactive", &LevelPotolok::donfogetactive); });
    r.type<LevelScoreTime>("LevelScoreTime", [](engine::TypeBuilder<LevelScoreTime>&) {});
}

}  // namespace game
