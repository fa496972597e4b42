/*
 * Works out from collider bounds which place the listener stands in and fades each ambience to
 * match. An area measures its parts once and then tells what lies over a point and how far the
 * parts reach; ambiencePlaceAt() turns the answers into one place name. Each mix asks for that
 * name every frame, moves its weight towards 1 or 0, and apply() hands the resulting level to its
 * beds and calls.
 */
#include "game/sound/Ambience.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/sound/AmbientCalls.h"

namespace game {

// ---- AmbienceArea ----

void AmbienceArea::collect() const {
    // The flag stays set, so a collider added, removed or switched after this is not noticed.
    collected_ = true;
    parts_.clear();
    bool any = false;
    // The building's fixed parts: what moves (a crate, a door on its hinges) or only listens (a
    // trigger volume) covers nobody.
    for (engine::Collider* c : object().getComponentsInChildren<engine::Collider>()) {
        if (c->isTrigger || !c->isActiveAndEnabled()) continue;
        if (engine::Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) continue;
        const engine::Bounds b = c->bounds();
        parts_.push_back(b);
        // The first part replaces the extent outright, so no earlier value widens the union.
        if (!any) extent_ = b;
        extent_.min = glm::min(extent_.min, b.min);
        extent_.max = glm::max(extent_.max, b.max);
        any = true;
    }
    if (!any) extent_.min = extent_.max = transform().position();
}

engine::Bounds AmbienceArea::extent() const {
    if (!collected_) collect();
    return extent_;
}

bool AmbienceArea::coverAbove(const engine::Vec3& p, float& height) const {
    if (!collected_) collect();
    if (parts_.empty() || p.x < extent_.min.x || p.x > extent_.max.x || p.z < extent_.min.z || p.z > extent_.max.z ||
        p.y > extent_.max.y)
        return false;
    bool covered = false;
    height = std::numeric_limits<float>::max();
    for (const engine::Bounds& b : parts_) {
        // Only an underside level with the point or higher can cover it, which drops the floor.
        // For p.y 1.6 and undersides at 0, 2.5 and 5, the first is skipped, 2.5 is taken and 5 no
        // longer beats it.
        if (b.min.y < p.y || b.min.y >= height) continue;
        if (p.x < b.min.x || p.x > b.max.x || p.z < b.min.z || p.z > b.max.z) continue;
        height = b.min.y;
        covered = true;
    }
    return covered;
}

std::string ambiencePlaceAt(const std::vector<const AmbienceArea*>& areas, const engine::Vec3& p) {
    // Under no area's roof is outside.
    const AmbienceArea* lowest = nullptr;
    float lowestHeight = std::numeric_limits<float>::max();
    for (const AmbienceArea* a : areas) {
        float h = 0;
        if (a && a->isActiveAndEnabled() && a->coverAbove(p, h) && h < lowestHeight) {
            lowestHeight = h;
            lowest = a;
        }
    }
    if (!lowest) return std::string();
    // Under a roof, the smallest area around the listener is where he is (a cellar under the
    // house's floor), else the one whose part is the lowest over him.
    const AmbienceArea* inner = nullptr;
    float innerVolume = std::numeric_limits<float>::max();
    for (const AmbienceArea* a : areas) {
        if (!a || !a->isActiveAndEnabled()) continue;
        const engine::Bounds b = a->extent();
        const engine::Vec3 size = b.size();
        // Of nested areas the smaller wins: a cellar of 5 x 3 x 4 (60) beats a house of 10 x 8 x
        // 10 (800). On equal volumes the earlier one stays.
        if (b.contains(p) && size.x * size.y * size.z < innerVolume) {
            innerVolume = size.x * size.y * size.z;
            inner = a;
        }
    }
    // An area made of a roof alone covers the listener without holding him, since its extent
    // begins at the roof's underside; `lowest` answers then.
    return (inner ? inner : lowest)->_place;
}

// ---- AmbienceMix ----

void AmbienceMix::onStart() {
    for (engine::SceneObject* c : transform().children()) {
        if (auto* calls = c->getComponent<AmbientCalls>()) {
            calls_.emplace_back(calls);
            // No bed entry for this child: its calls are already scaled by their share, and a bed
            // would scale them twice.
            continue;
        }
        // The starting volume is kept as the full level because apply() overwrites the live one
        // every frame.
        if (auto* s = c->getComponent<engine::AudioSource>(); s && s->loop && s->spatialBlend <= 0)
            beds_.push_back({engine::Ref<engine::AudioSource>(s), s->volume});
    }
}

// Runs once, at the first update; areas and mixes added afterwards are not noticed.
void AmbienceMix::gather() {
    areas_.clear();
    mixes_.clear();
    for (AmbienceArea* a : world().findObjectsOfType<AmbienceArea>()) areas_.emplace_back(a);
    for (AmbienceMix* m : world().findObjectsOfType<AmbienceMix>()) mixes_.emplace_back(m);
}

// Is this ambience the one to hear in `place`? Its own place; a place no ambience claims takes
// the outside one, or, in a level without one outside, every ambience it has.
bool AmbienceMix::wanted(const std::string& place) const {
    // With mixes for "" and "house", nobody claims "barn": the outside mix returns true, the house
    // mix false. With mixes for "house" and "barn" only, both return true outside.
    if (place == _place) return true;
    bool claimed = false, outsideMix = _place.empty();
    for (const auto& r : mixes_) {
        const AmbienceMix* m = r.get();
        if (!m || m == this || !m->isActiveAndEnabled()) continue;
        claimed |= m->_place == place;
        outsideMix |= m->_place.empty();
    }
    if (claimed) return false;
    return _place.empty() || !outsideMix;
}

void AmbienceMix::apply() {
    const float away = std::clamp(_away, 0.0f, 1.0f);
    // The sine keeps the summed power steady: two mixes at weight 0.5 with _away 0 each get 0.707,
    // and 0.707 squared, twice, is 1. An _away of 0.2 would give 0.2 + 0.8 x 0.707 = 0.77.
    level = away + (1 - away) * std::sin(std::clamp(weight, 0.0f, 1.0f) * std::numbers::pi_v<float> / 2);
    for (const Bed& b : beds_)
        if (engine::AudioSource* s = b.source.get()) s->volume = b.volume * level;
    for (const auto& r : calls_)
        if (AmbientCalls* c = r.get()) c->share = level;
}

void AmbienceMix::onUpdate() {
    engine::World& w = world();
    if (!started_) gather();
    engine::Vec3 ear;
    if (!engine::audio(w).listenerPosition(ear)) ear = transform().position();
    areasNow_.clear();
    for (const auto& r : areas_)
        if (const AmbienceArea* a = r.get()) areasNow_.push_back(a);
    heardPlace = ambiencePlaceAt(areasNow_, ear);
    const float target = wanted(heardPlace) ? 1.0f : 0.0f;
    if (!started_) {
        // The level begins where the player stands: no fade from elsewhere.
        started_ = true;
        weight = target;
    } else if (weight != target) {
        // With _fade 1.5 and a 0.03 s frame the step is 0.02, so a whole fade takes 50 frames; a
        // _fade of 0 or less jumps at once.
        const float step = _fade > 0 ? w.time().deltaTime / _fade : 1.0f;
        // Clamping lands exactly on the target, so the != test above can end the fade.
        weight = target > weight ? std::min(target, weight + step) : std::max(target, weight - step);
    }
    apply();
}

void describeAmbience(engine::Registry& r) {
    r.type<AmbienceArea>("AmbienceArea", [](engine::TypeBuilder<AmbienceArea>& t) {
        t.field("_place", &AmbienceArea::_place);
        // Reading the extent collects the parts if nothing has yet, which fixes them from then on.
        t.readOnly("extentMin", "Vector3", [](const AmbienceArea& a) { return engine::FieldCodec<engine::Vec3>::get(a.extent().min); });
        t.readOnly("extentMax", "Vector3", [](const AmbienceArea& a) { return engine::FieldCodec<engine::Vec3>::get(a.extent().max); });
    });
    r.type<AmbienceMix>("AmbienceMix", [](engine::TypeBuilder<AmbienceMix>& t) {
        t.field("_place", &AmbienceMix::_place)
            .field("_fade", &AmbienceMix::_fade)
            .field("_away", &AmbienceMix::_away)
            .field("level", &AmbienceMix::level)
            .field("weight", &AmbienceMix::weight)
            .field("heardPlace", &AmbienceMix::heardPlace);
    });
}

}  // namespace game
