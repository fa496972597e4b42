// DeathRecap: after a death, a short account of why before the player is brought back: the
// monster that saw him and from how far, and what drew it (his footsteps, his running, a thing
// that fell); or the deadly place, the fall, the trap. It rises over the fade to dark as the
// death is seen (the lines fade in over `_fadeIn` seconds, with no backdrop of their own, so the
// kill itself still shows) and stays for the level's 2 s wait, until he is back; a tap or a key
// skips it and brings him back at once. The comfort option ComfortOptions::deathRecap switches
// it off.
//
// Whatever kills the player notes its cause first (DeathRecap::note); the recap reads it when
// the player's dead flag rises.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

struct DeathCause {
    enum class Kind { Unknown, Monster, Zone, Fall, Trap };
    enum class Who { Monster, Scarecrow, Creature, Watchmaker };
    enum class Drawn { Nothing, Footsteps, Running, Noise };
    Kind kind = Kind::Unknown;
    Who who = Who::Monster;
    float seenFrom = -1;  // m when it began the chase; < 0: it never stood off to see him
    Drawn drawn = Drawn::Nothing;
    float fell = -1;      // m of the fatal drop; < 0: he fell for too long
};

class DeathRecap : public engine::Component {
public:
    // The cause of the death about to happen; ignored while the player is already dead.
    static void note(const DeathCause& c);
    static inline DeathCause last;  // the cause noted last

    engine::Ref<engine::SceneObject> _panel;  // setting: shown while the recap is
    engine::Ref<engine::Text> _title;         // setting
    engine::Ref<engine::Text> _cause;         // setting: what killed him
    engine::Ref<engine::Text> _detail;        // setting: what drew it, or a hint
    engine::Ref<engine::Text> _skip;          // setting: how to skip
    float _fadeIn = 0.5f;                      // s for the lines to come up
    float _showFor = 2;                        // s at the most (he is back by then)

    float shownFor = 0;   // s the recap has been up; for inspection
    bool showing = false;

    // Hides the recap and brings the player back now (the skip button, a key).
    void Skip();

    void onStart() override;
    void onUpdate() override;

private:
    void show();
    void hide();
    void setAlpha(float k);
    bool wasDead_ = false;
    engine::Color base_[4];  // the lines' own colours
};

void describeDeathRecap(engine::Registry& r);

}  // namespace game
