/*
 * Decodes a BinaryFormatter stream held in memory into a graph of nodes with a root value, or into
 * an error with its byte offset. One cursor moves forward through the bytes: the top-level loop
 * hands each record to its reader, and class and array readers come back through the slot reader
 * for nested records, with a depth limit on that recursion. Nodes are registered by id as they are
 * made, while references are only noted and patched once the end record is reached, so a reference
 * may precede its object. Typed class descriptions and library names are shared by the whole
 * program, between threads, and a document copies a shared class before changing it into a struct.
 */
#include "nrbf/Reader.h"

#include "nrbf/PointerMap.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>

namespace nrbf {
namespace {

// Thrown from any depth of nested records and caught in Reader::run, which turns it into the
// result's Error; the record readers therefore return plain pointers and counts, with no error
// codes to pass up.
struct Failure {
    std::size_t offset;
    std::string message;
};

// Sizes the two dimension buffers on the stack of readArray, so a rank from the stream has to be
// checked against it before the first length is stored.
constexpr std::size_t kMaxRank = 32;

// The classes of typed class records read before, by their bytes (from the class name to the
// library id) with the names of the libraries they refer to: a save file spends most of its
// bytes on a dozen long generic class names, the same in every file of the game. A class found
// here is shared by the documents that read it and never changed; a document that finds it is a
// struct after all gets a copy of its own.
class ClassCache {
public:
    // Once this many are held, add drops what it is given; the document that read the class goes
    // on using it, and later files read that description in full.
    static constexpr std::size_t kMaxEntries = 64;

    // Entries are only ever added, each whole before the count that shows it: a reader looks
    // without a lock.
    // The entry stays where it is, unchanged, for the rest of the program.
    const std::shared_ptr<ClassInfo>* find(std::string_view key) const {
        // Pairs with the release store in add: a thread that sees the count n also sees the n
        // entries below it completely written, which is what makes the scan correct without the
        // mutex.
        const std::size_t n = count_.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < n; ++i) {
            if (entries_[i].first == key) return &entries_[i].second;
        }
        return nullptr;
    }
    // The key is not looked up again under the lock, so two threads that both missed the same
    // record can each add it; find then returns the earlier entry.
    void add(std::string_view key, std::shared_ptr<ClassInfo> cls) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Relaxed is enough here, as only writers change the count and the mutex already orders
        // them.
        const std::size_t n = count_.load(std::memory_order_relaxed);
        if (n >= kMaxEntries) return;
        entries_[n] = {std::string(key), std::move(cls)};
        count_.store(n + 1, std::memory_order_release);
    }

private:
    std::mutex mutex_;  // between writers
    std::array<std::pair<std::string, std::shared_ptr<ClassInfo>>, kMaxEntries> entries_;
    std::atomic<std::size_t> count_{0};
};

// The library names of the files read, each kept once for the program (a save file names one
// library): only ever added, each whole before the count that shows it, so a look needs no lock.
class LibraryNames {
public:
    static constexpr std::size_t kMax = 64;

    // The kept name equal to `name`, keeping it first if need be; nullptr once full.
    const std::string* keep(std::string_view name) {
        if (const std::string* known = find(name)) return known;
        std::lock_guard<std::mutex> lock(mutex_);
        // Looks again under the lock, since another thread may have added the name after the first
        // look. A second copy would have another address, and ClassCache keys identify a kept name
        // by its address.
        if (const std::string* known = find(name)) return known;
        const std::size_t n = count_.load(std::memory_order_relaxed);
        if (n >= kMax) return nullptr;
        names_[n] = &store_.emplace_back(name);
        count_.store(n + 1, std::memory_order_release);
        return names_[n];
    }

private:
    const std::string* find(std::string_view name) const {
        const std::size_t n = count_.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < n; ++i) {
            if (*names_[i] == name) return names_[i];
        }
        return nullptr;
    }
    std::mutex mutex_;
    std::deque<std::string> store_;  // entries stay where they are as others are added
    std::array<const std::string*, kMax> names_{};
    std::atomic<std::size_t> count_{0};
};

LibraryNames& libraryNames() {
    static LibraryNames* const names = new LibraryNames;  // never destroyed: readers may outlive statics
    return *names;
}

ClassCache& classCache() {
    static ClassCache* const cache = new ClassCache;  // never destroyed: documents may outlive statics
    return *cache;
}

// Empty for a byte that names no record type, such as the gap from 18 to 20; unexpected() relies
// on that to word its message. Casting an arbitrary byte is well defined because the enum has a
// fixed underlying type.
std::string_view recordName(std::uint8_t t) {
    switch (static_cast<RecordType>(t)) {
        case RecordType::SerializedStreamHeader: return "SerializationHeader";
        case RecordType::ClassWithId: return "ClassWithId";
        case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
        case RecordType::ClassWithMembers: return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString: return "BinaryObjectString";
        case RecordType::BinaryArray: return "BinaryArray";
        case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case RecordType::MemberReference: return "MemberReference";
        case RecordType::ObjectNull: return "ObjectNull";
        case RecordType::MessageEnd: return "MessageEnd";
        case RecordType::BinaryLibrary: return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject: return "ArraySingleObject";
        case RecordType::ArraySingleString: return "ArraySingleString";
        case RecordType::MethodCall: return "MethodCall";
        case RecordType::MethodReturn: return "MethodReturn";
    }
    return {};
}

// The high four bits give the first digit and the low four the second: 31 is 1 and 15, so "0x1F".
std::string hexByte(std::uint8_t b) {
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// The fewest bytes one raw value of the type takes.
std::size_t minimumSize(PrimitiveType t) {
    // A lower bound, used to refuse an array that cannot fit in the bytes left. Char and Decimal
    // take the default of 1: a Char is one to three bytes here, and a Decimal has at least its
    // length byte, so a valid array is not refused for being short.
    switch (t) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 1;
    }
}

// Good for one run: the cursor only moves forward and run gives the graph away. The input is
// viewed, not copied, and must stay in place until run returns.
class Reader {
public:
    // The sizes of the graph and the scratch memory are estimates, and both grow when needed;
    // tableIds_ is a real bound that tableOf checks. For 4000 bytes the graph expects 12000, the
    // scratch memory starts at 12000 and ids up to 8016 use the tables; for 100 bytes the scratch
    // memory starts at its minimum of 1024.
    Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : in_(bytes),
          limits_(options),
          graph_(std::make_unique<Graph>(3 * bytes.size())),
          tableIds_(std::min<std::size_t>(2 * bytes.size() + 16, 1u << 20)),
          scratch_(std::clamp<std::size_t>(3 * bytes.size(), 1024, 1u << 20), heapBlocks()) {
        // A container that outgrows its block in monotonic memory leaves the old block unused
        // until the reader is gone, so room is made up front.
        classes_.reserve(32);
        libraries_.reserve(4);
        sharedClasses_.reserve(32);
        key_.reserve(1024);
        // About one object per 40 bytes in the game's files; a guess, not a limit.
        table_.reserve(std::min<std::size_t>(bytes.size() / 16 + 8, tableIds_ + 1));
        fixups_.reserve(std::min<std::size_t>(bytes.size() / 40 + 8, 4096));
    }

    // Reads the header, then top-level records up to MessageEnd, then settles what had to wait for
    // the whole stream: struct classes, references and the root. Bytes after MessageEnd are not
    // looked at. Only Failure is caught, so an exception such as std::bad_alloc passes on to the
    // caller.
    ReadResult run() {
        ReadResult result;
        try {
            if (in_.empty()) fail(0, "the file is empty; expected the header record (0x00)");
            std::uint8_t first = u8("the header");
            if (first != 0) {
                fail(0, "not a BinaryFormatter stream: it starts with " + hexByte(first) +
                            ", expected the header record (0x00)");
            }
            std::int32_t rootId = i32("the header");
            i32("the header");  // header id
            // Taken before the two numbers are read, so that the error points at the major
            // version, at offset 9 (one byte and two Int32s come before it), rather than past the
            // minor one.
            std::size_t versionAt = pos_;
            std::int32_t major = i32("the header");
            std::int32_t minor = i32("the header");
            if (major != 1 || minor != 0) {
                fail(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                                    ", expected 1.0");
            }
            for (bool done = false; !done;) {
                std::size_t at = pos_;
                // Input that stops between two records fails here: without a MessageEnd the stream
                // does not count as complete.
                std::uint8_t t = u8("the stream (expected a record or MessageEnd)");
                switch (static_cast<RecordType>(t)) {
                    case RecordType::MessageEnd: done = true; break;
                    case RecordType::BinaryLibrary: library(at); break;
                    // The pointers that the object readers return are dropped at this level, as
                    // define has already recorded the nodes by id. The depth starts at 0, and
                    // false says that a class met here is no inline struct.
                    case RecordType::ClassWithId:
                    case RecordType::SystemClassWithMembers:
                    case RecordType::ClassWithMembers:
                    case RecordType::SystemClassWithMembersAndTypes:
                    case RecordType::ClassWithMembersAndTypes: readClass(t, at, 0, false); break;
                    case RecordType::BinaryObjectString: readString(at); break;
                    case RecordType::BinaryArray:
                    case RecordType::ArraySinglePrimitive:
                    case RecordType::ArraySingleObject:
                    case RecordType::ArraySingleString: readArray(t, at, 0); break;
                    default: fail(at, unexpected(t, "a top-level record (an object, array, string or library)"));
                }
            }
            // Objects of a shared class that turned out to be a struct take the document's copy.
            for (const auto& [shared, own] : retyped_) {
                // Needed for the objects made before the class was met inline: they still hold the
                // shared description. Those read afterwards took the copy from classes_. Waiting
                // until the records are read means one pass over the objects for each such class.
                for (Object& o : graph_->objects()) {
                    if (o.cls.get() == shared) o.cls = own;
                }
            }
            // A reference can name an object that comes later, or one that is still being read
            // when objects form a cycle, so none is resolved before this point. The slots are
            // still where they were noted, because members and items get their full number before
            // the first is read and are not resized afterwards.
            for (const Fixup& f : fixups_) {
                const Value* node = defined(f.id);
                if (!node) fail(f.offset, "a reference to object " + std::to_string(f.id) + ", which the file never defines");
                *f.slot = *node;
            }
            const Value* root = defined(rootId);
            // Offset 1 is where the root id stands, right after the header's type byte.
            if (!root) fail(1, "the header names object " + std::to_string(rootId) + " as the root, which the file never defines");
            result.document.root = *root;
            result.document.graph = std::move(graph_);
        } catch (const Failure& f) {
            // A failed read returns no partial document: the nodes made so far stay in graph_ and
            // are destroyed with the reader.
            result.error = Error{f.offset, f.message};
            result.document = Document{};
        }
        return result;
    }

private:
    // A reference waiting for its object. The slot points into the values of a node, so these must
    // not move before run patches them; the offset is that of the reference record, for the error
    // if the id is never defined.
    struct Fixup {
        Value* slot;
        std::int32_t id;
        std::size_t offset;
    };

    // Being noreturn, it lets functions such as primitive end a switch with a failing default and
    // no return after it.
    [[noreturn]] static void fail(std::size_t at, std::string message) { throw Failure{at, std::move(message)}; }

    // Tells a known record in the wrong place from a byte that is none: 11 gives "found a
    // MessageEnd record (11) where ...", while 99 gives "found byte 0x63, which is no record type,
    // where ...".
    static std::string unexpected(std::uint8_t t, std::string_view expected) {
        std::string_view name = recordName(t);
        std::string found = name.empty() ? "byte " + hexByte(t) + ", which is no record type,"
                                         : "a " + std::string(name) + " record (" + std::to_string(t) + ")";
        return "found " + found + " where " + std::string(expected) + " was expected";
    }

    // ---- bytes ----
    std::size_t remaining() const { return in_.size() - pos_; }
    // Compares with what is left instead of adding n to pos_, a sum that could wrap for a huge n.
    // It relies on pos_ not passing the end of the input, which holds because the cursor is
    // advanced only after a check like this one.
    void need(std::size_t n, const char* what) {
        if (remaining() < n) fail(pos_, std::string("the file ends inside ") + what);
    }
    std::uint8_t u8(const char* what) {
        need(1, what);
        return in_[pos_++];
    }
    template <std::size_t N>
    std::uint64_t little(const char* what) {
        need(N, what);
        std::uint64_t v = 0;
        // Copying N bytes to the front of v sets its low bytes only on a little-endian machine;
        // the loop builds the same number elsewhere. The bytes 2C 01 give 0x012C, or 300, and the
        // bytes of v above N stay zero.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, in_.data() + pos_, N);
        } else {
            for (std::size_t i = 0; i < N; ++i) v |= static_cast<std::uint64_t>(in_[pos_ + i]) << (8 * i);
        }
        pos_ += N;
        return v;
    }
    // Narrowed to 32 unsigned bits first, then taken as signed, so that FF FF FF FF becomes -1 and
    // not 4294967295.
    std::int32_t i32(const char* what) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(little<4>(what))); }
    // A count of things that each take at least `minBytes` bytes of what follows.
    std::int32_t count(const char* what, std::size_t minBytes) {
        std::size_t at = pos_;
        std::int32_t n = i32(what);
        if (n < 0) fail(at, std::string("a negative count (") + std::to_string(n) + ") in " + what);
        // Checked before the caller sizes anything by the count, so a short stream cannot ask for
        // a huge allocation. With 100 bytes left and 2 bytes for each thing, 50 passes and 51
        // fails. Dividing avoids an overflowing product; minBytes must not be zero.
        if (static_cast<std::size_t>(n) > remaining() / minBytes) {
            fail(at, std::string("a count of ") + std::to_string(n) + " in " + what + " is more than the " +
                         std::to_string(remaining()) + " bytes left can hold");
        }
        return n;
    }
    std::string str(const char* what) { return std::string(view(what)); }
    // A string of the stream, where it stands in the input.
    std::string_view view(const char* what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        // The length comes in groups of seven bits, lowest first, with the top bit set while more
        // follow: AC 02 is 44 + (2 << 7) = 300. The shifts 0, 7, 14, 21 and 28 are the five bytes
        // allowed, so a shift above 28 means a sixth. The view returned points into the input, and
        // whatever outlives the read has to copy it.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) fail(at, std::string("a string length of more than 5 bytes in ") + what);
            std::uint8_t b = u8(what);
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) || length > remaining()) {
            fail(at, "a string of " + std::to_string(length) + " bytes in " + what + ", but only " +
                         std::to_string(remaining()) + " bytes are left");
        }
        std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // A primitive value written straight into its slot: a Value returned through the stack
    // and copied would be stored in parts and loaded whole, which the processor does slowly.
    void primitiveInto(PrimitiveType t, Value& out) {
        // The three cases must consume the same bytes and give the same values as their
        // counterparts in primitive, which handles the other types and single values outside class
        // members.
        const char* what = "a primitive value";
        switch (t) {
            case PrimitiveType::Boolean: out.emplace<bool>(u8(what) != 0); return;
            case PrimitiveType::Int32: out.emplace<std::int32_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(little<4>(what)))); return;
            case PrimitiveType::Single: out.emplace<float>(std::bit_cast<float>(static_cast<std::uint32_t>(little<4>(what)))); return;
            default: out = primitive(t);
        }
    }
    Value primitive(PrimitiveType t) {
        const char* what = "a primitive value";
        // Type codes from the stream have passed isValuePrimitive, but a member type taken from
        // limits_.classes has not, so the default can still be reached.
        switch (t) {
            case PrimitiveType::Boolean: return u8(what) != 0;
            case PrimitiveType::Byte: return u8(what);
            case PrimitiveType::SByte: return static_cast<std::int8_t>(u8(what));
            case PrimitiveType::Int16: return static_cast<std::int16_t>(little<2>(what));
            case PrimitiveType::UInt16: return static_cast<std::uint16_t>(little<2>(what));
            case PrimitiveType::Int32: return static_cast<std::int32_t>(static_cast<std::uint32_t>(little<4>(what)));
            case PrimitiveType::UInt32: return static_cast<std::uint32_t>(little<4>(what));
            case PrimitiveType::Int64: return static_cast<std::int64_t>(little<8>(what));
            case PrimitiveType::UInt64: return little<8>(what);
            case PrimitiveType::Single: return std::bit_cast<float>(static_cast<std::uint32_t>(little<4>(what)));
            case PrimitiveType::Double: return std::bit_cast<double>(little<8>(what));
            case PrimitiveType::Char: return readChar();
            // The digits are copied into the graph because a Decimal only views its text, and the
            // input need not outlive the read. They are kept as written and not checked to be a
            // number.
            case PrimitiveType::Decimal: return Decimal{graph_->text(view("a Decimal value"))};
            case PrimitiveType::TimeSpan: return TimeSpan{static_cast<std::int64_t>(little<8>(what))};
            case PrimitiveType::DateTime: return DateTime{little<8>(what)};
            default: fail(pos_, "a primitive of unknown type " + std::to_string(static_cast<int>(t)));
        }
    }
    // The items of a primitive array; the common types in one run, the bytes checked once.
    // The `n` items of a primitive array, appended; the common types in one run, the bytes
    // checked once.
    template <class T>
    bool rawRun(Array& a, PrimitiveType type, std::size_t n) {
        // The branch for types other than bool reads four bytes for each item, so T must have
        // exactly that size. Returning false means that the type did not match and nothing was
        // read, which lets rawItems try the next one.
        static_assert(sizeof(T) == 1 || sizeof(T) == 4);
        if (a.item.primitive != type) return false;
        need(n * sizeof(T), "a primitive value");
        const std::uint8_t* p = in_.data() + pos_;
        for (std::size_t i = 0; i < n; ++i, p += sizeof(T)) {
            if constexpr (std::is_same_v<T, bool>) {
                a.items.emplace_back(std::in_place_type<bool>, *p != 0);
            } else {
                std::uint32_t u = 0;
                // Put together byte by byte, which suits either byte order and an unaligned
                // position: 00 00 80 3F gives 0x3F800000, the float 1.0.
                for (std::size_t k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(p[k]) << (8 * k);
                a.items.emplace_back(std::in_place_type<T>, std::bit_cast<T>(u));
            }
        }
        pos_ += n * sizeof(T);
        return true;
    }
    // The array must come from unfilledArray, as items are appended here; one that already had its
    // items would end up with twice as many. At most one rawRun matches, and the || chain stops
    // there; the remaining types are read one value at a time, each with its own bounds check.
    void rawItems(Array& a, std::size_t n) {
        if (rawRun<bool>(a, PrimitiveType::Boolean, n) || rawRun<std::int32_t>(a, PrimitiveType::Int32, n) ||
            rawRun<float>(a, PrimitiveType::Single, n)) {
            return;
        }
        for (std::size_t i = 0; i < n; ++i) a.items.push_back(primitive(a.item.primitive));
    }

    Char readChar() {
        std::size_t at = pos_;
        std::uint8_t b = u8("a Char value");
        if (b < 0x80) return Char{b};
        // Lead bytes C2 to DF take one more byte and E0 to EF two. C0 and C1 could only start an
        // overlong form, and F0 and above need two UTF-16 units, so these are refused. E2 82 AC
        // gives 2, then 0x82, then 0x20AC. A lone surrogate is let through: ED A0 80 gives 0xD800,
        // which is a valid single unit.
        int extra = (b >= 0xC2 && b <= 0xDF) ? 1 : (b >= 0xE0 && b <= 0xEF) ? 2 : -1;
        if (extra < 0) fail(at, "a Char value that is not one UTF-8 encoded UTF-16 unit");
        std::uint32_t cp = b & (extra == 1 ? 0x1F : 0x0F);
        for (int i = 0; i < extra; ++i) {
            std::uint8_t c = u8("a Char value");
            if ((c & 0xC0) != 0x80) fail(at, "a Char value with broken UTF-8");
            cp = (cp << 6) | (c & 0x3F);
        }
        return Char{static_cast<char16_t>(cp)};
    }
    PrimitiveType primitiveCode(const char* what) {
        std::size_t at = pos_;
        auto t = static_cast<PrimitiveType>(u8(what));
        if (!isValuePrimitive(t)) {
            fail(at, "primitive type code " + std::to_string(static_cast<int>(t)) + " in " + what +
                         " is not a value type code");
        }
        return t;
    }

    // ---- bookkeeping ----
    // Writers number objects from 1 up and structs from -1 down: those ids index a table (by
    // the id's magnitude), any other goes to a map.
    const std::pmr::vector<Value>* tableOf(std::int32_t id, std::size_t& i) const {
        // Widened before the sign is changed, since the magnitude of the smallest Int32 does not
        // fit in 32 bits. Id 5 is entry 5 of table_ and id -5 is entry 5 of structTable_; id 0
        // goes to the map, so entry 0 of both tables stays unused. The index is set only when a
        // table is returned.
        const std::int64_t magnitude = id < 0 ? -std::int64_t{id} : std::int64_t{id};
        if (id == 0 || static_cast<std::uint64_t>(magnitude) > tableIds_) return nullptr;
        i = static_cast<std::size_t>(magnitude);
        return id > 0 ? &table_ : &structTable_;
    }
    // The pointer is good only until the next define, which may move a table or the map. A null
    // entry can stand for "not defined" because define is given nodes and never a null.
    const Value* defined(std::int32_t id) const {
        std::size_t i = 0;
        if (const std::pmr::vector<Value>* table = tableOf(id, i)) {
            return i < table->size() && !isNull((*table)[i]) ? &(*table)[i] : nullptr;
        }
        return objects_.find(id);
    }
    // Registers a node under its id and counts it against maxNodes. An id can be defined once; the
    // offset passed is that of the record's type byte, so errors point at the start of the record.
    void define(std::int32_t id, Value node, std::size_t at) {
        if (++nodes_ > limits_.maxNodes) fail(at, "more than " + std::to_string(limits_.maxNodes) + " objects");
        bool fresh = false;
        std::size_t i = 0;
        if (const std::pmr::vector<Value>* found = tableOf(id, i)) {
            auto& table = const_cast<std::pmr::vector<Value>&>(*found);
            // At least doubles, so rising ids do not cause a resize each: a table of 64 entries
            // given id 64 grows to 128. The new entries are Null, the first alternative of Value,
            // and so read as not defined.
            if (i >= table.size()) table.resize(std::max(i + 1, table.size() * 2));
            fresh = isNull(table[i]);
            if (fresh) table[i] = node;
        } else {
            fresh = objects_.tryEmplace(id, node).second;
        }
        if (!fresh) fail(at, "object id " + std::to_string(id) + " is defined twice");
    }
    // Called with a class's member count before the object is made. The subtraction cannot wrap,
    // as values_ never exceeds maxValues: with a limit of 10 and 8 spent, 2 more pass and 3 fail.
    void spend(std::size_t values, std::size_t at) {
        if (values > limits_.maxValues - values_) {
            fail(at, "more than " + std::to_string(limits_.maxValues) + " members and array items in all");
        }
        values_ += values;
    }
    const std::string& libraryName(std::int32_t id, std::size_t at) {
        const Library* library = libraries_.find(id);
        if (!library) fail(at, "library " + std::to_string(id) + " is used before a BinaryLibrary record defines it");
        return *library->name;
    }

    // ---- records ----
    void library(std::size_t at) {
        std::int32_t id = i32("a BinaryLibrary record");
        std::string_view name = view("a BinaryLibrary record");
        // A kept name has one address for the whole program, which lets cacheKey use the address
        // in place of the text. When no more names are kept, the reader holds its own copy behind
        // a unique_ptr, so the pointer survives the growth of ownLibraries_.
        Library l{libraryNames().keep(name), true};
        if (!l.name) l = {ownLibraries_.emplace_back(std::make_unique<std::string>(name)).get(), false};
        if (!libraries_.tryEmplace(id, l).second) fail(at, "library id " + std::to_string(id) + " is defined twice");
    }

    String* readString(std::size_t at) {
        std::int32_t id = i32("a BinaryObjectString record");
        String* s = graph_->string(str("a BinaryObjectString record"));
        define(id, s, at);
        return s;
    }

    // The kind is passed in because a class record lists the kinds of all its members first and
    // only then these details, in the same order.
    TypeSpec typeInfo(BinaryType kind, const char* what) {
        TypeSpec t;
        t.kind = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: t.primitive = primitiveCode(what); break;
            case BinaryType::SystemClass: t.className = str(what); break;
            case BinaryType::Class: {
                t.className = str(what);
                std::size_t at = pos_;
                t.library = libraryName(i32(what), at);
                break;
            }
            // String, Object, ObjectArray and StringArray have no further bytes in the stream.
            default: break;
        }
        return t;
    }
    // The type an array's items have, read after its kind: the kept one when the program keeps
    // it (nothing copied), else `made`.
    const TypeSpec& itemType(BinaryType kind, const char* what, TypeSpec& made) {
        // Looks the type up by views into the input and the library name, so a hit allocates
        // nothing. On a miss the result refers to the caller's own `made`, which has to live until
        // the graph has made the array.
        PrimitiveType primitive = PrimitiveType::None;
        std::string_view name, library;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: primitive = primitiveCode(what); break;
            case BinaryType::SystemClass: name = view(what); break;
            case BinaryType::Class: {
                name = view(what);
                std::size_t at = pos_;
                library = libraryName(i32(what), at);
                break;
            }
            default: break;
        }
        if (const TypeSpec* kept = findKeptType(kind, primitive, name, library)) return *kept;
        made = TypeSpec{kind, primitive, std::string(name), std::string(library)};
        return made;
    }
    BinaryType binaryType(const char* what) {
        std::size_t at = pos_;
        std::uint8_t b = u8(what);
        // Checked before the cast, so the switches over BinaryType that follow see only the eight
        // defined kinds.
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            fail(at, "member type code " + std::to_string(b) + " in " + what + " is not a BinaryType (0 to 7)");
        }
        return static_cast<BinaryType>(b);
    }

    // Finds or builds the class, then lets readMembers make the object. There are three ways:
    // ClassWithId reuses the class of an earlier object; a typed record found in the cache is
    // skipped in one jump; anything else is read field by field. Except for ClassWithId, the class
    // is stored under the object's id before the members are read, so that a nested record can
    // already refer to it. The depth check bounds the recursion through readMembers and slot.
    Object* readClass(std::uint8_t t, std::size_t at, std::size_t depth, bool inlineRecord) {
        if (depth > limits_.maxDepth) fail(at, "records nested deeper than " + std::to_string(limits_.maxDepth));
        auto type = static_cast<RecordType>(t);
        const char* what = "a class record";
        std::int32_t id = i32(what);
        std::shared_ptr<ClassInfo> cls;
        if (type == RecordType::ClassWithId) {
            std::size_t metaAt = pos_;
            std::int32_t meta = i32(what);
            const std::shared_ptr<ClassInfo>* known = classes_.find(meta);
            if (!known) {
                fail(metaAt, "a ClassWithId record refers to the class of object " + std::to_string(meta) +
                                 ", which no earlier class record describes");
            }
            spend((*known)->members.size(), at);
            // The usual way out, with nothing copied: the object is not inline, or the class is
            // already marked as a struct, or it belongs to this document alone and may be marked
            // in place.
            if (!inlineRecord || (*known)->valueType || !isShared(**known)) return readMembers(*known, id, at, depth, inlineRecord);
            cls = *known;
            // Marking the shared class would change it for the other documents that hold it, so
            // this one takes a copy, which readMembers then marks. The copy replaces the shared
            // class under each id that used it, and retyped_ remembers the pair for the objects
            // already made.
            auto own = std::make_shared<ClassInfo>(*cls);
            retyped_.emplace_back(cls.get(), own);
            classes_.forEachValue([&](std::shared_ptr<ClassInfo>& c) {
                if (c == cls) c = own;
            });
            cls = own;
        } else {
            bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
            bool user = type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes;
            std::size_t end = 0;
            const bool keyed = typed && cacheKey(user, inlineRecord, end);
            if (const std::shared_ptr<ClassInfo>* known = keyed ? classCache().find(key_) : nullptr) {
                // A description that reads cleanly: only the value budget can refuse it.
                spend((*known)->members.size(), at);
                // Skips the whole description, from the class name to the library id; the next
                // byte belongs to the first member's value.
                pos_ = end;
                if (isShared(**known)) {
                    cls = std::make_shared<ClassInfo>(**known);  // described twice: two classes, as read
                    setClass(id, cls);
                    return readMembers(cls, id, at, depth, inlineRecord);
                }
                sharedClasses_.push_back(known->get());
                setClass(id, *known);
                return readMembers(*known, id, at, depth, inlineRecord);
            }
            cls = std::make_shared<ClassInfo>();
            cls->name = str("a class name");
            // A typed member takes at least two bytes, the length of its name and its kind; an
            // untyped one takes at least the length byte.
            std::int32_t n = count("the member count of a class record", typed ? 2 : 1);
            spend(static_cast<std::size_t>(n), at);
            cls->members.resize(static_cast<std::size_t>(n));
            for (Member& m : cls->members) m.name = str("a member name");
            cls->distinctNames = cls->namesAreDistinct();
            if (typed) {
                // Two passes, as the stream holds the kinds of all members before the details of
                // the first one.
                for (Member& m : cls->members) m.type.kind = binaryType("the member types of a class record");
                for (Member& m : cls->members) m.type = typeInfo(m.type.kind, "the member types of a class record");
            } else if (const ClassInfo* declared = limits_.classes ? limits_.classes->find(cls->name) : nullptr) {
                // Records without types can borrow them from the classes the caller supplied. This
                // decides how the bytes are read: a member declared Primitive is read as a bare
                // value, while one not found stays Object and is read as a record.
                for (Member& m : cls->members) {
                    int i = declared->memberIndex(m.name);
                    if (i >= 0) m.type = declared->members[static_cast<std::size_t>(i)].type;
                }
            }
            if (user) {
                std::size_t libAt = pos_;
                cls->library = libraryName(i32(what), libAt);
            } else {
                cls->library = std::string(kMscorlib);
            }
            setClass(id, cls);
            if (keyed) {
                // Set before the class is added, since from then on other threads can find it. It
                // counts as shared in this document even if the cache was full and did not take
                // it; that costs at most an extra copy.
                cls->valueType = inlineRecord;
                classCache().add(key_, cls);
                sharedClasses_.push_back(cls.get());
            }
        }
        return readMembers(cls, id, at, depth, inlineRecord);
    }

    // A repeated id is overwritten here and not refused; define, which readMembers calls next,
    // reports it as defined twice.
    void setClass(std::int32_t id, const std::shared_ptr<ClassInfo>& cls) {
        auto [kept, fresh] = classes_.tryEmplace(id, cls);
        if (!fresh) *kept = cls;
    }

    // Goes by address, not by content: a document's own copy has equal contents but may be
    // changed.
    bool isShared(const ClassInfo& c) const {
        return std::find(sharedClasses_.begin(), sharedClasses_.end(), &c) != sharedClasses_.end();
    }

    // The key of the typed class record at pos_ in key_, and where its description ends; false
    // when anything in it is out of the ordinary (a bad count, length or code, a library not yet
    // defined, the end of the file): then it is read the usual way, which says what is wrong.
    bool cacheKey(bool user, bool inlineRecord, std::size_t& end) {
        // Works on a cursor of its own, so that returning false leaves pos_ at the class name,
        // where the usual reading starts. Its bounds checks have to agree with those of view,
        // count and typeInfo, since a description accepted here is skipped without being read
        // again if the cache has it.
        std::size_t p = pos_;
        auto skipString = [&]() {
            std::uint32_t length = 0;
            if (p < in_.size() && in_[p] < 0x80) {  // most names are shorter than 128 bytes
                length = in_[p++];
                if (length > in_.size() - p) return false;
                p += length;
                return true;
            }
            for (int shift = 0;; shift += 7) {
                if (shift > 28 || p >= in_.size()) return false;
                const std::uint8_t b = in_[p++];
                length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
                if (!(b & 0x80)) break;
            }
            if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) || length > in_.size() - p) return false;
            p += length;
            return true;
        };
        auto readI32 = [&](std::int32_t& v) {
            if (in_.size() - p < 4) return false;
            std::uint32_t u = 0;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&u, in_.data() + p, 4);
            } else {
                for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in_[p + i]) << (8 * i);
            }
            p += 4;
            v = static_cast<std::int32_t>(u);
            return true;
        };
        // The key is two letters for the record type and the inline flag, the libraries in the
        // order they are referred to, a bar, and the raw bytes of the description. The inline flag
        // keeps a class read as a struct apart from the same one read as an object.
        key_.clear();
        key_.push_back(user ? 'u' : 's');
        key_.push_back(inlineRecord ? 'i' : 'r');
        // The raw bytes hold only a library's id, a number that can mean another library in
        // another file, so what it stands for has to be in the key as well. A name that is not
        // kept is preceded by its size, as in "3:abc", so that two names in a row cannot be split
        // in another way.
        auto addLibrary = [&](std::int32_t libraryId) {
            const Library* library = libraries_.find(libraryId);
            if (!library) return false;
            if (library->kept) {  // a kept name is known by its address, in every file
                key_.push_back('@');
                key_.append(reinterpret_cast<const char*>(&library->name), sizeof library->name);
                return true;
            }
            key_ += std::to_string(library->name->size());
            key_.push_back(':');
            key_ += *library->name;
            return true;
        };
        const std::size_t start = p;
        std::int32_t n = 0;
        // Half the bytes left is the same bound as in readClass, two bytes for each member; it
        // also keeps the loops below from running long on a false count.
        if (!skipString() || !readI32(n) || n < 0 || static_cast<std::size_t>(n) > (in_.size() - p) / 2) return false;
        for (std::int32_t i = 0; i < n; ++i) {
            if (!skipString()) return false;
        }
        if (in_.size() - p < static_cast<std::size_t>(n)) return false;
        const std::size_t kinds = p;
        p += static_cast<std::size_t>(n);
        // Two positions move together: the kind codes are taken from `kinds` by index, while p
        // walks through the details that follow them.
        for (std::int32_t i = 0; i < n; ++i) {
            const std::uint8_t kind = in_[kinds + static_cast<std::size_t>(i)];
            switch (static_cast<BinaryType>(kind)) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    if (p >= in_.size() || !isValuePrimitive(static_cast<PrimitiveType>(in_[p]))) return false;
                    ++p;
                    break;
                case BinaryType::SystemClass:
                    if (!skipString()) return false;
                    break;
                case BinaryType::Class: {
                    std::int32_t library = 0;
                    if (!skipString() || !readI32(library) || !addLibrary(library)) return false;
                    break;
                }
                case BinaryType::String:
                case BinaryType::Object:
                case BinaryType::ObjectArray:
                case BinaryType::StringArray: break;
                default: return false;
            }
        }
        if (user) {
            std::int32_t library = 0;
            if (!readI32(library) || !addLibrary(library)) return false;
        }
        key_.push_back('|');
        key_.append(reinterpret_cast<const char*>(in_.data() + start), p - start);
        end = p;
        return true;
    }

    // An instance of `cls` (a struct when met inline) and its members' values.
    // `cls` may live in the reader's tables, which the members read can change: once the
    // object holds its class, the object's hold is used.
    Object* readMembers(const std::shared_ptr<ClassInfo>& cls, std::int32_t id, std::size_t at, std::size_t depth,
                        bool inlineRecord) {
        if (inlineRecord) cls->valueType = true;
        Object* o = graph_->blankObject(cls);  // every member is read below
        // Defined before its members are read, so its id is already taken while they are: a nested
        // record with the same id fails as a second definition.
        define(id, o, at);
        const ClassInfo& c = *o->cls;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const TypeSpec& memberType = c.members[i].type;
            // A primitive member is a bare value with no record type in front of it; other members
            // each start with a record. The depth grows by one here and in readArray, the two
            // places that recurse.
            if (memberType.kind == BinaryType::Primitive) {
                primitiveInto(memberType.primitive, o->members[i]);
            } else if (slot(&o->members[i], depth + 1, false) != 1) {
                fail(at, "a null run inside the members of " + c.name);
            }
        }
        return o;
    }

    // Reads the record that fills a slot (a member or an array item). Returns how many slots it
    // fills: more than 1 only for a run of nulls, allowed in arrays only.
    std::size_t slot(Value* target, std::size_t depth, bool arrayItem) {
        // Loops because a BinaryLibrary record may come before the value it is needed for; it
        // fills no slot, so the next record is tried for the same target.
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t t = u8("a member value");
            switch (static_cast<RecordType>(t)) {
                case RecordType::BinaryLibrary: library(at); continue;
                case RecordType::MemberReference: fixups_.push_back({target, i32("a MemberReference record"), at}); return 1;
                case RecordType::ObjectNull: *target = Null{}; return 1;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!arrayItem) fail(at, "a run of nulls where a single member value was expected");
                    // The short form has a one-byte count, up to 255, and the long one an Int32,
                    // which can be negative; a run of zero is refused in both, as it would leave
                    // the caller's loop in place. Only the first null is stored here, and
                    // readArray stores the others once it knows that they fit.
                    std::int32_t n = t == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                                         ? u8("an ObjectNullMultiple256 record")
                                         : i32("an ObjectNullMultiple record");
                    if (n < 1) fail(at, "a run of " + std::to_string(n) + " nulls");
                    *target = Null{};
                    return static_cast<std::size_t>(n);
                }
                case RecordType::BinaryObjectString: *target = readString(at); return 1;
                // The record carries its own type code, as an Object slot does not say what it
                // holds. The value goes straight into the slot and has no id, so define is not
                // involved.
                case RecordType::MemberPrimitiveTyped: *target = primitive(primitiveCode("a MemberPrimitiveTyped record")); return 1;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                // A class record in the place of a value is taken as a struct, hence the true; an
                // object with identity is referred to by a MemberReference instead.
                case RecordType::ClassWithMembersAndTypes: *target = readClass(t, at, depth, true); return 1;
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString: *target = readArray(t, at, depth); return 1;
                default: fail(at, unexpected(t, arrayItem ? "an array item" : "a member value"));
            }
        }
    }

    // Reads the dimensions and the item type, checks the item count against the limits, and only
    // then makes the array and fills it: primitives as one block of bare values, other items as
    // one record after another through slot.
    Array* readArray(std::uint8_t t, std::size_t at, std::size_t depth) {
        if (depth > limits_.maxDepth) fail(at, "records nested deeper than " + std::to_string(limits_.maxDepth));
        auto type = static_cast<RecordType>(t);
        const char* what = "an array record";
        std::int32_t id = i32(what);
        TypeSpec made;  // the item type when the program does not keep it yet
        const TypeSpec* item = nullptr;
        ArrayShape shape = ArrayShape::Single;
        std::int32_t lengthStore[kMaxRank];
        std::int32_t lowerBoundStore[kMaxRank];
        std::size_t dims = 0, bounds = 0;
        if (type == RecordType::BinaryArray) {
            std::size_t shapeAt = pos_;
            std::uint8_t s = u8(what);
            if (s > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
                fail(shapeAt, "array shape " + std::to_string(s) + " is not one of 0 to 5");
            }
            shape = static_cast<ArrayShape>(s);
            std::size_t rankAt = pos_;
            std::int32_t rank = i32(what);
            if (rank < 1 || static_cast<std::size_t>(rank) > kMaxRank) {
                fail(rankAt, "an array of rank " + std::to_string(rank) + " (1 to 32 allowed)");
            }
            for (std::int32_t i = 0; i < rank; ++i) lengthStore[dims++] = i32(what);
            if (shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
                shape == ArrayShape::RectangularOffset) {
                for (std::int32_t i = 0; i < rank; ++i) lowerBoundStore[bounds++] = i32(what);
            }
            item = &itemType(binaryType(what), what, made);
        } else {
            // The three single-array records have one length and no shape or rank. Only the
            // primitive one goes on with a type code; for strings and objects itemType reads
            // nothing more.
            lengthStore[dims++] = i32(what);
            const BinaryType kind = type == RecordType::ArraySinglePrimitive ? BinaryType::Primitive
                                    : type == RecordType::ArraySingleString  ? BinaryType::String
                                                                             : BinaryType::Object;
            item = &itemType(kind, what, made);
        }
        // The item count saturates rather than overflows (each factor is below 2^31, so the
        // product of a capped count and one factor fits); the checks below refuse it anyway.
        constexpr std::size_t kHuge = std::size_t{1} << 32;
        std::size_t total = 1;
        const std::span<const std::int32_t> lengths(lengthStore, dims);
        for (std::int32_t n : lengths) {
            // Refused before the product is formed, where a cast to an unsigned type would turn -1
            // into an enormous factor.
            if (n < 0) fail(at, "an array with the negative length " + std::to_string(n));
        }
        // Lengths 3 and 4 give 12 items; a zero among the lengths makes the total 0, wherever it
        // stands.
        for (std::int32_t n : lengths) total = std::min(kHuge, total * static_cast<std::size_t>(n));
        bool raw = item->kind == BinaryType::Primitive;
        // Tested by division, so nothing overflows: with 40 bytes left, 10 Int32 values pass and
        // 11 do not. For Char and Decimal this is only a first test, and reading the values finds
        // a stream that ends too early.
        if (raw && total > remaining() / minimumSize(item->primitive)) {
            fail(at, "an array of " + std::to_string(total) + " " + std::string(primitiveName(item->primitive)) +
                         " values, but only " + std::to_string(remaining()) + " bytes are left");
        }
        if (total > limits_.maxValues - values_) {
            fail(at, "an array of " + std::to_string(total) + " items, more than the " +
                         std::to_string(limits_.maxValues - values_) + " items the reader still allows");
        }
        const std::span<const std::int32_t> lowerBounds(lowerBoundStore, bounds);
        // Bare values are appended, so that array starts empty with room for them; the other kind
        // needs its items in place, because slot writes through their addresses and fixups keep
        // them.
        Array* a = raw ? graph_->unfilledArray(*item, shape, lengths, lowerBounds)
                       : graph_->array(*item, shape, lengths, lowerBounds);
        define(id, a, at);
        if (raw) {
            rawItems(*a, total);
            return a;
        }
        for (std::size_t i = 0; i < total;) {
            std::size_t runAt = pos_;
            // One record can fill several items. In an array of 5, a string fills item 0 and a run
            // of 3 nulls fills items 1 to 3: slot sets item 1, the loop below sets 2 and 3, and i
            // moves on to 4. The run is compared with the items left before the loop writes.
            std::size_t n = slot(&a->items[i], depth + 1, true);
            if (n > total - i) {
                fail(runAt, "a run of " + std::to_string(n) + " nulls overruns the array's " + std::to_string(total - i) +
                                " remaining items");
            }
            for (std::size_t k = 1; k < n; ++k) a->items[i + k] = Null{};
            i += n;
        }
        return a;
    }

    std::span<const std::uint8_t> in_;
    // The offset of the next unread byte, never more than the size of in_; need and count rely on
    // that when they subtract.
    std::size_t pos_ = 0;
    ReadOptions limits_;
    std::unique_ptr<Graph> graph_;
    // A stream of n bytes holds fewer than n objects; ids up to twice that (writers leave gaps)
    // index a table.
    std::size_t tableIds_ = 0;
    // Must stay declared before the containers that draw on it: members are destroyed in reverse
    // order, so the containers are gone before their memory is.
    std::pmr::monotonic_buffer_resource scratch_;       // the tables below, freed at once
    std::pmr::vector<Value> table_{&scratch_};          // ids 1 to tableIds_ (null: not defined yet)
    std::pmr::vector<Value> structTable_{&scratch_};    // ids -1 to -tableIds_
    IdMap<Value> objects_{&scratch_};                   // the other ids (structs have negative ones)
    IdMap<std::shared_ptr<ClassInfo>> classes_{&scratch_};  // class records by the id of their object
    struct Library {
        const std::string* name = nullptr;
        bool kept = false;  // one of libraryNames(), else in ownLibraries_
    };
    IdMap<Library> libraries_{&scratch_};
    std::vector<std::unique_ptr<std::string>> ownLibraries_;  // names once the program keeps no more
    std::pmr::vector<Fixup> fixups_{&scratch_};
    std::pmr::string key_{&scratch_};                  // the class record being looked up
    std::pmr::vector<const ClassInfo*> sharedClasses_{&scratch_};  // this document's classes that the cache holds
    std::vector<std::pair<const ClassInfo*, std::shared_ptr<ClassInfo>>> retyped_;  // shared ones found to be structs
    std::size_t nodes_ = 0;
    std::size_t values_ = 0;
};

}  // namespace

// The bytes may be released once this returns: strings, names and Decimal digits have been copied,
// and the result owns its graph.
ReadResult read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    return Reader(bytes, options).run();
}

}  // namespace nrbf
