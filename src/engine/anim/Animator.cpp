/*
 * Moves each tween's position u, the fraction of its run from 0 to 1, as its parameter directs,
 * and writes the result through the tween's curve. The setters only change parameter values;
 * tweens move when the animation service calls advance. That call moves and applies the tweens,
 * clears the triggers they used, copies out the events that were passed, and runs those last. The
 * data functions rebuild parameters and tweens from a decoded Value and return an empty string on
 * success, else the error text. Checks that need the finished object are put off through
 * ctx.later.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimService.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

namespace {

const char* typeName(AnimParamType t) {
    switch (t) {
        case AnimParamType::Bool: return "bool";
        case AnimParamType::Float: return "float";
        case AnimParamType::Int: return "int";
        case AnimParamType::Trigger: return "trigger";
    }
    return "?";
}

// An unknown name leaves `out` untouched. In each return the comma operator assigns first and then
// yields true.
bool paramTypeFromName(std::string_view n, AnimParamType& out) {
    if (n == "bool") return out = AnimParamType::Bool, true;
    if (n == "float") return out = AnimParamType::Float, true;
    if (n == "int") return out = AnimParamType::Int, true;
    if (n == "trigger") return out = AnimParamType::Trigger, true;
    return false;
}

// Lets any parameter drive a tween as a number: a Bool or Trigger counts as 1 when set and 0 when
// not.
float numeric(const AnimParam& p) {
    switch (p.type) {
        case AnimParamType::Float: return p.f;
        case AnimParamType::Int: return float(p.i);
        default: return p.b ? 1.0f : 0.0f;
    }
}

// A step long enough to cross any tween at once (duration 0).
constexpr float kInstant = 1e9f;

std::string trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

// ---- parameters ----

AnimParam* Animator::find(std::string_view name) {
    // The pointer leads into params_, so it must not be kept across addParameter or a reload of
    // the parameters, which may move or destroy the entries.
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimParam* Animator::find(std::string_view name) const {
    for (const auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// Finds a parameter for a setter and checks its type. Bool and Trigger stand in for each other,
// since both live in `b`; Float and Int do not mix. A miss returns null, which makes the calling
// setter do nothing.
AnimParam* Animator::findTyped(std::string_view name, AnimParamType type, const char* op) {
    AnimParam* p = find(name);
    const bool boolish = type == AnimParamType::Bool || type == AnimParamType::Trigger;
    const bool ok = p && (p->type == type || (boolish && (p->type == AnimParamType::Bool || p->type == AnimParamType::Trigger)));
    if (ok) return p;
    // One warning for each pair of name and operation on this animator, so a script that calls
    // SetBool with a wrong name every frame does not flood the log.
    const std::string key = std::string(name) + "/" + op;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        if (!p) logWarning("Animator on '", object().path(), "': ", op, ": no parameter '", name, "'");
        else logWarning("Animator on '", object().path(), "': ", op, ": parameter '", name, "' is a ", typeName(p->type));
    }
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool v) {
    if (AnimParam* p = findTyped(name, AnimParamType::Bool, "SetBool")) p->b = v;
}
void Animator::SetFloat(const std::string& name, float v) {
    if (AnimParam* p = findTyped(name, AnimParamType::Float, "SetFloat")) p->f = v;
}
void Animator::SetInteger(const std::string& name, int v) {
    if (AnimParam* p = findTyped(name, AnimParamType::Int, "SetInteger")) p->i = v;
}
void Animator::SetTrigger(const std::string& name) {
    if (AnimParam* p = findTyped(name, AnimParamType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (AnimParam* p = findTyped(name, AnimParamType::Trigger, "ResetTrigger")) p->b = false;
}
// The getters give false or 0 for a missing parameter or one of another type, without a warning.
// Nothing is converted: GetFloat on an Int parameter returns 0.
bool Animator::GetBool(const std::string& name) const {
    const AnimParam* p = find(name);
    return p && (p->type == AnimParamType::Bool || p->type == AnimParamType::Trigger) && p->b;
}
float Animator::GetFloat(const std::string& name) const {
    const AnimParam* p = find(name);
    return p && p->type == AnimParamType::Float ? p->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
    const AnimParam* p = find(name);
    return p && p->type == AnimParamType::Int ? p->i : 0;
}

void Animator::ToggleBool(const std::string& name) {
    if (AnimParam* p = findTyped(name, AnimParamType::Bool, "ToggleBool")) p->b = !p->b;
}

// Assigns from text, with the parameter's declared type deciding how the value is read:
// "open=true", "count = 3", or just "open" to set a Bool or Trigger. The text is split at the
// first '=' and both sides are trimmed. Text that does not fit leaves the parameter as it was and
// logs a warning.
void Animator::Set(const std::string& assignment) {
    const size_t eq = assignment.find('=');
    const std::string name = trim(std::string_view(assignment).substr(0, eq));
    AnimParam* p = find(name);
    if (!p) {
        findTyped(name, AnimParamType::Bool, "Set");  // reports it
        return;
    }
    if (eq == std::string::npos) {
        if (p->type == AnimParamType::Bool || p->type == AnimParamType::Trigger) p->b = true;
        else logWarning("Animator on '", object().path(), "': Set '", assignment, "': a ", typeName(p->type), " needs a value");
        return;
    }
    const Value v = parseValueText(trim(std::string_view(assignment).substr(eq + 1)));
    switch (p->type) {
        case AnimParamType::Bool:
        case AnimParamType::Trigger:
            if (v.isBool()) p->b = std::get<bool>(v.v);
            else if (v.isNumber()) p->b = v.number() != 0;
            else logWarning("Animator on '", object().path(), "': Set '", assignment, "': expected true or false");
            return;
        case AnimParamType::Float:
            if (v.isNumber()) p->f = float(v.number());
            else logWarning("Animator on '", object().path(), "': Set '", assignment, "': expected a number");
            return;
        case AnimParamType::Int:
            // Rounds to the nearest integer, so "count=2.6" stores 3.
            if (v.isNumber()) p->i = int(std::lround(v.number()));
            else logWarning("Animator on '", object().path(), "': Set '", assignment, "': expected a number");
            return;
    }
}

void Animator::addParameter(std::string name, AnimParamType type) {
    // A name that already exists keeps its type and value, even when the new type differs.
    if (find(name)) return;
    AnimParam p;
    p.name = std::move(name);
    p.type = type;
    params_.push_back(std::move(p));
}

Tween& Animator::addTween(Tween t) {
    // Each tween has its own allocation, so the returned reference stays valid while the list
    // grows.
    tweens_.push_back(std::make_unique<Tween>(std::move(t)));
    return *tweens_.back();
}

// ---- running ----

bool Animator::isOn(const Tween& t, const AnimParam& p) const {
    // A Bool or Trigger is on by its own value; the tween's condition is only looked at for
    // numbers.
    if (p.type == AnimParamType::Bool || p.type == AnimParamType::Trigger) return p.b;
    const float v = numeric(p);
    switch (t.condition) {
        case Tween::Condition::NotZero: return v != 0;
        // The small tolerance lets a float that came out of arithmetic still match: 0.30001 equals
        // a threshold of 0.3.
        case Tween::Condition::Equals: return std::abs(v - t.threshold) < 1e-4f;
        case Tween::Condition::Above: return v > t.threshold;
        case Tween::Condition::Below: return v < t.threshold;
    }
    return false;
}

void Animator::fireEvents(const Tween& t, float fromU, float toU, std::vector<const AnimEvent*>& due) const {
    // Events fire on the forward run: (fromU, toU], and at the very start when a run begins at 0.
    for (const AnimEvent& e : t.events) {
        // Event times are seconds, turned here into fractions of the run: 0.5 s in a 2 s tween is
        // 0.25. With no duration, an event at 0 belongs to the start and a later one to the end.
        const float eu = t.duration > 0 ? e.time / t.duration : (e.time > 0 ? 1.0f : 0.0f);
        // The start is left out because the leg before ended there and has already fired that
        // event. A negative fromU marks a run that begins now, so an event at 0 counts too.
        const bool afterStart = fromU < 0 ? eu >= 0 : eu > fromU;
        if (afterStart && eu <= toU) due.push_back(&e);
    }
}

namespace {

// Moves a ping-pong tween by `amount` (in fractions of the run), listing its forward legs.
void pingPong(Tween& t, float amount, std::vector<std::pair<float, float>>& forward) {
    // A whole cycle there and back ends at the same place and in the same direction, so only the
    // remainder below 2 has to be walked.
    amount = std::fmod(amount, 2.0f);
    // An amount below 2 takes at most three legs, for example the rest of the way up, all the way
    // down, and part of the way up again; the guard bounds the loop beyond that.
    for (int guard = 0; amount > 0 && guard < 4; ++guard) {
        if (t.direction > 0) {
            const float room = 1 - t.u;
            const float start = t.u <= 0 ? -1.0f : t.u;  // -1: the run starts here, at 0
            if (amount < room) {
                forward.emplace_back(start, t.u + amount);
                t.u += amount;
                amount = 0;
            } else {
                forward.emplace_back(start, 1.0f);
                t.u = 1;
                // What is left after the turn is spent on the way back: from 0.8 with 0.5 to go,
                // 0.2 reaches the end and the other 0.3 brings u down to 0.7.
                amount -= room;
                t.direction = -1;
            }
        } else {
            if (amount < t.u) {
                t.u -= amount;
                amount = 0;
            } else {
                amount -= t.u;
                t.u = 0;
                t.direction = 1;
            }
        }
    }
}

}  // namespace

// Moves every tween by one frame. No event runs while the tweens are being moved: passed events
// are only gathered in `due`, because an event may alter the very lists this loop walks.
void Animator::advance(float dtIn) {
    const float dt = dtIn * speed;
    std::vector<const AnimEvent*> due;
    std::vector<AnimParam*> consumed;
    for (auto& tp : tweens_) {
        Tween& t = *tp;
        AnimParam* p = find(t.parameter);
        if (!p) continue;
        // Kept to tell at the end whether the tween moved and its curve has to be written again.
        const float before = t.u;
        // The step is a fraction of the run: 0.1 s at speed 1 in a 2 s tween is 0.05. Without a
        // duration, any time that passes is enough to cross the whole run, while a frame with no
        // time moves nothing.
        const float step = t.duration > 0 ? dt / t.duration : (dt > 0 ? kInstant : 0.0f);
        std::vector<std::pair<float, float>> forward;  // forward legs, for events

        auto runForward = [&](float amount) {
            const float b = std::min(1.0f, t.u + amount);
            // A tween already at its end adds no leg, so holding there does not fire its last
            // events again.
            if (b > t.u) forward.emplace_back(t.u <= 0 ? -1.0f : t.u, b);
            t.u = b;
        };
        auto loop = [&](float amount) {
            if (amount <= 0) return;
            float u = t.u + amount;
            if (u < 1) {
                forward.emplace_back(t.u <= 0 ? -1.0f : t.u, u);
                t.u = u;
                return;
            }
            // Passing the end makes two legs, one up to 1 and one from the start. From 0.9 with
            // 0.3 to go, the legs are 0.9 to 1 and 0 to 0.2, and u ends at 0.2.
            forward.emplace_back(t.u <= 0 ? -1.0f : t.u, 1.0f);
            u = std::fmod(u, 1.0f);
            forward.emplace_back(-1.0f, u);
            t.u = u;
        };

        switch (t.drive) {
            case TweenDrive::Toggle:
                if (p->type == AnimParamType::Trigger) {
                    // A trigger plays the tween once from the start: to the end, or (ping-pong)
                    // to the end and back.
                    bool fresh = false;
                    if (p->b) {
                        // Only noted here and cleared after the loop, so that other tweens on the
                        // same trigger start from it as well. Setting the trigger during a run
                        // restarts the tween from 0.
                        consumed.push_back(p);
                        t.u = 0;
                        t.direction = 1;
                        t.running = fresh = true;
                    }
                    if (!t.running) break;
                    float amount = step;
                    if (t.direction > 0) {
                        // The flag decides this rather than u being 0: if the first frame has no
                        // time in it, u is still 0 on the next one, and an event at 0 would fire
                        // twice.
                        const float start = fresh ? -1.0f : t.u;
                        const float room = 1 - t.u;
                        if (amount < room) {
                            forward.emplace_back(start, t.u + amount);
                            t.u += amount;
                            amount = 0;
                        } else {
                            forward.emplace_back(start, 1.0f);
                            t.u = 1;
                            // Time left over at the end carries into the way back within the same
                            // frame.
                            amount -= room;
                            if (t.wrap == TweenWrap::PingPong) t.direction = -1;
                            else t.running = false;
                        }
                    }
                    // The way back adds no forward leg, so it fires no events. Reaching 0 ends the
                    // run until the trigger is set again.
                    if (t.running && t.direction < 0 && amount > 0) {
                        t.u -= amount;
                        if (t.u <= 0) t.u = 0, t.direction = 1, t.running = false;
                    }
                } else if (isOn(t, *p)) {
                    if (t.wrap == TweenWrap::Once) runForward(step);
                    else if (t.wrap == TweenWrap::Loop) loop(step);
                    else pingPong(t, step, forward);
                } else {
                    // While the parameter is off, the tween runs back to 0 at the same rate and
                    // without events. The direction is reset so that a ping-pong tween sets out
                    // forwards when it is switched on again.
                    t.u = std::max(0.0f, t.u - step);
                    t.direction = 1;
                }
                break;
            case TweenDrive::Speed: {
                // The parameter scales the rate: a value of 2 runs the tween twice as fast, 0
                // holds it still, and a negative value runs it backwards, except for ping-pong.
                const float amount = step * numeric(*p);
                if (t.wrap == TweenWrap::Once) {
                    if (amount >= 0) runForward(amount);
                    else t.u = std::max(0.0f, t.u + amount);
                } else if (t.wrap == TweenWrap::Loop) {
                    // Backwards past 0 wraps round to the end through floor: from 0.1 with -0.3,
                    // the sum is -0.2 and u becomes 0.8.
                    if (amount >= 0) loop(amount);
                    else t.u = t.u + amount - std::floor(t.u + amount);
                } else {
                    // A ping-pong tween keeps its own direction, so only the size of the amount
                    // matters.
                    pingPong(t, std::abs(amount), forward);
                }
                break;
            }
            case TweenDrive::Value: {
                const float span = t.range.y - t.range.x;
                // Maps the parameter into the run: with a range of 0 to 10, a value of 5 aims at
                // 0.5. A range given downwards works too, as both differences change sign, and
                // values outside are clamped. An empty range aims at 0 instead of dividing by
                // zero.
                const float target = span != 0 ? std::clamp((numeric(*p) - t.range.x) / span, 0.0f, 1.0f) : 0.0f;
                const float prev = t.u;
                // u approaches the target at the tween's rate instead of jumping, so a full sweep
                // takes `duration` seconds at speed 1.
                t.u = moveTowards(t.u, target, std::abs(step));
                if (t.u > prev) forward.emplace_back(prev <= 0 ? -1.0f : prev, t.u);
                break;
            }
        }
        for (const auto& [a, b] : forward) fireEvents(t, a, b, due);
        // A tween at rest is not written again, so it does not overwrite what other code sets on
        // the same target. The first write happens even without movement, and is tried again each
        // frame until apply reports success.
        if (!t.written || t.u != before) {
            if (t.curve.apply(t.u)) t.written = true;
        }
    }
    // Cleared before the events run, so a trigger set by one of them is kept for the next frame.
    for (AnimParam* p : consumed) p->b = false;

    // Events run last: they may change this animator, its object or anything else.
    if (due.empty()) return;
    // `due` points into the tweens, which an event may replace, so the operations and events are
    // copied before the first one is called.
    std::vector<std::pair<std::string, Value>> calls;
    std::vector<SceneEvent> events;
    for (const AnimEvent* e : due) {
        if (!e->op.empty()) calls.emplace_back(e->op, e->arg);
        if (!e->event.empty()) events.push_back(e->event);
    }
    // An operation may destroy this object. The handle is looked up again before each call, and
    // once it is gone the remaining operations and events are dropped.
    const Ref<SceneObject> self(&object());
    for (const auto& [op, arg] : calls) {
        SceneObject* o = self.get();
        if (!o) return;
        std::vector<Handle> comps;
        // Handles rather than pointers, because an operation may add or remove components while
        // the list is being walked.
        for (const auto& c : o->components()) comps.push_back(c->handle());
        for (Handle h : comps) {
            auto* c = dynamic_cast<Component*>(detail::HandleTable::get(h));
            if (!c || !c->isActiveAndEnabled()) continue;
            // Every active component that has the operation receives the call, not just the first
            // one found.
            if (const OpInfo* info = c->type().op(op)) {
                if (arg.isNull()) info->call(c, {});
                else info->call(c, std::span<const Value>(&arg, 1));
            }
        }
    }
    for (const auto& e : events) e.invoke();
}

void Animator::onEnable() { animService(world()).add(*this); }

void Animator::onDisable() {
    // Looks the service up without creating it, so that leaving never adds a service to a world
    // that has none.
    if (auto* s = world().service<AnimService>()) s->remove(*this);
}

// ---- data ----

std::string Animator::setParametersFromData(const Value& v, DecodeContext&) {
    // The old parameters go first, so null data leaves none, and after an error the entries read
    // before it remain.
    params_.clear();
    if (v.isNull()) return {};
    if (!v.isMap()) return detail::expected("a map of parameter names to \"bool\", \"float\", \"int\" or \"trigger\"", v);
    // An entry is either a bare type name, as in "open": "bool", or a map such as {"type":
    // "float", "default": 1.5}.
    for (const auto& [name, declared] : v.map()) {
        const std::string at = "parameter '" + name + "': ";
        std::string typeText;
        const Value* def = nullptr;
        if (declared.isString()) {
            typeText = declared.string();
        } else if (declared.isMap()) {
            DataMap m(declared, at);
            if (auto e = m.check({"type", "default"}); !e.empty()) return e;
            if (auto e = m.text("type", typeText); !e.empty()) return e;
            def = m.get("default");
        } else {
            return at + detail::expected("\"bool\", \"float\", \"int\", \"trigger\" or {\"type\", \"default\"}", declared);
        }
        AnimParamType type;
        if (!paramTypeFromName(typeText, type))
            return at + "unknown type '" + typeText + "' (bool, float, int, trigger)" +
                   detail::editSuggestion(typeText, {"bool", "float", "int", "trigger"});
        if (find(name)) return at + "declared twice";
        AnimParam p;
        p.name = name;
        p.type = type;
        if (def) {
            // The default has to fit the declared type: an Int refuses 2.5 rather than rounding
            // it, unlike Set.
            if ((type == AnimParamType::Bool || type == AnimParamType::Trigger) && def->isBool()) p.b = std::get<bool>(def->v);
            else if (type == AnimParamType::Float && def->isNumber()) p.f = float(def->number());
            else if (type == AnimParamType::Int && def->isInt()) p.i = int(def->number());
            else return at + "default: " + detail::expected(type == AnimParamType::Float ? "a number" : type == AnimParamType::Int ? "an integer" : "true or false", *def);
        }
        params_.push_back(std::move(p));
    }
    return {};
}

std::string Animator::setTweensFromData(const Value& v, DecodeContext& ctx) {
    tweens_.clear();
    if (v.isNull()) return {};
    if (!v.isArray()) return detail::expected("a list of tweens", v);
    for (size_t i = 0; i < v.array().size(); ++i) {
        const std::string at = "tween " + std::to_string(i) + ": ";
        DataMap m(v.array()[i], at);
        if (auto e = m.check({"parameter", "duration", "drive", "wrap", "equals", "above", "below", "range", "target",
                              "property", "from", "to", "easing", "events"});
            !e.empty())
            return e;
        auto t = std::make_unique<Tween>();
        if (auto e = m.text("parameter", t->parameter); !e.empty()) return e;
        if (t->parameter.empty()) return at + "a tween needs \"parameter\": the name of the parameter that drives it";
        if (auto e = m.number("duration", t->duration); !e.empty()) return e;
        if (t->duration < 0) return at + "duration: expected 0 or more seconds";
        std::string drive = "toggle", wrap = "once";
        if (auto e = m.text("drive", drive); !e.empty()) return e;
        if (drive == "toggle") t->drive = TweenDrive::Toggle;
        else if (drive == "speed") t->drive = TweenDrive::Speed;
        else if (drive == "value") t->drive = TweenDrive::Value;
        else return at + "unknown drive '" + drive + "' (toggle, speed, value)" + detail::editSuggestion(drive, {"toggle", "speed", "value"});
        if (auto e = m.text("wrap", wrap); !e.empty()) return e;
        if (wrap == "once") t->wrap = TweenWrap::Once;
        else if (wrap == "loop") t->wrap = TweenWrap::Loop;
        else if (wrap == "pingPong") t->wrap = TweenWrap::PingPong;
        else return at + "unknown wrap '" + wrap + "' (once, loop, pingPong)" + detail::editSuggestion(wrap, {"once", "loop", "pingPong"});
        // The three conditions share one threshold, so a second key would overwrite the first;
        // they are counted to refuse that.
        int conditions = 0;
        for (auto [key, cond] : {std::pair{"equals", Tween::Condition::Equals}, std::pair{"above", Tween::Condition::Above},
                                 std::pair{"below", Tween::Condition::Below}}) {
            if (!m.get(key)) continue;
            ++conditions;
            t->condition = cond;
            if (auto e = m.number(key, t->threshold); !e.empty()) return e;
        }
        if (conditions > 1) return at + "give one of \"equals\", \"above\", \"below\"";
        if (const Value* r = m.get("range")) {
            if (auto e = FieldCodec<Vec2>::set(t->range, *r, ctx); !e.empty()) return at + "range: " + e;
        }
        if (const Value* evs = m.get("events")) {
            if (!evs->isArray()) return at + "events: " + detail::expected("a list of {\"time\", \"op\"}", *evs);
            t->events.resize(evs->array().size());
            for (size_t k = 0; k < t->events.size(); ++k) {
                const std::string eat = at + "event " + std::to_string(k) + ": ";
                DataMap em(evs->array()[k], eat);
                if (auto e = em.check({"time", "op", "arg", "event"}); !e.empty()) return e;
                AnimEvent& ev = t->events[k];
                if (auto e = em.number("time", ev.time); !e.empty()) return e;
                if (auto e = em.text("op", ev.op); !e.empty()) return e;
                if (const Value* a = em.get("arg")) ev.arg = *a;
                if (const Value* se = em.get("event")) {
                    if (auto e = FieldCodec<SceneEvent>::set(ev.event, *se, ctx); !e.empty()) return eat + e;
                }
                // Equal means that both are missing or both are given; exactly one of the two is
                // wanted.
                if (ev.op.empty() == ev.event.actions.empty()) return eat + "give either \"op\" or \"event\"";
            }
        }
        if (auto e = readTweenCurve(m, object(), ctx, t->curve); !e.empty()) return e;

        // Parameters and the object's other components are all known once the tree is built.
        Tween* tw = t.get();
        Ref<Animator> self(this);
        if (auto e = ctx.later([self, tw, at]() -> std::string {
                Animator* a = self.get();
                if (!a) return {};
                const AnimParam* p = a->find(tw->parameter);
                if (!p) {
                    std::vector<std::string> names;
                    for (const auto& q : a->params_) names.push_back(q.name);
                    return at + "no parameter '" + tw->parameter + "' (declare it under \"parameters\")" + detail::editSuggestion(tw->parameter, names);
                }
                const bool numericParam = p->type == AnimParamType::Float || p->type == AnimParamType::Int;
                if (tw->drive != TweenDrive::Toggle && !numericParam)
                    return at + "drive '" + (tw->drive == TweenDrive::Speed ? "speed" : "value") + "' needs a float or int parameter; '" + p->name + "' is a " + typeName(p->type);
                // isOn ignores the condition for a Bool or Trigger, so one given there is refused
                // here instead of silently having no effect.
                if (tw->condition != Tween::Condition::NotZero && !numericParam)
                    return at + "a condition needs a float or int parameter; '" + p->name + "' is a " + typeName(p->type);
                for (size_t k = 0; k < tw->events.size(); ++k) {
                    const AnimEvent& ev = tw->events[k];
                    if (ev.op.empty()) continue;
                    bool found = false;
                    // One component with the operation is enough. Its arguments are not checked
                    // here.
                    for (const auto& c : a->object().components()) found |= c->type().op(ev.op) != nullptr;
                    if (!found) return at + "event " + std::to_string(k) + ": no component on '" + a->object().name() + "' has an operation '" + ev.op + "'";
                }
                return {};
            });
            !e.empty())
            return e;
        tweens_.push_back(std::move(t));
    }
    return {};
}

Value Animator::describeParameters() const {
    // Gives the current values, not the declared types, so the result is not in the form that
    // setParametersFromData reads.
    Value::Map m;
    for (const auto& p : params_) {
        switch (p.type) {
            case AnimParamType::Bool:
            case AnimParamType::Trigger: m.emplace_back(p.name, p.b); break;
            case AnimParamType::Float: m.emplace_back(p.name, p.f); break;
            case AnimParamType::Int: m.emplace_back(p.name, p.i); break;
        }
    }
    return m;
}

Value Animator::describeTweens() const {
    Value::Array a;
    for (const auto& t : tweens_) {
        Value c = describeCurve(t->curve);
        // Starts from the curve's own description, which has to be a map, and puts the parameter
        // in front. "position" is the live u from 0 to 1, not seconds.
        Value::Map m = c.map();
        m.emplace(m.begin(), "parameter", t->parameter);
        m.emplace_back("duration", t->duration);
        m.emplace_back("position", t->u);
        a.push_back(std::move(m));
    }
    return a;
}

}  // namespace engine
