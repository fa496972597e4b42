// Inside and outside: a level may carry several ambiences, one for each kind of place (the
// yard's night, the house, the barn, the cellar), and the one of the place where the listener
// stands is heard while the others fade away.
//
// AmbienceArea marks a building (or a cellar) on the object that holds its parts: the listener
// is inside while a fixed solid part of an area (a ceiling, a roof, an upper floor, a door's
// lintel) is over his head, and then in the smallest area whose parts' extent holds him (a
// cellar marked within a house is the cellar), else in the area whose part is the lowest over
// him. Under no area's part is outside ("").
//
// AmbienceMix sits on an ambience's root and says which place it belongs to (`_place`, "" for
// outside). Every frame it turns towards full level when the listener is in its place (or, for
// the outside ambience, in a place that has no ambience of its own) and towards `_away` when
// not, over `_fade` seconds of game time, as equal-power curves, so that two ambiences
// crossfading keep the loudness of one. Its beds (looping flat sources among its children) play
// at their own volume times its level, its calls (AmbientCalls) likewise.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {
class AudioSource;
class Registry;
class World;
}  // namespace engine

namespace game {

class AmbientCalls;

class AmbienceArea : public engine::Component {
public:
    std::string _place = "house";  // setting: the ambience heard in it

    // The height of the lowest solid part of the area over `p`; false when none is.
    bool coverAbove(const engine::Vec3& p, float& height) const;
    // The parts' extent (for designers: print it from a scenario).
    engine::Bounds extent() const;

private:
    // The parts are taken once, when first asked for: a building does not move.
    void collect() const;
    mutable bool collected_ = false;
    mutable std::vector<engine::Bounds> parts_;
    mutable engine::Bounds extent_;
};

// The place the listener stands in at `p` (see above), or "" (outside).
std::string ambiencePlaceAt(const std::vector<const AmbienceArea*>& areas, const engine::Vec3& p);

class AmbienceMix : public engine::Component {
public:
    std::string _place;   // setting: "" outside, else the areas' place it belongs to
    float _fade = 1.5f;   // setting: seconds from silence to full level
    float _away = 0;      // setting: share of its level heard when the listener is elsewhere

    float level = 1;      // its level now (0.._away..1), after the curve
    float weight = 1;     // how far the fade stands (0 away, 1 in its place)
    std::string heardPlace;  // where the listener stood at the last frame

    void onStart() override;
    void onUpdate() override;

private:
    struct Bed {
        engine::Ref<engine::AudioSource> source;
        float volume = 0;
    };
    void gather();
    bool wanted(const std::string& place) const;
    void apply();

    std::vector<Bed> beds_;
    std::vector<engine::Ref<AmbientCalls>> calls_;
    std::vector<engine::Ref<AmbienceArea>> areas_;
    std::vector<engine::Ref<AmbienceMix>> mixes_;
    std::vector<const AmbienceArea*> areasNow_;
    bool started_ = false;
};

void describeAmbience(engine::Registry& r);

}  // namespace game
