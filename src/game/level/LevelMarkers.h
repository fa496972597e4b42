// Small helpers of a level scene:
// - PortlaText: the hint at the clock receptacle; the player walking in sees text 76 for 2.5 s;
//   whatever walks in first raises its event (once).
// - KostilActivLevel: while the player is dead, its objects are switched back on every frame,
//   so what the level switched off during play is there again after a revival.
// - LevelPotolok: switches its objects on when the level starts (ceilings kept off while the
//   level is edited).
// - LevelScoreTime: the hour display, two numbers in orange.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Collider;
class Registry;
class Text;
}

namespace game {

class MenuGlav;

class PortlaText : public engine::Component {
public:
    engine::SceneEvent _event;  // setting, optional
    bool _eventHave = false;    // the event has been raised

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<MenuGlav> _galvMenu;
};

class KostilActivLevel : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> _ActivePredmet;
    void onUpdate() override;
};

class LevelPotolok : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> donfogetactive;
    void onStart() override;
};

class LevelScoreTime : public engine::Component {
public:
    // "<color=orange>h</color>/<color=orange>t</color>"
    static std::string shownText(int hour, int allTime);
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::Text> _nightHourtext;
};

void describeLevelMarkers(engine::Registry& r);

}  // namespace game
