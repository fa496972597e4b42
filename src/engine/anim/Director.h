// The timeline player of cut-scenes: tracks laid out on a time line that switch objects on and
// off, move properties and fire scene events at set times, and an end event (`stopped`) that
// fires when the timeline reaches its end or is stopped.
//
// In scene data:
//   {"type": "PlayableDirector", "playOnAwake": false, "duration": 12, "wrapMode": "None",
//    "stopped": [SCENE EVENT ACTIONS],
//    "tracks": [
//      {"kind": "activation", "target": "CutCam", "start": 0, "end": 12, "after": "inactive"},
//      {"kind": "tween", "start": 2, "end": 6, TWEEN CURVE KEYS (Tween.h)},
//      {"kind": "event", "start": 11.5, "event": [SCENE EVENT ACTIONS]}]}
// Activation tracks hold their object active from start to end and inactive outside; "after"
// says what it is once the timeline has ended: "leave" (as it stands, the default), "active",
// "inactive" or "revert" (as before Play). Paths of "target" start at the director's own object
// (a child path) unless written {"ref": PATH}. A duration of 0 means: the end of the last track.
// Time is game time (the pause stops the timeline) unless `unscaledTime` is set.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"

namespace engine {

enum class DirectorWrap { None, Loop, Hold };
enum class PlayState { Stopped, Playing, Paused };

struct DirectorTrack {
    enum class Kind { Activation, Tween, Event } kind = Kind::Event;
    enum class After { Leave, Active, Inactive, Revert } after = After::Leave;
    float start = 0;
    float end = 0;
    Ref<SceneObject> target;  // activation
    TweenCurve curve;         // tween
    SceneEvent event;         // event

    // ---- state ----
    int applied = -1;          // activation: -1 not yet, 0 inactive, 1 active
    bool wasActive = false;    // activation: the object's state before Play (for "revert")
    float lastU = -1;          // tween: the position last written
};

class PlayableDirector : public Component {
public:
    bool playOnAwake = false;
    float duration = 0;                      // seconds; 0: the end of the last track
    DirectorWrap wrapMode = DirectorWrap::None;  // at the end: stop, start over, or hold the last frame
    bool unscaledTime = false;
    SceneEvent stopped;                      // the end signal (also fired by Stop)
    float time = 0;                          // seconds into the timeline
    PlayState state = PlayState::Stopped;

    void Play();
    void Stop();
    void Pause();
    void Resume();
    bool isPlaying() const { return state == PlayState::Playing; }
    float length() const;

    std::vector<DirectorTrack>& tracks() { return tracks_; }
    // Advances a playing timeline; the animation service calls it.
    void advance(float dt);

    std::string setTracksFromData(const Value& v, DecodeContext& ctx);
    Value describeTracks() const;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    void evaluate(float from, float to, bool inclusiveFrom);
    void finish();
    std::vector<DirectorTrack> tracks_;
    bool awakePlayed_ = false;
};

}  // namespace engine
