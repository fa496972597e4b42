/*
 * Plays a timeline by cutting time into steps from..to and applying each to the tracks. advance()
 * works out the step and wraps or ends it by wrapMode; evaluate() switches objects, writes tweens
 * and then fires the events inside the step. Play() resets the per-track state that evaluate() and
 * finish() rely on. Scene events can call back into the director or remove it, so after firing
 * them the code checks that it still exists and plays before touching it again.
 */
#include "engine/anim/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimService.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

// An explicit duration wins even over longer tracks, whose later events then do not fire.
// Otherwise the latest end counts, an event by its start; without tracks the length is 0.
float PlayableDirector::length() const {
    if (duration > 0) return duration;
    float end = 0;
    for (const auto& t : tracks_) end = std::max(end, t.kind == DirectorTrack::Kind::Event ? t.start : t.end);
    return end;
}

// After a pause, time and per-track state are kept; only a start from Stopped rewinds. wasActive
// is noted before evaluate() can switch the object, because After::Revert needs it.
void PlayableDirector::Play() {
    if (state == PlayState::Playing) return;
    if (state == PlayState::Paused) {
        state = PlayState::Playing;
        return;
    }
    time = 0;
    for (auto& t : tracks_) {
        t.applied = -1;
        t.lastU = -1;
        if (SceneObject* o = t.target.get()) t.wasActive = o->activeSelf();
    }
    // Set before evaluate(), so that an event at time 0 can already stop or pause the timeline;
    // the inclusive start lets that event fire.
    state = PlayState::Playing;
    evaluate(0, 0, true);
}

void PlayableDirector::Stop() {
    if (state == PlayState::Stopped) return;
    finish();
}

void PlayableDirector::Pause() {
    if (state == PlayState::Playing) state = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (state == PlayState::Paused) state = PlayState::Playing;
}

void PlayableDirector::advance(float dt) {
    if (state != PlayState::Playing || dt <= 0) return;
    const Ref<PlayableDirector> self(this);
    const float len = length();
    const float from = time;
    float to = time + dt;
    if (to < len) {
        time = to;
        evaluate(from, to, false);
        return;
    }
    switch (wrapMode) {
        // The state stays Playing: later steps run from len to len, where no event falls, and
        // `stopped` waits for Stop().
        case DirectorWrap::Hold:
            time = len;
            evaluate(from, len, false);
            return;
        case DirectorWrap::Loop:
            if (len <= 0) return;
            evaluate(from, len, false);
            if (!self || state != PlayState::Playing) return;
            // Keeps the overshoot: with a length of 4, a step from 3.9 by 0.3 ends at 0.2 of the
            // next lap. Further whole laps in one step are skipped.
            to = std::fmod(to, len);
            time = to;
            for (auto& t : tracks_) t.lastU = -1;
            evaluate(0, to, true);
            return;
        case DirectorWrap::None:
            time = len;
            evaluate(from, len, false);
            // An event of the last step may have called Stop(); finishing again would fire
            // `stopped` twice.
            if (self && state == PlayState::Playing) finish();
            return;
    }
}

void PlayableDirector::evaluate(float from, float to, bool inclusiveFrom) {
    std::vector<const SceneEvent*> due;
    for (auto& t : tracks_) {
        switch (t.kind) {
            case DirectorTrack::Kind::Activation: {
                SceneObject* o = t.target.get();
                if (!o) break;
                // Half-open: a track from 2 to 5 is on at 2 and off at 5.
                const int on = (t.start <= to && to < t.end) ? 1 : 0;
                if (on != t.applied) {
                    t.applied = on;
                    o->setActive(on == 1);
                }
                break;
            }
            case DirectorTrack::Kind::Tween: {
                // A tween leaves its property alone before the start. From 2 to 6 it stands at
                // 0.25 when `to` is 3, and past 6 it stays at 1, written once.
                if (to < t.start) break;
                const float span = t.end - t.start;
                const float u = span > 0 ? std::clamp((to - t.start) / span, 0.0f, 1.0f) : 1.0f;
                // A failed write leaves lastU as it was, so the next step tries again.
                if (u != t.lastU && t.curve.apply(u)) t.lastU = u;
                break;
            }
            case DirectorTrack::Kind::Event:
                // An event at 0.5 fires in the step from 0.4 to 0.5 and not again from 0.5 to 0.6.
                // Within one step, events fire in track order, not by time.
                if ((inclusiveFrom ? from <= t.start : from < t.start) && t.start <= to) due.push_back(&t.event);
                break;
        }
    }
    // Copies: an event may change the timeline (stop it, replay it) or remove its object.
    std::vector<SceneEvent> events;
    for (const SceneEvent* e : due) events.push_back(*e);
    for (const auto& e : events) e.invoke();
}

// State and time are reset first, so that a `stopped` action can call Play() and start from 0.
// Tweened properties stay as last written.
void PlayableDirector::finish() {
    state = PlayState::Stopped;
    time = 0;
    for (auto& t : tracks_) {
        if (t.kind != DirectorTrack::Kind::Activation) continue;
        SceneObject* o = t.target.get();
        if (!o) continue;
        switch (t.after) {
            case DirectorTrack::After::Leave: break;
            case DirectorTrack::After::Active: o->setActive(true); break;
            case DirectorTrack::After::Inactive: o->setActive(false); break;
            case DirectorTrack::After::Revert: o->setActive(t.wasActive); break;
        }
    }
    const SceneEvent end = stopped;
    end.invoke();
}

void PlayableDirector::onEnable() { animService(world()).add(*this); }

void PlayableDirector::onStart() {
    if (playOnAwake && !awakePlayed_) {
        awakePlayed_ = true;
        Play();
    }
}

void PlayableDirector::onDisable() {
    if (auto* s = world().service<AnimService>()) s->remove(*this);
}

// ---- data ----

std::string PlayableDirector::setTracksFromData(const Value& v, DecodeContext& ctx) {
    tracks_.clear();
    if (v.isNull()) return {};
    if (!v.isArray()) return detail::expected("a list of tracks", v);
    tracks_.resize(v.array().size());  // sized once: the references below point into it
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const std::string at = "track " + std::to_string(i) + ": ";
        DataMap m(v.array()[i], at);
        DirectorTrack& t = tracks_[i];
        std::string kind;
        if (auto e = m.text("kind", kind); !e.empty()) return e;
        if (auto e = m.number("start", t.start); !e.empty()) return e;
        // Without "end" a track has no length: a tween jumps to its final value at the start, and
        // an activation is on at no time.
        t.end = t.start;
        if (auto e = m.number("end", t.end); !e.empty()) return e;
        if (t.start < 0 || t.end < t.start) return at + "expected 0 <= start <= end";
        if (kind == "activation") {
            if (auto e = m.check({"kind", "start", "end", "target", "after"}); !e.empty()) return e;
            t.kind = DirectorTrack::Kind::Activation;
            std::string after = "leave";
            if (auto e = m.text("after", after); !e.empty()) return e;
            if (after == "leave") t.after = DirectorTrack::After::Leave;
            else if (after == "active") t.after = DirectorTrack::After::Active;
            else if (after == "inactive") t.after = DirectorTrack::After::Inactive;
            else if (after == "revert") t.after = DirectorTrack::After::Revert;
            else return at + "unknown after '" + after + "' (leave, active, inactive, revert)" + detail::editSuggestion(after, {"leave", "active", "inactive", "revert"});
            const Value* target = m.get("target");
            if (!target) return at + "an activation track needs \"target\"";
            if (target->isString()) {
                const std::string childPath = target->string();
                Ref<SceneObject> owner(&object());
                // Deferred, as the child may not exist yet. The reference to t requires that
                // tracks_ is not resized or cleared before this runs. An empty path means the
                // director's own object.
                if (auto e = ctx.later([&t, owner, childPath, at]() -> std::string {
                        SceneObject* o = owner.get();
                        SceneObject* hit = o ? (childPath.empty() ? o : o->findChild(childPath)) : nullptr;
                        if (!hit) return at + "object '" + (o ? o->name() : std::string("?")) + "' has no child '" + childPath + "'";
                        t.target = Ref<SceneObject>(hit);
                        return {};
                    });
                    !e.empty())
                    return e;
            } else if (auto e = FieldCodec<Ref<SceneObject>>::set(t.target, *target, ctx); !e.empty()) {
                return at + "target: " + e;
            }
        } else if (kind == "tween") {
            if (auto e = m.check({"kind", "start", "end", "target", "property", "from", "to", "easing"}); !e.empty()) return e;
            t.kind = DirectorTrack::Kind::Tween;
            if (auto e = readTweenCurve(m, object(), ctx, t.curve); !e.empty()) return e;
        } else if (kind == "event") {
            if (auto e = m.check({"kind", "start", "event"}); !e.empty()) return e;
            t.kind = DirectorTrack::Kind::Event;
            const Value* ev = m.get("event");
            if (!ev) return at + "an event track needs \"event\": a list of actions";
            if (auto e = FieldCodec<SceneEvent>::set(t.event, *ev, ctx); !e.empty()) return at + e;
        } else {
            return at + "\"kind\" must be activation, tween or event" + detail::editSuggestion(kind, {"activation", "tween", "event"});
        }
    }
    return {};
}

// Gives a summary, not the form setTracksFromData() reads: the curve is nested under "curve", and
// `after` and the event's actions are left out.
Value PlayableDirector::describeTracks() const {
    Value::Array a;
    for (const auto& t : tracks_) {
        Value::Map m;
        // Indexed by Kind, so the order must follow the enum.
        const char* kinds[] = {"activation", "tween", "event"};
        m.emplace_back("kind", kinds[int(t.kind)]);
        m.emplace_back("start", t.start);
        m.emplace_back("end", t.end);
        if (SceneObject* o = t.target.get()) m.emplace_back("target", o->path());
        if (t.kind == DirectorTrack::Kind::Tween) m.emplace_back("curve", describeCurve(t.curve));
        a.push_back(std::move(m));
    }
    return a;
}

}  // namespace engine
