/*
 * Fills a zone with screamers in one pass when the component starts. onStart gathers the points if
 * none are listed, then SpreadScrimer draws random indexes and marks them in _sppointacup until
 * the wanted number is reached. SpreadScrimer is also a described op, and each run that places
 * anything begins with all points free again.
 */
#include "game/level/ScrimerSpoun.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

namespace {
void gather(engine::SceneObject& o, const std::string& tag, std::vector<engine::SceneObject*>& out) {
    // An inactive object ends the walk here, so its whole subtree is skipped, even children whose
    // own flag is on.
    if (!o.activeInHierarchy()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (engine::SceneObject* c : o.transform().children()) gather(*c, tag, out);
}
}  // namespace

std::vector<engine::SceneObject*> ScrimerSpoun::GetChildsWithTag(engine::SceneObject& parent, const std::string& tag) {
    std::vector<engine::SceneObject*> out;
    gather(parent, tag, out);
    return out;
}

void ScrimerSpoun::onStart() {
    if (_SceemSpounPoint.empty()) {
        go = world().find(_ScemZonName);
        if (engine::SceneObject* zone = go.get())
            for (engine::SceneObject* p : GetChildsWithTag(*zone, _tag)) _SceemSpounPoint.emplace_back(p);
    }
    SpreadScrimer();
}

void ScrimerSpoun::SpreadScrimer() {
    engine::World& w = world();
    engine::SceneObject* zone = w.find(_ScemZonName);
    if (!zone || !zone->activeInHierarchy() || _SceemSpounPoint.empty() || !_ScremPref) return;
    const int points = int(_SceemSpounPoint.size());
    // The loop below ends only because of this cap: 5 wanted on 3 points would draw for ever once
    // all 3 are taken.
    _amtScrim = std::min(_amtScrim, points);
    _sppointacup.assign(size_t(points), false);
    int placed = 0;
    while (placed < _amtScrim) {
        const int i = w.random().range(0, points);
        if (_sppointacup[size_t(i)]) continue;  // an occupied point: draw again
        // The point is used up before its object is tested, so a point whose object is gone still
        // counts and the loop comes to an end.
        _sppointacup[size_t(i)] = true;
        ++placed;
        engine::SceneObject* p = _SceemSpounPoint[size_t(i)].get();
        if (p) w.instantiate(_ScremPref, p->transform().position(), p->transform().rotation(), p);
    }
}

void describeScrimerSpoun(engine::Registry& r) {
    r.type<ScrimerSpoun>("ScrimerSpoun", [](engine::TypeBuilder<ScrimerSpoun>& t) {
        t.field("_ScemZonName", &ScrimerSpoun::_ScemZonName)
            .field("_tag", &ScrimerSpoun::_tag)
            .field("_ScremPref", &ScrimerSpoun::_ScremPref)
            .field("_amtScrim", &ScrimerSpoun::_amtScrim)
            .field("_remark", &ScrimerSpoun::_remark)
            .field("_SceemSpounPoint", &ScrimerSpoun::_SceemSpounPoint)
            .field("_sppointacup", &ScrimerSpoun::_sppointacup)
            .op("SpreadScrimer", &ScrimerSpoun::SpreadScrimer);
    });
}

}  // namespace game
