#include "nrbf/Codec.h"

namespace nrbf {

Array* Encoder::emptyArray(const TypeRef& item) {
    auto it = emptyArrays_.find(item.name);
    if (it == emptyArrays_.end()) it = emptyArrays_.emplace(item.name, graph_.array(item.asItem(), 0)).first;
    return it->second;
}

Object* Encoder::comparer(const TypeRef& key) {
    auto it = comparers_.find(key.name);
    if (it == comparers_.end()) {
        it = comparers_.emplace(key.name, graph_.object(equalityComparerClass(key))).first;
    }
    return it->second;
}

namespace {
std::string describe(const Value& v) {
    if (isNull(v)) return "null";
    if (std::holds_alternative<String*>(v)) return "a string";
    if (auto* o = std::get_if<Object*>(&v)) return "an object of " + (*o)->cls->name;
    if (std::holds_alternative<Array*>(v)) return "an array";
    return "a " + std::string(primitiveName(primitiveTypeOf(v)));
}
}  // namespace

const Object* Decoder::object(const Value& v, std::string_view className, std::string_view library,
                              std::string_view where) {
    if (!ok()) return nullptr;
    auto* o = std::get_if<Object*>(&v);
    bool systemWanted = library.empty() || library == kMscorlib;
    if (o && (*o)->cls->name == className && ((*o)->cls->isSystem() ? systemWanted : (*o)->cls->library == library)) {
        return *o;
    }
    std::string found = describe(v);
    if (o && (*o)->cls->name == className) found += " from the library " + (*o)->cls->library;
    fail(std::string(where) + ": expected an object of " + std::string(className) + ", found " + found);
    return nullptr;
}

const Object* Decoder::object(const Value& v, const ClassPtr& expected, std::string_view where) {
    if (!ok()) return nullptr;
    auto* o = std::get_if<Object*>(&v);
    if (!o) return object(v, expected->name, expected->library, where);
    for (const Match& m : matches_) {
        if (m.found.get() == (*o)->cls.get() && m.expected == expected) return *o;
    }
    const Object* found = object(v, expected->name, expected->library, where);
    if (found) matches_[nextMatch_++ % kMatches] = {found->cls, expected};
    return found;
}

const Value& Decoder::member(const Object* o, std::string_view name) {
    static const Value kNull = Null{};
    if (!o) return kNull;
    // Records are read member after member, in the order of their class: the one after the
    // last member read is tried first, and the first one for another object or class (a match
    // at the first place is the one memberIndex finds, whatever the names).
    const std::vector<Member>& declared = o->cls->members;
    const bool sameClass = o->cls.get() == lastClass_;
    std::size_t next = sameClass ? lastMember_ + 1 : 0;
    if (next >= declared.size() || (next > 0 && !o->cls->distinctNames)) next = 0;
    if (next < declared.size() && next < o->members.size() && sameName(declared[next].name, name)) {
        lastClass_ = o->cls.get();
        lastMember_ = next;
        return o->members[next];
    }
    if (sameClass && o->cls->distinctNames) {
        for (std::size_t i = lastMember_ + 2; i < declared.size() && i <= lastMember_ + 3; ++i) {
            if (sameName(declared[i].name, name) && i < o->members.size()) {
                lastMember_ = i;
                return o->members[i];
            }
        }
    }
    const int i = o->cls->memberIndex(name);
    if (i >= 0 && static_cast<std::size_t>(i) < o->members.size()) {
        lastClass_ = o->cls.get();
        lastMember_ = static_cast<std::size_t>(i);
        return o->members[lastMember_];
    }
    fail(o->cls->name + ": the member " + std::string(name) + " is missing");
    return kNull;
}

std::string Decoder::string(const Value& v, std::string_view where) {
    if (isNull(v)) return {};
    if (auto* s = std::get_if<String*>(&v)) return (*s)->text;
    mismatch(where, "String", v);
    return {};
}

const Array* Decoder::array(const Value& v, std::string_view where) {
    if (auto* a = std::get_if<Array*>(&v); a && (*a)->lengths.size() == 1) return *a;
    mismatch(where, "a one-dimensional array", v);
    return nullptr;
}

void Decoder::mismatch(std::string_view where, std::string_view expected, const Value& found) {
    fail(std::string(where) + ": expected " + std::string(expected) + ", found " + describe(found));
}

}  // namespace nrbf
