/*
 * Keeps the descriptions of component types and static classes, finds them by C++ type or by name,
 * and decodes scene data into fields and event actions. Each C++ type has one entry, created by
 * whichever comes first, a type query or its registration, and the lookup maps point at that
 * entry. Event decoding checks names and argument kinds immediately but leaves object paths to
 * callbacks handed to the decode context. Invoking an event then calls the stored operation
 * directly, after checking that its target still exists.
 */
#include "engine/core/Registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// ---- type information ----

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // Walks from the type itself towards its bases, so a field declared on the derived type hides
    // one of the same name further up.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    // Same order as for fields: the most derived operation with this name wins.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

// Compares entries by address along the base links, so it knows only relationships declared
// through TypeBuilder::base.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Unlike isA, this asks C++ itself by casting a sample object, so it also sees bases that were
// never declared. The sample must be an instance of exactly this type, because the answer is
// cached and reused for every later object of the type.
bool TypeInfo::derivesFrom(const TypeInfo& other, Component* sample) const {
    if (&other == this) return true;
    for (const auto& [t, is] : kinds_)
        if (t == &other) return is;
    // An entry without a cast function, such as the SceneObject pseudo-type, matches nothing but
    // itself.
    const bool is = other.cast && other.cast(sample) != nullptr;
    kinds_.emplace_back(&other, is);
    return is;
}

namespace detail {
const TypeInfo& typeInfoOf(std::type_index t, uint32_t callbacks, Component* (*cast)(Component*)) {
    return registry().infoFor(t, callbacks, cast);
}
bool derivesFrom(const TypeInfo& have, const TypeInfo& want, Component* sample) { return have.derivesFrom(want, sample); }
}  // namespace detail

static std::string demangled(const char* mangled) {
    int status = 0;
    // The demangler allocates the returned text with malloc, so it has to be released with free,
    // which also accepts the null returned on failure. In that case the mangled name is used.
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    return out;
}

std::string readableTypeName(const std::type_info& t) { return demangled(t.name()); }

const FieldInfo* StaticClassInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* StaticClassInfo::op(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// ---- registry ----

Registry& registry() {
    // Built on first use, so registration code does not depend on the order in which files are
    // initialised.
    static Registry r;
    return r;
}

Registry::Registry() {
    // The pseudo-type that lets scene events act on the object itself.
    TypeInfo& t = types_.emplace_back();
    t.name = "SceneObject";
    t.registered = true;
    // Tells event decoding and invoking to use the target object itself rather than look for a
    // component on it.
    t.objectType = true;
    OpInfo& setActive = t.ops.emplace_back();
    setActive.name = "SetActive";
    setActive.args = {ArgKind::Bool};
    // A call without an argument deactivates the object, since an empty list makes the whole
    // condition false.
    setActive.caller = [](const OpInfo&, Object* o, std::span<const Value> args) {
        if (auto* so = dynamic_cast<SceneObject*>(o)) so->setActive(!args.empty() && ArgCodec<bool>::from(args[0]));
    };
    OpInfo& destroy = t.ops.emplace_back();
    destroy.name = "Destroy";
    // Goes through the object's own world, so the operation needs no argument; anything that is
    // not a SceneObject is ignored.
    destroy.caller = [](const OpInfo&, Object* o, std::span<const Value>) {
        if (auto* so = dynamic_cast<SceneObject*>(o)) so->world().destroy(*so);
    };
    // Entered by name only. There is no entry by C++ type, so the pseudo-type is reached through
    // findType or objectType_.
    byName_[t.name] = &t;
    objectType_ = &t;
}

// A repeated name returns the existing class without running describe again, which keeps its
// fields and operations from being added twice.
StaticClassInfo& Registry::staticClass(std::string name, void (*describe)(StaticClassBuilder&)) {
    for (auto& s : statics_)
        if (s.name == name) return s;
    StaticClassInfo& s = statics_.emplace_back();
    s.name = std::move(name);
    if (describe) {
        StaticClassBuilder b(s);
        describe(b);
    }
    return s;
}

const TypeInfo* Registry::findType(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const StaticClassInfo* Registry::findStaticClass(std::string_view name) const {
    for (const auto& s : statics_)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> out;
    // Lists registered types only, because entries made by a mere type query never enter byName_.
    for (const auto& [n, t] : byName_) out.push_back(n);
    return out;
}

std::vector<std::string> Registry::staticClassNames() const {
    std::vector<std::string> out;
    for (const auto& s : statics_) out.push_back(s.name);
    return out;
}

// Finds or creates the entry for a C++ type. The maps store its address, so types_ must not move
// its elements when it grows.
TypeInfo& Registry::slotFor(std::type_index t) {
    if (auto it = byType_.find(t); it != byType_.end()) return *it->second;
    TypeInfo& info = types_.emplace_back();
    byType_[t] = &info;
    return info;
}

// Makes an entry visible to lookups by name. Registering another type under the same name
// redirects that name to the newer entry.
void Registry::name_(TypeInfo& info, std::string name) {
    info.name = std::move(name);
    info.registered = true;
    byName_[info.name] = &info;
}

const TypeInfo& Registry::infoFor(std::type_index t, uint32_t callbacks, TypeInfo::Cast cast) {
    // Has to be read before slotFor, which adds a missing type and would make every type look
    // known.
    const bool known = byType_.count(t) != 0;
    TypeInfo& info = slotFor(t);
    if (!known) {
        // A type that is queried before it is registered gets its C++ name for now; Registry::type
        // later completes this same entry, so references already handed out stay correct.
        info.name = demangled(t.name());
        info.callbacks = callbacks;
        info.cast = cast;
    }
    return info;
}

std::string Registry::nameOf(std::type_index t) const {
    if (auto it = byType_.find(t); it != byType_.end() && it->second->registered) return it->second->name;
    return demangled(t.name());
}

// ---- codec helpers ----

namespace detail {

// Builds the common error text. Null, arrays and maps are described by kind alone; for other
// values the text of the value follows, so the message shows what was written.
std::string expected(std::string_view what, const Value& got) {
    return "expected " + std::string(what) + ", got " + got.kindName() +
           (got.isNull() || got.isArray() || got.isMap() ? std::string() : " " + got.toText());
}

SceneObject* resolveObject(DecodeContext& ctx, const RefPath& r, SceneObject* scope, std::string& error) {
    // A context without a resolver is treated like a path that leads nowhere and gives the same
    // error.
    SceneObject* o = ctx.resolve ? ctx.resolve(r, scope) : nullptr;
    if (!o) error = "no object at path '" + r.path + "'" + (scope ? " in template '" + scope->name() + "'" : std::string());
    return o;
}

// Takes the first component, in the object's own order, that passes both the optional name filter
// and the cast. With an empty name the cast alone decides.
Component* findComponent(SceneObject& o, TypeInfo::Cast cast, std::string_view typeName) {
    const TypeInfo* named = typeName.empty() ? nullptr : registry().findType(typeName);
    for (const auto& c : o.components()) {
        if (named && !(c->type().isA(*named))) continue;
        if (Component* hit = cast(c.get())) return hit;
    }
    return nullptr;
}

Value objectValue(const Object* o) {
    if (!o) return Value{};
    // Stores the handle rather than the pointer, so the Value reads as empty once the object is
    // gone.
    return ObjectValue{o->handle()};
}

Object* objectOf(const Value& v) {
    if (auto* ov = std::get_if<ObjectValue>(&v.v)) return detail::HandleTable::get(ov->handle);
    return nullptr;
}

// Counts the insertions, deletions and replacements that turn one text into the other. Only two
// rows of the table are kept: prev[j] is the cost for the characters of a handled so far against
// the first j of b. 'dor' against 'door' gives 1.
static size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // The finished row becomes prev, which is why the result is read from there, even when a
        // is empty and the loop never runs.
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

std::string editSuggestion(std::string_view name, const std::vector<std::string>& candidates) {
    size_t best = std::string::npos;
    std::string bestName;
    for (const auto& c : candidates) {
        // Case differences count little: '_angleDoor' is close to '_angldoor'.
        std::string lc(c), ln(name);
        std::transform(lc.begin(), lc.end(), lc.begin(), ::tolower);
        std::transform(ln.begin(), ln.end(), ln.begin(), ::tolower);
        size_t d = editDistance(ln, lc);
        // A name cut short is close too: 'fixedStep' for 'fixedStepSeconds'.
        if (ln.size() >= 4 && lc.rfind(ln, 0) == 0) d = std::min<size_t>(d, 1);
        // The comparison is strict, so among equally close candidates the first one listed is
        // suggested.
        if (d < best) best = d, bestName = c;
    }
    // Tolerates two edits for short names and a third of the length for longer ones: a 12-letter
    // name may be 4 edits away. Beyond that, or without candidates, nothing is suggested.
    if (best == std::string::npos || best > std::max<size_t>(2, name.size() / 3)) return {};
    return "; did you mean '" + bestName + "'?";
}

void checkFieldName(const std::string& typeName, const std::string& field) {
    if (field == "type" || field == "enabled")
        logError("component ", typeName, ": a designer field may not be called '", field,
                 "' (scene files use that key for the component itself)");
}

}  // namespace detail

// ---- codecs written out of line ----

Value FieldCodec<Quat>::get(const Quat& q) {
    // Written out as Euler angles, so a rotation set from four numbers reads back as three.
    const Vec3 e = eulerFromQuat(q);
    return detail::floatArray<3>(&e.x);
}

std::string FieldCodec<Quat>::set(Quat& o, const Value& v, DecodeContext&) {
    if (v.isArray() && v.array().size() == 4) {
        float f[4];
        if (auto e = detail::floats<4>(v, f, "[x, y, z, w]"); !e.empty()) return e;
        // Scene data puts w last while the glm constructor takes it first. Normalising lets the
        // file hold rounded numbers.
        o = glm::normalize(Quat(f[3], f[0], f[1], f[2]));
        return {};
    }
    // Decoding into a local leaves the old rotation untouched when an item is not a number.
    Vec3 e;
    if (auto err = detail::floats<3>(v, &e.x, "Euler angles [x, y, z] in degrees"); !err.empty()) return err;
    o = quatFromEuler(e);
    return {};
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string FieldCodec<Color>::set(Color& o, const Value& v, DecodeContext&) {
    if (v.isString()) {
        const std::string& s = v.string();
        if (s.size() != 7 && s.size() != 9) return detail::expected("\"#RRGGBB\" or \"#RRGGBBAA\"", v);
        if (s[0] != '#') return detail::expected("\"#RRGGBB\" or \"#RRGGBBAA\"", v);
        float c[4] = {1, 1, 1, 1};
        // Reads one pair of digits per channel: '#FF8000' has three pairs, giving 255, 128 and 0,
        // or about 1, 0.502 and 0. Alpha keeps its initial 1 unless a fourth pair is present.
        for (size_t i = 1, k = 0; i + 1 < s.size() + 1 && k < (s.size() - 1) / 2; i += 2, ++k) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return detail::expected("hexadecimal digits in the colour", v);
            c[k] = float(hi * 16 + lo) / 255.0f;
        }
        o = {c[0], c[1], c[2], c[3]};
        return {};
    }
    if (v.isArray() && v.array().size() == 3) {
        float c[3];
        if (auto e = detail::floats<3>(v, c, "[r, g, b] or [r, g, b, a]"); !e.empty()) return e;
        o = {c[0], c[1], c[2], 1};
        return {};
    }
    // Writes four floats in a row starting at r, so Color must keep r, g, b and a adjacent and in
    // this order.
    return detail::floats<4>(v, &o.r, "[r, g, b] or [r, g, b, a]");
}

Ref<SceneObject> ArgCodec<Ref<SceneObject>>::from(const Value& v) {
    Object* o = detail::objectOf(v);
    if (auto* so = dynamic_cast<SceneObject*>(o)) return Ref<SceneObject>(so);
    // A component stands for the object that carries it, so an operation expecting an object
    // accepts either.
    if (auto* c = dynamic_cast<Component*>(o)) return Ref<SceneObject>(&c->object());
    return {};
}

SceneObject* ArgCodec<SceneObject*>::from(const Value& v) { return ArgCodec<Ref<SceneObject>>::from(v).get(); }

// ---- scene events ----

Value FieldCodec<SceneEvent>::get(const SceneEvent& e) {
    Value::Array a;
    for (const auto& act : e.actions) {
        Value::Map m;
        // A target that has been removed is written as null, because get() on a stale reference
        // returns nothing.
        m.emplace_back("target", detail::objectValue(act.target.get()));
        m.emplace_back("component", act.type ? act.type->name : std::string());
        m.emplace_back("op", act.op ? act.op->name : std::string());
        m.emplace_back("arg", act.arg);
        a.push_back(std::move(m));
    }
    return a;
}

std::string FieldCodec<SceneEvent>::set(SceneEvent& out, const Value& v, DecodeContext& ctx) {
    out.actions.clear();
    if (v.isNull()) return {};
    if (!v.isArray()) return detail::expected("a list of {\"target\", \"component\", \"op\", \"arg\"}", v);
    // Sized once before the loop: the callbacks below keep references to single elements, which a
    // growing vector would invalidate.
    out.actions.resize(v.array().size());
    for (size_t i = 0; i < v.array().size(); ++i) {
        const Value& item = v.array()[i];
        const std::string at = "action " + std::to_string(i) + ": ";
        if (!item.isMap()) return at + detail::expected("{\"target\", \"component\", \"op\"}", item);
        for (const auto& [k, val] : item.map())
            if (k != "target" && k != "component" && k != "op" && k != "arg")
                return at + "unknown key '" + k + "' (expected target, component, op, arg)";
        const Value* target = item.member("target");
        const Value* comp = item.member("component");
        const Value* op = item.member("op");
        if (!target || !(target->isString() || std::holds_alternative<RefPath>(target->v)))
            return at + "\"target\" must be an object path";
        if (!op || !op->isString()) return at + "\"op\" must be an operation name";
        const std::string compName = comp && comp->isString() ? comp->string() : "SceneObject";
        // Without a component the action is aimed at the object itself, through the pseudo-type.
        const TypeInfo* type = registry().findType(compName);
        if (!type) return at + "unknown component type '" + compName + "'" + detail::editSuggestion(compName, registry().typeNames());
        const OpInfo* info = type->op(op->string());
        if (!info) {
            // Gathers the names from the base types as well, since those operations would have
            // been found too.
            std::vector<std::string> names;
            for (const TypeInfo* t = type; t; t = t->base)
                for (const auto& o : t->ops) names.push_back(o.name);
            return at + type->name + " has no operation '" + op->string() + "'" + detail::editSuggestion(op->string(), names);
        }
        SceneEventAction& act = out.actions[i];
        act.type = type;
        act.op = info;
        Value arg = item.member("arg") ? *item.member("arg") : Value{};
        // A null argument is accepted for every operation and means that none was given; invoke
        // then passes an empty list.
        if (info->args.empty() && !arg.isNull()) return at + info->name + " takes no argument";
        if (!info->args.empty() && !arg.isNull()) {
            const ArgKind k = info->args[0];
            // Only the first parameter is checked, because an action carries a single argument.
            // Integers are accepted for a bool, as in the bool field codec.
            const bool ok = (k == ArgKind::Int || k == ArgKind::Float) ? arg.isNumber()
                            : k == ArgKind::Bool                      ? (arg.isBool() || arg.isInt())
                            : k == ArgKind::String                    ? arg.isString()
                                                                      : (std::holds_alternative<RefPath>(arg.v) || detail::objectOf(arg));
            if (!ok) return at + "argument of " + info->name + ": " + detail::expected(k == ArgKind::Object ? "{\"ref\": \"path\"}" : k == ArgKind::String ? "a string" : k == ArgKind::Bool ? "true or false" : "a number", arg);
        }
        act.arg = arg;
        RefPath rp = target->isString() ? RefPath{target->string(), "", ctx.localScope} : std::get<RefPath>(target->v);
        SceneObject* scope = ctx.localScope ? ctx.scopeRoot : nullptr;
        const bool argIsRef = std::holds_alternative<RefPath>(act.arg.v);
        // Object lookup goes through ctx.later. The callback holds act and ctx by reference, so
        // the event and the context must stay in place until it has run; path, scope and message
        // prefix are copies.
        if (auto e = ctx.later([&act, rp, scope, type, argIsRef, &ctx, at]() -> std::string {
                std::string err;
                SceneObject* obj = detail::resolveObject(ctx, rp, scope, err);
                if (!obj) return at + err;
                if (!type->objectType && !obj->getComponent(type->name))
                    return at + "object '" + rp.path + "' has no component " + type->name;
                act.target = Ref<SceneObject>(obj);
                if (argIsRef) {
                    SceneObject* a = detail::resolveObject(ctx, std::get<RefPath>(act.arg.v), scope, err);
                    if (!a) return at + "argument: " + err;
                    act.arg = detail::objectValue(a);
                }
                return {};
            });
            !e.empty())
            return e;
    }
    return {};
}

void SceneEvent::invoke() const {
    // Copy: an action may change this event (a button that rewires itself).
    const auto actions = this->actions;
    // The target is tested again for every action, because an earlier one may have destroyed it.
    for (const auto& act : actions) {
        SceneObject* target = act.target.get();
        if (!target || !act.op) continue;
        Object* self = target;
        if (!act.type->objectType) {
            self = target->getComponent(act.type->name);
            if (!self) continue;
        }
        // An action without an argument passes an empty list, and the operation's own caller
        // decides what a missing value means.
        if (act.arg.isNull()) act.op->call(self, {});
        else act.op->call(self, std::span<const Value>(&act.arg, 1));
    }
    // Copied only after the actions have run, so a listener added by one of them is already called
    // this time, while one added by another listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        if (detail::HandleTable::get(l.owner)) l.fn();
}

void SceneEvent::removeListeners(const Object& owner) {
    // Matches by handle, generation included, so a later object that reuses the same slot is not
    // mistaken for this owner.
    std::erase_if(listeners_, [&](const Listener& l) { return l.owner == owner.handle(); });
}

}  // namespace engine
