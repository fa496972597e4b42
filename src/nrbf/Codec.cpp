#include "nrbf/Codec.h"

#include <array>
#include <atomic>
#include <mutex>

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

namespace {
// Where a file's class keeps each member of the expected class: null when at the same places,
// else one place per expected member (-1: missing). `members`: how many values its objects hold.
std::unique_ptr<std::int32_t[]> layoutOf(const ClassInfo& found, std::size_t members, const ClassInfo& expected) {
    const std::vector<Member>& want = expected.members;
    const std::vector<Member>& have = found.members;
    bool samePlaces = found.distinctNames && want.size() <= have.size() && want.size() <= members;
    for (std::size_t i = 0; samePlaces && i < want.size(); ++i) samePlaces = sameName(want[i].name, have[i].name);
    if (samePlaces) return nullptr;
    auto places = std::make_unique<std::int32_t[]>(want.size() + 1);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const int at = found.memberIndex(want[i].name);
        places[i] = at >= 0 && static_cast<std::size_t>(at) < members ? at : -1;
    }
    return places;
}

// The matches of file classes to expected classes made before, for the whole program: the
// classes a reader keeps for the game's files are the same objects from one file to the next,
// and their long names are compared once, not once per file. Both classes are held, so neither
// address is reused while an entry stands. Entries are only ever added, each whole before the
// count that shows it: a look needs no lock.
class KnownMatches {
public:
    static constexpr std::size_t kMax = 128;
    struct Entry {
        ClassPtr found, expected;
        std::unique_ptr<std::int32_t[]> layout;
    };

    const Entry* find(const ClassInfo* found, const ClassInfo* expected) const {
        const std::size_t n = count_.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < n; ++i) {
            if (entries_[i].found.get() == found && entries_[i].expected.get() == expected) return &entries_[i];
        }
        return nullptr;
    }
    const Entry* add(const ClassPtr& found, const ClassPtr& expected) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const Entry* known = find(found.get(), expected.get())) return known;
        const std::size_t n = count_.load(std::memory_order_relaxed);
        if (n >= kMax) return nullptr;
        entries_[n] = {found, expected, layoutOf(*found, found->members.size(), *expected)};
        count_.store(n + 1, std::memory_order_release);
        return &entries_[n];
    }

private:
    std::mutex mutex_;
    std::array<Entry, kMax> entries_;
    std::atomic<std::size_t> count_{0};
};

KnownMatches& knownMatches() {
    static KnownMatches* const known = new KnownMatches;  // never destroyed: decoders may outlive statics
    return *known;
}
}  // namespace

Fields Decoder::fields(const Value& v, const ClassPtr& expected, std::string_view where) {
    if (Fields known = matched(v, expected)) return known;
    const Object* o = nullptr;
    auto* candidate = std::get_if<Object*>(&v);
    // Objects whose values are as many as their class's members: their class's match stands
    // for all of them.
    const bool whole = ok() && candidate && (*candidate)->members.size() == (*candidate)->cls->members.size();
    const KnownMatches::Entry* e = whole ? knownMatches().find((*candidate)->cls.get(), expected.get()) : nullptr;
    if (e) {
        o = *candidate;
    } else {
        o = object(v, expected->name, expected->library, where);
        if (!o) return {};
        if (whole) e = knownMatches().add(o->cls, expected);
    }
    if (e) {
        matches_[nextMatch_++ % kMatches] = {e->found.get(), e->expected.get(), e->layout.get()};
        return Fields(o, expected.get(), e->layout.get());
    }
    // Not kept (an object short of values, or the program keeps no more): this object's own.
    const std::int32_t* layout = nullptr;
    if (auto places = layoutOf(*o->cls, o->members.size(), *expected)) {
        layout = places.get();
        layouts_.push_back(std::move(places));
    }
    return Fields(o, expected.get(), layout);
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
