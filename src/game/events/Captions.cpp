/*
 * Turns the audio system's list of recently started sounds into at most two lines of text.
 * onLateUpdate takes the entries with a serial above `seen_`; hear filters each by kind, origin
 * and loudness and stores it in `lines_` with an expiry time. refresh then rebuilds the text and
 * touches the label only when something differs. The code relies on serials rising through the
 * list, since it reads the newest from the back.
 */
#include "game/events/Captions.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/events/ComfortOptions.h"
#include "game/state/AllScore.h"

namespace game {

namespace {

// substr stops at the end of the string, so a name shorter than the prefix simply compares
// unequal.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Sounds of the player's own body and hands are never captioned.
bool fromPlayer(const engine::SceneObject& o) {
    // Walks up through the parents, since a source may sit on a child of the tagged object.
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (p->compareTag("Player")) return true;
    return false;
}

}  // namespace

// Prefix tests take in a whole family of clip names, while equality tests take one. A new clip
// outside these names gets no caption until it is added here.
CaptionSound Captions::soundOf(std::string_view c) {
    if (startsWith(c, "step_")) return CaptionSound::Footsteps;
    if (startsWith(c, "door_") || c == "drawer_open" || startsWith(c, "creak_")) return CaptionSound::DoorCreaks;
    if (startsWith(c, "scream_") || c == "monster_scream") return CaptionSound::Scream;
    if (startsWith(c, "growl_") || c == "creature_hiss") return CaptionSound::Growl;
    if (c == "whisper") return CaptionSound::Whisper;
    if (c == "wood_hit" || c == "metal_hit" || c == "padlock_fall") return CaptionSound::SomethingFalls;
    if (c == "trap_hum" || c == "beam_shot") return CaptionSound::Humming;
    if (c == "gun_shot") return CaptionSound::Shot;
    if (startsWith(c, "clock_tick")) return CaptionSound::Ticking;
    if (startsWith(c, "breath_")) return CaptionSound::Breathing;
    return CaptionSound::Count;
}

// Height is ignored, so a sound straight overhead counts as Near. For an ear at the origin looking
// along +z and a sound at (3, 0, 0), `along` is 0 and `side` is 1, which gives Right.
CaptionDirection Captions::directionOf(const engine::Vec3& ear, const engine::Vec3& forward, const engine::Vec3& at) {
    engine::Vec2 to{at.x - ear.x, at.z - ear.z};
    engine::Vec2 fwd{forward.x, forward.z};
    if (glm::length(to) < 1.5f) return CaptionDirection::Near;
    // Looking straight up or down leaves no horizontal direction, and normalizing a zero vector
    // would divide by zero.
    if (glm::length(fwd) < 1e-4f) return CaptionDirection::Ahead;
    to = glm::normalize(to);
    fwd = glm::normalize(fwd);
    const float along = glm::dot(to, fwd);
    // Ahead and Behind each span 45 degrees to either side. A sound 30 degrees off the view gives
    // about 0.87, above the limit of 0.71, and is Ahead.
    if (along >= std::cos(glm::radians(45.0f))) return CaptionDirection::Ahead;
    if (along <= -std::cos(glm::radians(45.0f))) return CaptionDirection::Behind;
    // Looking along +z with +x to the right (left-handed, y up): the right side is where the
    // forward direction turned clockwise seen from above points.
    const float side = fwd.y * to.x - fwd.x * to.y;
    return side > 0 ? CaptionDirection::Right : CaptionDirection::Left;
}

// Places a temporary voice `distance` along x from a listener at the origin, so the engine's own
// rolloff decides the gain. A volume of 0.5 with a gain of 0.08 gives 0.04, which hear drops as
// too faint.
float Captions::audibleShare(const engine::AudioSource& s, float distance) {
    engine::VoiceState v;
    v.spatialBlend = s.spatialBlend;
    v.minDistance = s.minDistance;
    v.maxDistance = s.maxDistance;
    v.rolloff = s.rolloffMode;
    v.position = {distance, 0, 0};
    return s.volume * engine::distanceGain(v, {0, 0, 0});
}

void Captions::onStart() {
    if (!_line) _line = getComponent<engine::Text>();
    const auto& started = engine::audio(world()).recentlyStarted();
    seen_ = started.empty() ? 0 : started.back().serial;  // what played before is not news
    refresh();
}

void Captions::hear(const engine::AudioSource& s, const std::string& clip, double now) {
    const CaptionSound sound = soundOf(clip);
    if (sound == CaptionSound::Count || s.mute || fromPlayer(s.object())) return;
    engine::World& w = world();
    const auto* listener = w.findObjectOfType<engine::AudioListener>();
    const engine::Transform* ear = listener ? &listener->transform() : nullptr;
    const engine::Vec3 at = s.transform().position();
    // Without a listener the distance becomes 0 and the direction below Near, so the sound can
    // still be captioned.
    const engine::Vec3 earAt = ear ? ear->position() : at;
    if (audibleShare(s, glm::length(at - earAt)) < 0.05f) return;
    const CaptionDirection dir = s.spatialBlend < 0.5f || !ear ? CaptionDirection::Near : directionOf(earAt, ear->forward(), at);
    // A repeated sound is erased and appended again, which renews its time and makes it the
    // newest. This keeps `lines_` ordered from oldest to newest with no duplicate pair, so one
    // match is enough and the trim below can drop the front.
    for (auto it = lines_.begin(); it != lines_.end(); ++it)
        if (it->sound == sound && it->direction == dir) {
            lines_.erase(it);
            break;
        }
    lines_.push_back({sound, dir, now + _showSeconds});
    if (lines_.size() > 2) lines_.erase(lines_.begin());
}

void Captions::onLateUpdate() {
    engine::World& w = world();
    const double now = w.time().time;
    const auto& started = engine::audio(w).recentlyStarted();
    for (const auto& st : started) {
        if (st.serial <= seen_) continue;
        // Advanced even while captions are off, so turning them on does not bring up sounds that
        // started before.
        seen_ = st.serial;
        if (!ComfortOptions::captions) continue;
        if (const engine::AudioSource* s = st.source.get()) hear(*s, st.clip, now);
    }
    if (!ComfortOptions::captions) lines_.clear();
    // A line added at 10 s with the default 3 s goes in the first frame at or after 13 s.
    std::erase_if(lines_, [&](const Line& l) { return l.until <= now; });
    refresh();
}

void Captions::refresh() {
    std::string text;
    for (const Line& l : lines_) {
        if (!text.empty()) text += '\n';
        text += captionLine(AllScore::LangSel, l.sound, l.direction);
    }
    const bool any = !text.empty();
    // The label's enabled state is part of the test, so a label switched on or off elsewhere is
    // put right even when the text is unchanged.
    if (text == shown && language_ == AllScore::LangSel && (!_line || _line->enabled() == any)) return;
    shown = text;
    language_ = AllScore::LangSel;
    if (engine::Text* t = _line.get()) {
        t->text = text;
        t->setEnabled(any);
    }
    if (engine::SceneObject* p = _panel.get()) p->setActive(any);
}

void describeCaptions(engine::Registry& r) {
    r.type<Captions>("Captions", [](engine::TypeBuilder<Captions>& t) {
        t.field("_line", &Captions::_line).field("_panel", &Captions::_panel).field("_showSeconds", &Captions::_showSeconds).field("shown", &Captions::shown);
    });
}

}  // namespace game
