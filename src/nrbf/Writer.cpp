/*
 * Turns a graph of strings, arrays and objects into one .NET binary stream, or into an error
 * message. run writes the header, then works through a queue: writing one node puts the objects
 * and arrays it refers to at the end of the queue, and the loop stops when none are left. Strings
 * and structs are instead written inside the record that holds them. Ids come from one counter and
 * are remembered by address, so a later use of a node becomes a reference. Libraries go out before
 * the records that need them, and nulls in arrays are counted and written as runs. A Writer serves
 * one write; the class description cache is shared by the whole program.
 */
#include "nrbf/Writer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <cstring>
#include <bit>
#include <deque>
#include <limits>

#include "nrbf/PointerMap.h"

namespace nrbf {
namespace {

// Thrown from any depth of the writing code and caught in run, which turns it into the result's
// error. Other exceptions, such as a failed allocation, pass through to the caller.
struct Failure {
    std::string message;
};

// Names the slot being written, for error messages only (built when something fails).
struct Where {
    const ClassInfo* cls = nullptr;  // null: an array item
    const Member* member = nullptr;

    // When cls is set, member must be set too.
    std::string text() const { return cls ? cls->name + "." + member->name : "an item of an array"; }
};

// Bounds the recursion of writeClass through reference for structs inside structs. The outermost
// object counts as one level, so 64 levels pass and the 65th fails.
constexpr int kMaxStructDepth = 64;

// Order counts: values are written by position, so the same members in another order make a
// different layout.
bool sameMembers(const ClassInfo& a, const ClassInfo& b) {
    return a.members.size() == b.members.size() &&
           std::equal(a.members.begin(), a.members.end(), b.members.begin(),
                      [](const Member& x, const Member& y) { return x.name == y.name && x.type == y.type; });
}

std::string describe(const Value& v) {
    if (isNull(v)) return "null";
    if (std::holds_alternative<String*>(v)) return "a string";
    if (std::holds_alternative<Object*>(v)) return "an object of " + std::get<Object*>(v)->cls->name;
    if (std::holds_alternative<Array*>(v)) return "an array";
    return "a " + std::string(primitiveName(primitiveTypeOf(v)));
}

// The bytes of class records from the class's name to its members' kinds, for the whole
// program: they are the same wherever the class is written (the ids and library ids around them
// are not), and a save file spends most of its bytes on a dozen classes. The classes are held,
// so an address is never reused while an entry stands. Entries are only ever added, each whole
// before the count that shows it: a look needs no lock.
class KnownDescriptions {
public:
    static constexpr std::size_t kMax = 128;

    const std::string* find(const ClassInfo* cls) const {
        // Entries below the count read here are complete and no longer change, so they can be read
        // while another thread adds one.
        const std::size_t n = count_.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < n; ++i) {
            if (entries_[i].first.get() == cls) return &entries_[i].second;
        }
        return nullptr;
    }
    void add(const ClassPtr& cls, std::string_view bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Looks again under the lock, because another thread may have added the class since the
        // caller's own search.
        if (find(cls.get())) return;
        const std::size_t n = count_.load(std::memory_order_relaxed);
        // A full table takes no more classes. Nothing is lost but time: the writer then builds
        // those descriptions anew for each full record.
        if (n >= kMax) return;
        entries_[n] = {cls, std::string(bytes)};
        // Raising the count is what publishes the entry, so it has to come after the assignment
        // above.
        count_.store(n + 1, std::memory_order_release);
    }

private:
    std::mutex mutex_;
    std::array<std::pair<ClassPtr, std::string>, kMax> entries_;
    std::atomic<std::size_t> count_{0};
};

KnownDescriptions& knownDescriptions() {
    static KnownDescriptions* const known = new KnownDescriptions;  // never destroyed: writes may outlive statics
    return *known;
}

class Writer {
public:
    WriteResult run(const Value& root) {
        WriteResult result;
        out_.resize(16384);
        ids_.reserve(128);
        classes_.reserve(32);
        classesByInfo_.reserve(16);
        libraryAt_.reserve(16);
        queue_.reserve(256);
        try {
            if (!isReferenceNode(root)) throw Failure{"the root must be a string, an array or an object"};
            // A struct is written inline in the slot that holds it, and a root has no such slot.
            if (auto* o = std::get_if<Object*>(&root); o && (*o)->cls->valueType) {
                throw Failure{"the root must not be a struct (" + (*o)->cls->name + ")"};
            }
            // The root takes its id before the first byte is written because the header contains
            // it. The counter starts at 1, so the root's id is 1.
            std::int32_t rootId = lookup(nodeKey(root)).first;
            u8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
            i32(rootId);
            i32(-1);
            i32(1);
            i32(0);
            queue_.push_back(root);
            // Goes by index and not by iterator, since writeTop can append to queue_ and move its
            // elements.
            for (std::size_t next = 0; next < queue_.size(); ++next) {
                // A copy, for the same reason: a reference into queue_ could dangle while the node
                // is being written.
                const Value node = queue_[next];
                // The id was given when the node was queued, so the find succeeds for each queued
                // node.
                writeTop(node, *ids_.find(nodeKey(node)));
            }
            begin(RecordType::MessageEnd);
            out_.resize(used_);
            result.bytes = std::move(out_);
        } catch (const Failure& f) {
            // The bytes written so far stay behind in out_, so a failed result carries no partial
            // stream.
            result.error = f.message;
        }
        return result;
    }

private:
    static bool isReferenceNode(const Value& v) {
        return std::holds_alternative<String*>(v) || std::holds_alternative<Object*>(v) ||
               std::holds_alternative<Array*>(v);
    }
    static const void* nodeKey(const Value& v) {
        if (auto* s = std::get_if<String*>(&v)) return *s;
        if (auto* o = std::get_if<Object*>(&v)) return *o;
        return std::get<Array*>(v);
    }

    // ---- bytes ----
    // The output grows in large steps and is cut to its size at the end: bytes are stored
    // through a pointer, not pushed one by one.
    std::uint8_t* room(std::size_t n) {
        // At least doubles: with 16384 bytes, 16380 of them used, a request for 8 grows the buffer
        // to 32768. The pointer returned holds until the next call, which may move the buffer.
        if (out_.size() - used_ < n) out_.resize(std::max(2 * out_.size(), used_ + n));
        std::uint8_t* at = out_.data() + used_;
        used_ += n;
        return at;
    }
    void u8(std::uint8_t b) { *room(1) = b; }
    void append(const void* p, std::size_t n) {
        // An empty view may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (n) std::memcpy(room(n), p, n);
    }
    template <class U>
    void little(U v) {
        std::uint8_t* at = room(sizeof(U));
        // Shifting gives the low byte first on any machine: 0x01020304 is stored as 04 03 02 01.
        for (std::size_t i = 0; i < sizeof(U); ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void u32(std::uint32_t v) { little(v); }
    void u64(std::uint64_t v) { little(v); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void str(std::string_view s) {
        if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw Failure{"a string longer than 2 GiB"};
        }
        auto n = static_cast<std::uint32_t>(s.size());
        std::uint8_t prefix[5];
        std::size_t used = 0;
        // The length goes out seven bits at a time, low bits first, with the high bit set while
        // more follow: 300 becomes AC 02. The limit checked above needs 31 bits, so five bytes are
        // enough. An empty string still writes one zero byte, as the loop runs at least once.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            prefix[used++] = n ? (b | 0x80) : b;
        } while (n);
        append(prefix, used);
        append(s.data(), s.size());
    }
    void utf8Char(char16_t c) {
        // One UTF-16 unit never needs four UTF-8 bytes, so three branches cover it: U+20AC becomes
        // E2 82 AC. Half of a surrogate pair has no encoding of its own and becomes U+FFFD.
        std::uint32_t cp = (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;  // a lone surrogate
        if (cp < 0x80) {
            u8(static_cast<std::uint8_t>(cp));
        } else if (cp < 0x800) {
            u8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
            u8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            u8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
            u8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            u8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        }
    }

    // Every record starts by closing the run of null items before it.
    void begin(RecordType type) {
        flushNulls();
        u8(static_cast<std::uint8_t>(type));
    }
    void flushNulls() {
        if (pendingNulls_ == 0) return;
        std::int32_t n = pendingNulls_;
        // One null takes one byte, a run of 2 to 255 takes two, and a longer one takes five: 300
        // nulls cost five bytes instead of 300.
        pendingNulls_ = 0;
        if (n == 1) {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (n < 256) {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
            u8(static_cast<std::uint8_t>(n));
        } else {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
            i32(n);
        }
    }

    // ---- ids ----
    std::int32_t next() {
        // counter_ has 64 bits, so this comparison works at the limit without the counter
        // overflowing first.
        if (counter_ >= std::numeric_limits<std::int32_t>::max()) throw Failure{"more than 2^31 objects"};
        return static_cast<std::int32_t>(counter_++);
    }
    std::pair<std::int32_t, bool> lookup(const void* key) {
        // Answers a repeat of the last key without the table, as when an array holds the same
        // string many times in a row.
        if (key == prev_) return {prevId_, false};
        // The number is taken before the table is asked, so a key already known uses one up. Ids
        // are unique and rising but can have gaps.
        std::int32_t n = next();
        auto [id, inserted] = ids_.tryEmplace(key, n);
        prev_ = key;
        prevId_ = *id;
        return {*id, inserted};
    }
    // The library's id; `name` lives as long as the graph, so its address finds it again
    // without comparing the long name.
    std::int32_t library(const std::string& name) {
        if (const std::int32_t* known = libraryAt_.find(&name)) return *known;
        std::int32_t id = libraryNamed(name);
        libraryAt_.tryEmplace(&name, id);
        return id;
    }
    std::int32_t libraryNamed(const std::string& name) {
        // The system library gets no record. A system class is written with a record type that has
        // no library id, so the 0 is not needed there.
        if (name.empty() || name == kMscorlib) return 0;
        // A file names one library or two: a look along them beats hashing the long name.
        for (const auto& [known, id] : libraries_) {
            if (known == name) return id;
        }
        // The copy's address is the key under which the library shares the id table with the
        // nodes. A deque keeps its elements in place; a vector would move them and leave the key
        // pointing at freed memory.
        const void* key = &libraryKeys_.emplace_back(name);
        std::int32_t id = lookup(key).first;
        // A new library is written at once, wherever the output stands. Callers must therefore
        // name the libraries they need before they begin a record; begin puts out the pending
        // nulls of an enclosing array first.
        begin(RecordType::BinaryLibrary);
        i32(id);
        str(name);
        libraries_.emplace_back(name, id);
        return id;
    }
    void arrayLibrary(const Array& a) {
        if (a.item.kind == BinaryType::Class) library(a.item.library);
    }

    // ---- values ----
    void raw(PrimitiveType type, const Value& v, const Where& where) {
        // The common kinds first, each checked by the variant itself.
        if (type == PrimitiveType::Int32) {
            if (const auto* i = std::get_if<std::int32_t>(&v)) return i32(*i);
        } else if (type == PrimitiveType::Single) {
            if (const auto* f = std::get_if<float>(&v)) return u32(std::bit_cast<std::uint32_t>(*f));
        } else if (type == PrimitiveType::Boolean) {
            if (const auto* b = std::get_if<bool>(&v)) return u8(*b ? 1 : 0);
        }
        // A value that fails its quick check above also ends up here: an Int32 slot holding a
        // float is refused. Declared primitives are stored without a type tag, so a value of
        // another size would shift everything after it.
        if (primitiveTypeOf(v) != type || !isValuePrimitive(type)) {
            throw Failure{where.text() + " is declared " + std::string(primitiveName(type)) + " but holds " + describe(v)};
        }
        switch (type) {
            case PrimitiveType::Boolean: u8(std::get<bool>(v) ? 1 : 0); break;
            case PrimitiveType::Byte: u8(std::get<std::uint8_t>(v)); break;
            case PrimitiveType::SByte: u8(static_cast<std::uint8_t>(std::get<std::int8_t>(v))); break;
            case PrimitiveType::Int16:
                u8(static_cast<std::uint8_t>(std::get<std::int16_t>(v)));
                // Goes through the unsigned type so that the shift works on the plain bit pattern:
                // -2 is FFFE and is written as FE FF.
                u8(static_cast<std::uint8_t>(static_cast<std::uint16_t>(std::get<std::int16_t>(v)) >> 8));
                break;
            case PrimitiveType::UInt16:
                u8(static_cast<std::uint8_t>(std::get<std::uint16_t>(v)));
                u8(static_cast<std::uint8_t>(std::get<std::uint16_t>(v) >> 8));
                break;
            case PrimitiveType::Int32: i32(std::get<std::int32_t>(v)); break;
            case PrimitiveType::UInt32: u32(std::get<std::uint32_t>(v)); break;
            case PrimitiveType::Int64: u64(static_cast<std::uint64_t>(std::get<std::int64_t>(v))); break;
            case PrimitiveType::UInt64: u64(std::get<std::uint64_t>(v)); break;
            case PrimitiveType::Single: u32(std::bit_cast<std::uint32_t>(std::get<float>(v))); break;
            case PrimitiveType::Double: u64(std::bit_cast<std::uint64_t>(std::get<double>(v))); break;
            // A Char takes one to three bytes, unlike the fixed-size numbers, so the length of a
            // Char array cannot be worked out from its count.
            case PrimitiveType::Char: utf8Char(std::get<Char>(v).code); break;
            case PrimitiveType::Decimal: str(std::get<Decimal>(v).text); break;
            case PrimitiveType::TimeSpan: u64(static_cast<std::uint64_t>(std::get<TimeSpan>(v).ticks)); break;
            case PrimitiveType::DateTime: u64(std::get<DateTime>(v).raw); break;
            default: break;
        }
    }

    // A value in a slot that is not declared primitive: null, a reference, an inline string or
    // struct, or a boxed primitive when the slot is typed Object.
    void reference(const Value& v, bool objectTyped, bool arrayItem, const Where& where) {
        if (isNull(v)) {
            if (arrayItem) {
                // Array nulls are only counted here; the next begin or the end of the array writes
                // the run. A class member gets its own ObjectNull record, so no run spans members.
                ++pendingNulls_;
            } else {
                begin(RecordType::ObjectNull);
            }
            return;
        }
        // The first use of a string carries its text in place and later uses refer to its id.
        // Strings met here are never queued, unlike objects and arrays.
        if (auto* s = std::get_if<String*>(&v)) {
            auto [id, isNew] = lookup(*s);
            if (isNew) {
                begin(RecordType::BinaryObjectString);
                i32(id);
                str((*s)->text);
            } else {
                begin(RecordType::MemberReference);
                i32(id);
            }
            return;
        }
        // A struct gets a fresh negative number, for example -7 when the counter stands at 7, and
        // is not entered in the id table: the same Object in two slots is written out twice. In a
        // slot typed Object it is boxed and takes the path of ordinary objects below.
        if (auto* o = std::get_if<Object*>(&v); o && (*o)->cls->valueType && !objectTyped) {
            writeClass(**o, -next());
            return;
        }
        if (isReferenceNode(v)) {
            auto [id, isNew] = lookup(nodeKey(v));
            // The node is queued at its first use and the reference may come before its record.
            // Because nothing is written recursively here, long chains do not deepen the stack,
            // and cycles end at the second visit.
            if (isNew) queue_.push_back(v);
            begin(RecordType::MemberReference);
            i32(id);
            return;
        }
        // What is left is a primitive, which can be boxed only in an Object slot. There its type
        // code precedes the value, since the slot's declaration does not tell the type.
        if (!objectTyped) throw Failure{where.text() + " holds " + describe(v) + " where a reference is declared"};
        begin(RecordType::MemberPrimitiveTyped);
        u8(static_cast<std::uint8_t>(primitiveTypeOf(v)));
        raw(primitiveTypeOf(v), v, where);
    }

    // Strings, objects and their arrays add nothing here, because the kind byte already says it
    // all.
    void typeInfo(const TypeSpec& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!isValuePrimitive(t.primitive)) throw Failure{"a primitive type without a valid code"};
                u8(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass: str(t.className); break;
            case BinaryType::Class:
                str(t.className);
                // prepareLibraries or arrayLibrary has already written this library, so the call
                // just finds its id. A first use at this point would put a library record in the
                // middle of this one.
                i32(library(t.library));
                break;
            default: break;
        }
    }

    // A class record from the class's name to its members' kinds.
    void description(const ClassInfo& cls) {
        // All names come before all kinds. None of these bytes depends on ids, which is what lets
        // KnownDescriptions reuse them in other streams.
        str(cls.name);
        i32(static_cast<std::int32_t>(cls.members.size()));
        for (const Member& m : cls.members) str(m.name);
        for (const Member& m : cls.members) u8(static_cast<std::uint8_t>(m.type.kind));
    }

    // ---- records ----
    void writeTop(const Value& node, std::int32_t id) {
        // Only a string that is the root itself gets here.
        if (auto* s = std::get_if<String*>(&node)) {
            begin(RecordType::BinaryObjectString);
            i32(id);
            str((*s)->text);
        } else if (auto* a = std::get_if<Array*>(&node)) {
            writeArray(**a, id);
        } else {
            writeClass(*std::get<Object*>(node), id);
        }
    }

    // The libraries a class record and its members need are written before the record.
    void prepareLibraries(const Object& o) {
        library(o.cls->library);
        for (std::size_t i = 0; i < o.members.size(); ++i) {
            const TypeSpec& t = o.cls->members[i].type;
            if (t.kind == BinaryType::Primitive || t.kind == BinaryType::String) continue;
            if (t.kind == BinaryType::Class) library(t.library);
            // The value's own class can come from another library than the declared type, above
            // all in a slot typed Object, so both are named.
            if (auto* m = std::get_if<Object*>(&o.members[i])) library((*m)->cls->library);
            if (auto* a = std::get_if<Array*>(&o.members[i])) arrayLibrary(**a);
        }
    }

    void writeClass(const Object& o, std::int32_t id) {
        const ClassInfo& cls = *o.cls;
        // Checked before anything is written or indexed, since the loops below read values and
        // members by the same position.
        if (o.members.size() != cls.members.size()) {
            throw Failure{"an object of " + cls.name + " has " + std::to_string(o.members.size()) +
                          " values for " + std::to_string(cls.members.size()) + " members"};
        }
        // The matching decrement is skipped when something throws, which does no harm because the
        // Writer is dropped after a failure.
        if (++depth_ > kMaxStructDepth) throw Failure{"structs nested deeper than 64 in " + cls.name};
        prepareLibraries(o);
        // The same class object again (the common case) is found without hashing its name.
        const std::int32_t* again = classesByInfo_.find(&cls);
        const Written* seen = again ? nullptr : writtenNamed(cls.name);
        if (again) {
            begin(RecordType::ClassWithId);
            i32(id);
            i32(*again);
        } else if (seen && (seen->cls == &cls || sameMembers(*seen->cls, cls))) {
            // Another ClassInfo with the same name and members can share the earlier record. Its
            // address is noted so that the next object of it skips the comparison. Members must
            // match because ClassWithId names no types: a reader takes the layout from the record
            // referred to.
            classesByInfo_.tryEmplace(&cls, seen->id);
            begin(RecordType::ClassWithId);
            i32(id);
            i32(seen->id);
        } else {
            bool system = cls.isSystem();
            begin(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            i32(id);
            if (const std::string* known = knownDescriptions().find(&cls)) {
                append(known->data(), known->size());
            } else {
                // Keeps an offset and not a pointer, because description may grow out_ and move
                // it. The view is built afterwards and copied by add before anything else is
                // written.
                const std::size_t start = used_;
                description(cls);
                knownDescriptions().add(o.cls, {reinterpret_cast<const char*>(out_.data() + start), used_ - start});
            }
            // Kept out of the cached bytes because it can contain library ids, which differ from
            // stream to stream.
            for (const Member& m : cls.members) typeInfo(m.type);
            if (!system) i32(library(cls.library));
            // Only the first record of a name is remembered, as the formatter does.
            if (!seen) {
                // A second layout under a known name is not entered, so each object of it gets a
                // full record. This happens to dictionaries without pairs once one with pairs has
                // been written.
                classes_.push_back(Written{cls.name, id, &cls});
                classesByInfo_.tryEmplace(&cls, id);
            }
        }
        for (std::size_t i = 0; i < cls.members.size(); ++i) {
            const Member& m = cls.members[i];
            if (m.type.kind == BinaryType::Primitive) {
                raw(m.type.primitive, o.members[i], Where{&cls, &m});
            } else {
                reference(o.members[i], m.type.kind == BinaryType::Object, false, Where{&cls, &m});
            }
        }
        --depth_;
    }

    void writeArray(const Array& a, std::int32_t id) {
        // Negative lengths are refused first, since two of them could multiply to a believable
        // item count.
        for (std::int32_t n : a.lengths) {
            if (n < 0) throw Failure{"an array with a negative length"};
        }
        // The product of the lengths must equal the number of items: lengths 2 and 3 need exactly
        // 6. A reader learns the count from the lengths alone.
        std::optional<std::size_t> total = Array::itemCount(a.lengths);
        if (a.lengths.empty() || !total || *total != a.items.size() || a.lowerBounds.size() != a.lengths.size()) {
            throw Failure{"an array whose lengths do not match its items"};
        }
        // Has to come before the begin calls below, so that the library stands ahead of the array
        // record.
        arrayLibrary(a);
        // The three short record types store one length and no shape or bounds, so they fit only a
        // plain array starting at 0. Arrays of classes or of arrays use BinaryArray, which can
        // describe its item type.
        bool simple = a.shape == ArrayShape::Single && a.lengths.size() == 1 && a.lowerBounds[0] == 0;
        if (simple && a.item.kind == BinaryType::Primitive) {
            if (!isValuePrimitive(a.item.primitive)) throw Failure{"a primitive array without a valid item type"};
            begin(RecordType::ArraySinglePrimitive);
            i32(id);
            i32(a.lengths[0]);
            u8(static_cast<std::uint8_t>(a.item.primitive));
        } else if (simple && (a.item.kind == BinaryType::String || a.item.kind == BinaryType::Object)) {
            begin(a.item.kind == BinaryType::String ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
            i32(id);
            i32(a.lengths[0]);
        } else {
            begin(RecordType::BinaryArray);
            i32(id);
            u8(static_cast<std::uint8_t>(a.shape));
            i32(static_cast<std::int32_t>(a.lengths.size()));
            for (std::int32_t n : a.lengths) i32(n);
            // Only the offset shapes have room for lower bounds in the record; for the others the
            // shape itself says there are none.
            if (a.shape == ArrayShape::SingleOffset || a.shape == ArrayShape::JaggedOffset ||
                a.shape == ArrayShape::RectangularOffset) {
                for (std::int32_t b : a.lowerBounds) i32(b);
            }
            u8(static_cast<std::uint8_t>(a.item.kind));
            typeInfo(a.item);
        }
        const Where where{};
        for (const Value& v : a.items) {
            if (a.item.kind == BinaryType::Primitive) {
                raw(a.item.primitive, v, where);
            } else {
                reference(v, a.item.kind == BinaryType::Object, true, where);
            }
        }
        // Nulls at the end of the array have no following item to flush them. Left pending, they
        // would come out at the start of the next record.
        flushNulls();
    }

    // A class record written, by the name of its class (which lives as long as the graph).
    struct Written {
        std::string_view name;
        std::int32_t id;
        const ClassInfo* cls;
    };
    // A file has a few dozen classes: a look along them beats hashing their long names.
    const Written* writtenNamed(std::string_view name) const {
        for (const Written& w : classes_) {
            if (w.name == name) return &w;
        }
        return nullptr;
    }

    std::vector<std::uint8_t> out_;
    // out_.size() is the space made ready, not the length of the output; the bytes past used_ are
    // filler until run cuts them off.
    std::size_t used_ = 0;  // bytes of out_ written
    std::int64_t counter_ = 1;
    const void* prev_ = nullptr;
    std::int32_t prevId_ = 0;
    // The tables below live as long as one write: blocks a thread keeps hold them.
    std::pmr::monotonic_buffer_resource scratch_{16384, heapBlocks()};
    // This table and the other users of scratch_ are declared after it, so they are destroyed
    // before the memory they stand in.
    PointerMap<std::int32_t> ids_{&scratch_};
    std::pmr::vector<Value> queue_{&scratch_};  // objects to write at top level, in first-seen order
    std::vector<std::pair<std::string, std::int32_t>> libraries_;
    std::deque<std::string> libraryKeys_;  // their addresses stand for the libraries in lookups
    std::pmr::vector<Written> classes_{&scratch_};
    PointerMap<std::int32_t> classesByInfo_{&scratch_};  // the records above, by class object
    PointerMap<std::int32_t> libraryAt_{&scratch_};      // library ids by the address of a name
    // Raised only by array items, and back to zero before any record begins.
    std::int32_t pendingNulls_ = 0;
    int depth_ = 0;
};

}  // namespace

// Each call has its own Writer, so concurrent writes share just the description cache, which does
// its own locking.
WriteResult write(const Value& root) { return Writer{}.run(root); }

}  // namespace nrbf
