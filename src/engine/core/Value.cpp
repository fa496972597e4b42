/*
 * Prints, parses and compares values of the kinds a Value can hold. parseValueText() makes a value
 * from written text, compareValues() sets one value against another under an operator that
 * parseCompareOp() can read, and toText() and kindName() describe a value in words. A comparison
 * has three outcomes: true, false, or empty when the kinds or the operator do not fit together.
 * The switches on v.index() depend on the order of the alternatives in v, so the two must change
 * together.
 */
#include "engine/core/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/SceneObject.h"

namespace engine {

const Value* Value::member(std::string_view key) const {
    if (!isMap()) return nullptr;
    // A linear search in stored order; of duplicate keys the first one wins.
    for (const auto& [k, val] : map())
        if (k == key) return &val;
    return nullptr;
}

std::string Value::kindName() const {
    switch (v.index()) {
        case 0: return "null";
        case 1: return "a boolean";
        case 2: return "an integer";
        case 3: return "a number";
        case 4: return "a string";
        case 5: return "a list";
        case 6: return "an object";
        case 7: return "a reference";
        case 8: return "an asset name";
        default: return "an object reference";
    }
}

static std::string numberText(double d) {
    // Whole numbers keep one decimal, so 3 prints as "3.0" and parses back as a number, not an
    // integer. The 1e15 limit keeps the text well inside the buffer; larger values take the
    // six-digit form below.
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", d);
        return b;
    }
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", d);
    return b;
}

std::string Value::toText() const {
    switch (v.index()) {
        case 0: return "null";
        case 1: return std::get<bool>(v) ? "true" : "false";
        case 2: return std::to_string(std::get<int64_t>(v));
        case 3: return numberText(std::get<double>(v));
        case 4: return "\"" + string() + "\"";
        case 5: {
            std::string s = "(";
            for (size_t i = 0; i < array().size(); ++i) s += (i ? ", " : "") + array()[i].toText();
            return s + ")";
        }
        case 6: {
            std::string s = "{";
            for (size_t i = 0; i < map().size(); ++i)
                s += (i ? ", " : "") + map()[i].first + ": " + map()[i].second.toText();
            return s + "}";
        }
        case 7: return "ref:" + std::get<RefPath>(v).path;
        case 8: return std::get<AssetName>(v).name;
        default: {
            // A handle that no longer leads to an object prints as null, which matches how
            // compareValues() treats it.
            const Object* o = detail::HandleTable::get(std::get<ObjectValue>(v).handle);
            if (!o) return "null";
            if (auto* so = dynamic_cast<const SceneObject*>(o)) return "object '" + so->name() + "'";
            if (auto* c = dynamic_cast<const Component*>(o)) return "component on '" + c->object().name() + "'";
            return "object";
        }
    }
}

static std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The order of the tests decides the kind: quoted text is settled before numbers are tried, so "5"
// in quotes stays a string while a bare 5 becomes an integer. Text that fits no form comes back as
// a string, trimmed.
Value parseValueText(std::string_view text) {
    text = trim(text);
    if (text == "true") return true;
    if (text == "false") return false;
    if (text == "null") return Value{};
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return std::string(text.substr(1, text.size() - 2));
    if (text.rfind("ref:", 0) == 0) return RefPath{std::string(text.substr(4)), "", false};
    if (text.size() >= 2 && ((text.front() == '(' && text.back() == ')') || (text.front() == '[' && text.back() == ']'))) {
        Value::Array items;
        std::string_view inner = text.substr(1, text.size() - 2);
        size_t start = 0;
        int depth = 0;
        // Runs one step past the end so that the last item, which has no comma after it, is taken
        // too.
        for (size_t i = 0; i <= inner.size(); ++i) {
            if (i < inner.size() && (inner[i] == '(' || inner[i] == '[')) ++depth;
            if (i < inner.size() && (inner[i] == ')' || inner[i] == ']')) --depth;
            // Only commas outside nested brackets split: "1, (2, 3)" gives 1 and the list (2, 3).
            if (i == inner.size() || (inner[i] == ',' && depth == 0)) {
                std::string_view item = trim(inner.substr(start, i - start));
                // Empty items are dropped, so "()" is an empty list and "(1,,2)" has two items.
                if (!item.empty()) items.push_back(parseValueText(item));
                start = i + 1;
            }
        }
        return items;
    }
    const std::string s(text);
    // Without this test empty text would become 0, since strtoll then stops at once on the
    // terminator.
    if (!s.empty()) {
        char* end = nullptr;
        const long long i = std::strtoll(s.c_str(), &end, 10);
        // An integer only if the whole text was used: "2.5" stops at the point and goes on to
        // strtod.
        if (end && *end == '\0') return int64_t(i);
        const double d = std::strtod(s.c_str(), &end);
        if (end && *end == '\0') return d;
    }
    return s;
}

std::optional<CompareOp> parseCompareOp(std::string_view s) {
    if (s == "==") return CompareOp::Eq;
    if (s == "!=") return CompareOp::Ne;
    if (s == "<") return CompareOp::Lt;
    if (s == "<=") return CompareOp::Le;
    if (s == ">") return CompareOp::Gt;
    if (s == ">=") return CompareOp::Ge;
    return std::nullopt;
}

// Only the sign of c matters: negative when the left side is smaller, 0 when equal.
static bool orderResult(int c, CompareOp op) {
    switch (op) {
        case CompareOp::Eq: return c == 0;
        case CompareOp::Ne: return c != 0;
        case CompareOp::Lt: return c < 0;
        case CompareOp::Le: return c <= 0;
        case CompareOp::Gt: return c > 0;
        case CompareOp::Ge: return c >= 0;
    }
    return false;
}

// For kinds without an order: == and != get an answer, < and the like get none.
static std::optional<bool> equality(bool equal, CompareOp op) {
    if (op == CompareOp::Eq) return equal;
    if (op == CompareOp::Ne) return !equal;
    return std::nullopt;
}

std::optional<bool> compareValues(const Value& a, CompareOp op, const Value& e) {
    if (a.isNumber() && e.isNumber()) {
        const double x = a.number(), y = e.number();
        int c;
        if (a.isInt() && e.isInt())
            c = x < y ? -1 : x > y ? 1 : 0;
        else {
            // The tolerance grows with the larger value and is at least 1e-4: 2000 and 2000.1 are
            // equal, as 0.1 is below about 0.2. Within it <= and >= hold, while < and > do not.
            const double tol = 1e-4 * std::max(1.0, std::max(std::abs(x), std::abs(y)));
            c = std::abs(x - y) <= tol ? 0 : x < y ? -1 : 1;
        }
        return orderResult(c, op);
    }
    if (a.isBool() && e.isBool()) return equality(std::get<bool>(a.v) == std::get<bool>(e.v), op);
    if (a.isString() && e.isString()) {
        // Character order, not numeric: "10" comes before "9".
        const int c = a.string().compare(e.string());
        return orderResult(c < 0 ? -1 : c > 0 ? 1 : 0, op);
    }
    if (a.isArray() && e.isArray()) {
        if (a.array().size() != e.array().size()) return equality(false, op);
        for (size_t i = 0; i < a.array().size(); ++i) {
            // Elements use these same rules, tolerance included. The first one that differs
            // settles the result; one that cannot be compared, if met earlier, leaves the whole
            // list without an answer.
            auto r = compareValues(a.array()[i], CompareOp::Eq, e.array()[i]);
            if (!r) return std::nullopt;
            if (!*r) return equality(false, op);
        }
        return equality(true, op);
    }
    if (std::holds_alternative<ObjectValue>(a.v) || a.isNull()) {
        // Null and a handle without an object are treated alike: both equal null and differ from
        // every name.
        const Object* o = a.isNull() ? nullptr : detail::HandleTable::get(std::get<ObjectValue>(a.v).handle);
        if (e.isNull()) return equality(o == nullptr, op);
        if (e.isString()) {
            std::string name;
            if (auto* so = dynamic_cast<const SceneObject*>(o)) name = so->name();
            // A component goes by the name of the object it sits on.
            if (auto* c = dynamic_cast<const Component*>(o)) name = c->object().name();
            return equality(o && name == e.string(), op);
        }
    }
    if (std::holds_alternative<AssetName>(a.v) && e.isString())
        return equality(std::get<AssetName>(a.v).name == e.string(), op);
    // An empty string counts as null.
    if (a.isString() && e.isNull()) return equality(a.string().empty(), op);
    // No rule fits the pair, such as a number with a string; the empty result keeps that apart
    // from a plain false.
    return std::nullopt;
}

}  // namespace engine
