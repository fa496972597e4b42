// Captions: with the captions option on, a short line at the bottom of the screen names each
// sound the player hears that does not come from himself, and where it comes from relative to
// where he looks ("A door creaks to the left"). The two newest lines show, each for
// `_showSeconds`; the same sound from the same side renews its line instead of adding one. A
// sound counts as heard when its source's rolloff leaves at least a twentieth of its volume at
// the listener. The words come from the captions' own table in the current language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/CaptionTexts.h"

namespace engine {
class AudioSource;
class Registry;
}

namespace game {

class Captions : public engine::Component {
public:
    engine::Ref<engine::Text> _line;            // setting: the label (its own object's by default)
    engine::Ref<engine::SceneObject> _panel;    // setting, optional: shown behind the lines
    float _showSeconds = 3;                     // game seconds a line stays
    std::string shown;                          // the lines now shown (for inspection)

    // The kind of sound a clip is, or CaptionSound::Count for one without a caption.
    static CaptionSound soundOf(std::string_view clip);
    // Where `at` lies for an ear at `ear` looking along `forward` (horizontal plane).
    static CaptionDirection directionOf(const engine::Vec3& ear, const engine::Vec3& forward, const engine::Vec3& at);
    // The share of a source's volume that reaches a listener `distance` metres away.
    static float audibleShare(const engine::AudioSource& s, float distance);

    void onStart() override;
    void onLateUpdate() override;

private:
    struct Line {
        CaptionSound sound;
        CaptionDirection direction;
        double until;
    };
    void hear(const engine::AudioSource& s, const std::string& clip, double now);
    void refresh();
    std::vector<Line> lines_;
    uint64_t seen_ = 0;
    int language_ = -1;
};

void describeCaptions(engine::Registry& r);

}  // namespace game
