// ScrimerSpoun: places `_amtScrim` screamers (template `_ScremPref`, tagged "ScrimerO" so the
// level controller can clear them) at spawn points drawn at random, never two on one point in a
// run, all in one call. The points are the active descendants of the zone `_ScemZonName` (the
// zone included) tagged `_tag`, unless the designers listed them. A zone that is missing or
// inactive places nothing; more wanted than points places one on each (and the amount stays
// lowered).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Registry;
}

namespace game {

class ScrimerSpoun : public engine::Component {
public:
    std::string _ScemZonName;                       // setting: the spawn zone's name
    std::string _tag = "Scrim_Point";               // setting: the points' tag
    engine::TemplateRef _ScremPref;                 // setting: the screamer
    int _amtScrim = 0;                              // setting: how many a run places
    std::string _remark;                            // a note for the designers
    std::vector<engine::Ref<engine::SceneObject>> _SceemSpounPoint;  // the points
    std::vector<bool> _sppointacup;                 // points used in the current run

    // `parent` and its active descendants, parent first then depth first, whose tag is `tag`.
    static std::vector<engine::SceneObject*> GetChildsWithTag(engine::SceneObject& parent, const std::string& tag);

    void SpreadScrimer();
    void onStart() override;

private:
    engine::Ref<engine::SceneObject> go;  // the zone found
};

void describeScrimerSpoun(engine::Registry& r);

}  // namespace game
