/*
 * Turns a tween written in scene data into a TweenCurve, and moves a property along such a curve.
 * readTweenCurve checks the map at once but leaves finding the target object to a callback given
 * to ctx.later, so the curve's binding is set only when that callback runs. From then on apply
 * eases the fraction, interpolates between the two end values and writes the result through the
 * binding. Errors travel as text, an empty string meaning success.
 */
#include "engine/anim/Tween.h"

#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
struct EasingName {
    const char* name;
    Easing e;
};
// One table serves parsing, the suggestions for a misspelt easing and describeCurve. An Easing
// without a row here could not be named in data, and describeCurve would leave its key out.
constexpr EasingName kEasings[] = {
    {"linear", Easing::Linear},       {"inQuad", Easing::InQuad},       {"outQuad", Easing::OutQuad},
    {"inOutQuad", Easing::InOutQuad}, {"inCubic", Easing::InCubic},     {"outCubic", Easing::OutCubic},
    {"inOutCubic", Easing::InOutCubic}, {"inSine", Easing::InSine},     {"outSine", Easing::OutSine},
    {"inOutSine", Easing::InOutSine}, {"smoothStep", Easing::SmoothStep}, {"step", Easing::Step},
};
}  // namespace

float ease(Easing e, float t) {
    // A fraction past either end holds the end value: 1.2 counts as 1.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (e) {
        case Easing::Linear: return t;
        case Easing::InQuad: return t * t;
        case Easing::OutQuad: return 1 - (1 - t) * (1 - t);
        // The two halves meet at t = 0.5, where both give 0.5. A quarter of the way gives 0.125,
        // three quarters 0.875.
        case Easing::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::InCubic: return t * t * t;
        case Easing::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Easing::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Easing::InSine: return 1 - std::cos(t * pi / 2);
        case Easing::OutSine: return std::sin(t * pi / 2);
        case Easing::InOutSine: return 0.5f - 0.5f * std::cos(t * pi);
        case Easing::SmoothStep: return t * t * (3 - 2 * t);
        // Holds the start value until the very end: 0.99 still gives 0.
        case Easing::Step: return t >= 1 ? 1.0f : 0.0f;
    }
    // Reached only by a value that is none of the enumerators, which then moves linearly.
    return t;
}

bool easingFromName(std::string_view name, Easing& out) {
    for (const auto& e : kEasings)
        if (name == e.name) return out = e.e, true;
    return false;
}

bool TweenCurve::apply(float u) {
    // A null start is read from the property once and kept in the curve, so later calls
    // interpolate from the same value and not from what the last call wrote. When the read fails
    // nothing is written.
    if (from.isNull() && !binding.read(from)) return false;
    return binding.write(interpolate(from, to, ease(easing, u)));
}

// ---- data ----

std::string DataMap::check(std::initializer_list<const char*> allowed) const {
    if (!v_.isMap()) return where_ + detail::expected("a map {...}", v_);
    for (const auto& [k, val] : v_.map()) {
        bool known = false;
        for (const char* a : allowed) known |= k == a;
        if (!known) return where_ + "unknown key '" + k + "'" + detail::editSuggestion(k, std::vector<std::string>(allowed.begin(), allowed.end()));
    }
    return {};
}

std::string DataMap::number(std::string_view key, float& out) const {
    const Value* v = get(key);
    // A missing key is no error and leaves out as it was, so the caller's initial value is the
    // default. readTweenCurve relies on this in text for "linear".
    if (!v) return {};
    if (!v->isNumber()) return where_ + std::string(key) + ": " + detail::expected("a number", *v);
    out = float(v->number());
    return {};
}

std::string DataMap::boolean(std::string_view key, bool& out) const {
    const Value* v = get(key);
    if (!v) return {};
    if (!v->isBool()) return where_ + std::string(key) + ": " + detail::expected("true or false", *v);
    out = std::get<bool>(v->v);
    return {};
}

std::string DataMap::text(std::string_view key, std::string& out) const {
    const Value* v = get(key);
    if (!v) return {};
    if (!v->isString()) return where_ + std::string(key) + ": " + detail::expected("a string", *v);
    out = v->string();
    return {};
}

std::string readTweenCurve(const DataMap& m, SceneObject& owner, DecodeContext& ctx, TweenCurve& curve) {
    std::string propText;
    if (auto e = m.text("property", propText); !e.empty()) return e;
    if (propText.empty()) return m.where() + "a tween needs \"property\" (Transform.localEulerAngles, Image.color.a, ...)";
    PropertyPath path;
    if (auto e = parsePropertyPath(propText, path); !e.empty()) return m.where() + e;
    // Both ends are cleared first: a null from is what makes apply read the property, so a value
    // left from earlier use must not survive when the key is absent.
    curve.from = {};
    curve.to = {};
    if (const Value* f = m.get("from")) {
        curve.from = *f;
        if (auto e = normalizePropertyValue(path, curve.from); !e.empty()) return m.where() + "from: " + e;
    }
    const Value* t = m.get("to");
    if (!t) return m.where() + "a tween needs \"to\"";
    curve.to = *t;
    if (auto e = normalizePropertyValue(path, curve.to); !e.empty()) return m.where() + "to: " + e;
    std::string easing = "linear";
    if (auto e = m.text("easing", easing); !e.empty()) return e;
    if (!easingFromName(easing, curve.easing)) {
        std::vector<std::string> names;
        for (const auto& en : kEasings) names.push_back(en.name);
        return m.where() + "unknown easing '" + easing + "'" + detail::editSuggestion(easing, names);
    }

    // The target: a child path from the owner, or a reference resolved like any other.
    const Value* target = m.get("target");
    // Checked here because the std::get<RefPath> further down would throw on any other kind.
    if (target && !target->isString() && !std::holds_alternative<RefPath>(target->v))
        return m.where() + "target: " + detail::expected("a child path or {\"ref\": PATH}", *target);
    const std::string where = m.where();
    // The callback runs later, so it holds a Ref that it can test and copies of the path and place
    // text. Only curve is held by reference.
    Ref<SceneObject> ownerRef(&owner);
    if (!target || target->isString()) {
        const std::string childPath = target ? target->string() : std::string();
        return ctx.later([&curve, ownerRef, childPath, path, where]() -> std::string {
            SceneObject* o = ownerRef.get();
            if (!o) return where + "the animated object is gone";
            SceneObject* hit = childPath.empty() ? o : o->findChild(childPath);
            if (!hit) return where + "object '" + o->name() + "' has no child '" + childPath + "'";
            curve.binding = PropertyBinding(*hit, path);
            if (auto e = curve.binding.check(); !e.empty()) return where + e;
            return {};
        });
    }
    const RefPath rp = std::get<RefPath>(target->v);
    // The scope is settled now, from the state ctx has while this tween is being read. The
    // callback also keeps a reference to ctx, which must therefore still exist when it runs.
    SceneObject* scope = ctx.localScope ? ctx.scopeRoot : nullptr;
    return ctx.later([&curve, &ctx, rp, scope, path, where]() -> std::string {
        std::string err;
        SceneObject* hit = detail::resolveObject(ctx, rp, scope, err);
        if (!hit) return where + err;
        curve.binding = PropertyBinding(*hit, path);
        if (auto e = curve.binding.check(); !e.empty()) return where + e;
        return {};
    });
}

Value describeCurve(const TweenCurve& c) {
    Value::Map m;
    // An unbound curve is described without a target.
    if (SceneObject* t = c.binding.target()) m.emplace_back("target", t->path());
    m.emplace_back("property", c.binding.path().text);
    m.emplace_back("from", c.from);
    m.emplace_back("to", c.to);
    for (const auto& e : kEasings)
        if (e.e == c.easing) m.emplace_back("easing", e.name);
    return m;
}

}  // namespace engine
