#include "nrbf/Codec.h"

namespace nrbf {

Array* Encoder::emptyArray(const TypeRef& item) {
    for (const auto& [name, array] : emptyArrays_) {
        if (name == item.name) return array;
    }
    Array* a = graph_.array(item.asItem(), 0);
    emptyArrays_.emplace_back(graph_.text(item.name), a);
    return a;
}

Object* Encoder::comparer(const TypeRef& key) {
    for (const auto& [name, object] : comparers_) {
        if (name == key.name) return object;
    }
    Object* o = graph_.object(equalityComparerClass(key));
    comparers_.emplace_back(graph_.text(key.name), o);
    return o;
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
    return fields(v, expected, where).object();
}

Fields Decoder::fields(const Value& v, const ClassPtr& expected, std::string_view where) {
    if (Fields known = matched(v, expected)) return known;
    const Object* found = object(v, expected->name, expected->library, where);
    if (!found) return {};
    // Where the file's class keeps each expected member: most often at the same place.
    const std::vector<Member>& want = expected->members;
    const std::vector<Member>& have = found->cls->members;
    bool samePlaces = found->cls->distinctNames && want.size() <= have.size() && want.size() <= found->members.size();
    for (std::size_t i = 0; samePlaces && i < want.size(); ++i) samePlaces = sameName(want[i].name, have[i].name);
    const std::int32_t* layout = nullptr;
    if (!samePlaces) {
        auto places = std::make_unique<std::int32_t[]>(want.size() + 1);
        for (std::size_t i = 0; i < want.size(); ++i) {
            const int at = found->cls->memberIndex(want[i].name);
            places[i] = at >= 0 && static_cast<std::size_t>(at) < found->members.size() ? at : -1;
        }
        layout = places.get();
        layouts_.push_back(std::move(places));
    }
    matches_[nextMatch_++ % kMatches] = {found->cls, expected, layout};
    return Fields(found, expected.get(), layout);
}

const Value& Decoder::memberAnywhere(Fields& f, std::string_view name) {
    static const Value kNull = Null{};
    if (!f) return kNull;
    const std::vector<Member>& want = f.expected_->members;
    std::size_t i = f.next_;
    if (i >= want.size() || !sameName(want[i].name, name)) {
        const int at = f.expected_->memberIndex(name);
        if (at < 0) return member(f.object_, name);  // not a member the class expects: by name in the file's
        i = static_cast<std::size_t>(at);
    }
    f.next_ = i + 1;
    const std::int32_t place = f.layout_ ? f.layout_[i] : static_cast<std::int32_t>(i);
    if (place < 0) {
        fail(f.object_->cls->name + ": the member " + std::string(name) + " is missing");
        return kNull;
    }
    return f.object_->members[static_cast<std::size_t>(place)];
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
