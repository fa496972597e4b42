// The animation controller: named bool, float, int and trigger parameters, and tweens that the
// parameters drive. A door's bool "OpenClose" turns its hinge, the fade's bool "ONOFF" fades
// the fade image's alpha, a float "Forward" sets the speed of a walk cycle, a trigger
// "VentilMove" turns a valve once.
//
// In scene data:
//   {"type": "Animator",
//    "parameters": {"OpenClose": "bool", "Forward": "float", "Level": "int", "VentilMove": "trigger",
//                   "ONOFF": {"type": "bool", "default": true}},
//    "tweens": [TWEEN, ...]}
// TWEEN: the keys of a curve (Tween.h: target, property, from, to, easing) and
//   "parameter": NAME                 which parameter drives it (required)
//   "duration": 1.0                   seconds for the whole way (0: at once)
//   "drive": "toggle" | "speed" | "value"
//       toggle (the default): a bool moves the tween to its end while true and back while false;
//           a trigger plays it once from the start (and consumes the trigger); an int or float
//           counts as true while the condition holds ("equals"/"above"/"below": NUMBER,
//           default: not 0)
//       speed: the float or int is the playback speed (1: one duration per run; 0 holds)
//       value: the float or int, mapped from "range": [a, b] onto 0..1, is where the tween goes;
//           it gets there over at most "duration"
//   "wrap": "once" | "loop" | "pingPong"   what a running tween does at its end: stop, start
//           over, or turn back (a bool that turns false takes it back to the start)
//   "events": [{"time": 0.5, "op": "GameOver", "arg": VALUE}, ...]   when the tween's forward
//           run passes `time` seconds, the operation is called on every component of the
//           animator's object that has it; or {"time": t, "event": [SCENE EVENT ACTIONS]}
//
// The animator writes a property when its tween moves (and once when first updated), not in
// every frame: a property at rest belongs to whoever sets it. Animators advance in the frame's
// animation phase (after the timed routines) by game time times `speed`, so the pause
// (time scale 0) stops them, unless `unscaledTime` is set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimParamType { Bool, Float, Int, Trigger };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    bool b = false;  // bool and trigger
    float f = 0;
    int i = 0;
};

enum class TweenDrive { Toggle, Speed, Value };
enum class TweenWrap { Once, Loop, PingPong };

struct AnimEvent {
    float time = 0;    // seconds into the tween's forward run
    std::string op;    // an operation of the components of the animator's object, or
    Value arg;
    SceneEvent event;  // a scene event
};

struct Tween {
    std::string parameter;
    TweenDrive drive = TweenDrive::Toggle;
    TweenWrap wrap = TweenWrap::Once;
    enum class Condition { NotZero, Equals, Above, Below } condition = Condition::NotZero;
    float threshold = 0;
    Vec2 range{0, 1};      // drive "value": parameter values at the start and at the end
    float duration = 1;    // seconds
    TweenCurve curve;
    std::vector<AnimEvent> events;

    // ---- state ----
    float u = 0;           // where the tween stands, 0 (start) .. 1 (end)
    float direction = 1;   // ping-pong: +1 towards the end, -1 back
    bool running = false;  // a trigger's run is under way
    bool written = false;  // the property has been written at least once
};

class Animator : public Component {
public:
    float speed = 1;            // multiplies the time the tweens advance by
    bool unscaledTime = false;  // advance by real time (runs on during the pause)

    // ---- parameters ----
    void SetBool(const std::string& name, bool v);
    void SetFloat(const std::string& name, float v);
    void SetInteger(const std::string& name, int v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    // For scene events, which pass one argument: "OpenClose=true", "Forward=0.5", "Level=2".
    void Set(const std::string& assignment);
    void ToggleBool(const std::string& name);

    bool hasParameter(std::string_view name) const { return find(name) != nullptr; }
    const std::vector<AnimParam>& parameters() const { return params_; }
    // Declares a parameter (code-made animators); a second declaration keeps the first.
    void addParameter(std::string name, AnimParamType type);
    // Adds a tween whose curve is bound already; returns it (stable until the next add).
    Tween& addTween(Tween t);
    const std::vector<std::unique_ptr<Tween>>& tweens() const { return tweens_; }

    // Advances every tween by `dt` seconds (before `speed`); the animation service calls it.
    void advance(float dt);

    // ---- data (see the header comment) ----
    std::string setParametersFromData(const Value& v, DecodeContext& ctx);
    std::string setTweensFromData(const Value& v, DecodeContext& ctx);
    Value describeParameters() const;
    Value describeTweens() const;

    void onEnable() override;
    void onDisable() override;

private:
    AnimParam* find(std::string_view name);
    const AnimParam* find(std::string_view name) const;
    AnimParam* findTyped(std::string_view name, AnimParamType type, const char* op);
    bool isOn(const Tween& t, const AnimParam& p) const;
    void fireEvents(const Tween& t, float fromU, float toU, std::vector<const AnimEvent*>& due) const;

    std::vector<AnimParam> params_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::string> warned_;  // unknown parameter names already reported
};

}  // namespace engine
