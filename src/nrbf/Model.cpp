/*
 * Builds the in-memory form of an object graph: class descriptions, typed values, objects and
 * arrays, and the storage behind them. A graph creates its nodes in its own containers and hands
 * out pointers to them, while members, items and copied text take their memory from the graph's
 * resource, which draws its blocks from a heap layer that keeps a few freed blocks per thread.
 * Array item types are shared through a process-wide table that is read without a lock; a graph
 * keeps its own copies only once that table is full.
 */
#include "nrbf/Model.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <limits>
#include <new>
#include <utility>

namespace nrbf {

std::string_view primitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        default: return {};
    }
}

bool isValuePrimitive(PrimitiveType type) {
    const auto code = static_cast<std::uint8_t>(type);
    return code >= 1 && code <= 16 && code != 4;  // 4 is unused; 0, 17 and 18 are not values
}

// Gives the first member that sameName accepts, or -1 if there is none.
int ClassInfo::memberIndex(std::string_view memberName) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (sameName(members[i].name, memberName)) return static_cast<int>(i);
    }
    return -1;
}

// Compares each pair, at most 2016 comparisons for 64 members. A larger class gets false without a
// look, so false means "not known to be distinct" rather than "has a duplicate".
bool ClassInfo::namesAreDistinct() const {
    if (members.size() > 64) return false;
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = i + 1; j < members.size(); ++j) {
            if (members[i].name == members[j].name) return false;
        }
    }
    return true;
}

ClassPtr makeClass(std::string name, std::string library, std::vector<Member> members,
                   bool valueType) {
    auto c = std::make_shared<ClassInfo>();
    c->name = std::move(name);
    c->library = std::move(library);
    c->members = std::move(members);
    c->valueType = valueType;
    // Worked out once, after the members are in place; changing the members later would leave this
    // flag out of date.
    c->distinctNames = c->namesAreDistinct();
    return c;
}

namespace {
// The variant's alternatives, in order, with the primitive code each one stands for.
constexpr PrimitiveType kCodes[] = {
    PrimitiveType::None,     PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::SByte,
    PrimitiveType::Int16,    PrimitiveType::UInt16,  PrimitiveType::Int32,  PrimitiveType::UInt32,
    PrimitiveType::Int64,    PrimitiveType::UInt64,  PrimitiveType::Single, PrimitiveType::Double,
    PrimitiveType::Char,     PrimitiveType::Decimal, PrimitiveType::TimeSpan,
    PrimitiveType::DateTime, PrimitiveType::None,    PrimitiveType::None,   PrimitiveType::None,
};
// Checks the number of entries only. Reordering the variant's alternatives needs the same
// reordering in the table, or primitiveTypeOf would report wrong types without a compile error.
static_assert(std::size(kCodes) == std::variant_size_v<Value>);
}  // namespace

PrimitiveType primitiveTypeOf(const Value& v) { return kCodes[v.index()]; }

// Each zero has the exact C++ type of its alternative, because that type decides what
// primitiveTypeOf reports later. Codes that are not values give null.
Value zeroOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return false;
        case PrimitiveType::Byte: return std::uint8_t{0};
        case PrimitiveType::SByte: return std::int8_t{0};
        case PrimitiveType::Int16: return std::int16_t{0};
        case PrimitiveType::UInt16: return std::uint16_t{0};
        case PrimitiveType::Int32: return std::int32_t{0};
        case PrimitiveType::UInt32: return std::uint32_t{0};
        case PrimitiveType::Int64: return std::int64_t{0};
        case PrimitiveType::UInt64: return std::uint64_t{0};
        case PrimitiveType::Single: return 0.0f;
        case PrimitiveType::Double: return 0.0;
        case PrimitiveType::Char: return Char{};
        case PrimitiveType::Decimal: return Decimal{"0"};
        case PrimitiveType::TimeSpan: return TimeSpan{};
        case PrimitiveType::DateTime: return DateTime{};
        default: return Null{};
    }
}

// Gives one value per class member, so indexes from memberIndex fit the new object. The parameter
// c has been moved from by the time the body runs, which is why it reads cls.
Object::Object(ClassPtr c, std::pmr::memory_resource* memory) : cls(std::move(c)), members(memory) {
    members.reserve(cls->members.size());
    for (const Member& m : cls->members) {
        members.push_back(m.type.kind == BinaryType::Primitive ? zeroOf(m.type.primitive) : Value{Null{}});
    }
}

// Null for an unknown name, and also when the class has the member but this object holds too few
// values to reach it.
const Value* Object::member(std::string_view name) const {
    int i = cls->memberIndex(name);
    return i < 0 || static_cast<std::size_t>(i) >= members.size() ? nullptr : &members[static_cast<std::size_t>(i)];
}

Value* Object::member(std::string_view name) {
    return const_cast<Value*>(static_cast<const Object*>(this)->member(name));
}

Array::Array(const TypeSpec& itemType, ArrayShape s, std::span<const std::int32_t> lens,
             std::span<const std::int32_t> lows, std::pmr::memory_resource* memory)
    : item(itemType), shape(s), items(memory) {
    // The lengths must be set first, because the item count is taken from them. Lengths 2 and 3
    // give 6 items; where itemCount finds no valid count, the array keeps its dimensions but has
    // no items.
    setDimensions(lens, lows);
    items.assign(itemCount(lengths).value_or(0), item.kind == BinaryType::Primitive ? zeroOf(item.primitive) : Value{Null{}});
}

Array::Array(Unfilled, const TypeSpec& itemType, ArrayShape s, std::span<const std::int32_t> lens,
             std::span<const std::int32_t> lows, std::pmr::memory_resource* memory)
    : item(itemType), shape(s), items(memory) {
    setDimensions(lens, lows);
    // Only reserves room: items is still empty here and whoever asked for the array has to append
    // the items, while lengths already tells the full size.
    items.reserve(itemCount(lengths).value_or(0));
}

// Lengths and lower bounds share one block, lengths first: 2 by 3 with bounds 0 and 1 is stored as
// 2, 3, 0, 1. Rank 1 uses the array's own one_ and allocates nothing, but the spans then point
// into the array itself, so it must stay at its address. Bounds whose number differs from the rank
// are ignored and become zeros.
void Array::setDimensions(std::span<const std::int32_t> lens, std::span<const std::int32_t> lows) {
    const std::size_t rank = lens.size();
    std::int32_t* store = one_;
    if (rank > 1) {
        store = static_cast<std::int32_t*>(items.get_allocator().resource()->allocate(2 * rank * sizeof(std::int32_t), alignof(std::int32_t)));
    }
    std::copy(lens.begin(), lens.end(), store);
    if (lows.size() == rank) {
        std::copy(lows.begin(), lows.end(), store + rank);
    } else {
        std::fill(store + rank, store + 2 * rank, 0);
    }
    lengths = {store, rank};
    lowerBounds = {store + rank, rank};
}

Array::~Array() {
    // The same rank test, size and alignment as in setDimensions; a memory resource must get a
    // block back with the figures it was allocated with.
    if (lengths.size() > 1) {
        items.get_allocator().resource()->deallocate(const_cast<std::int32_t*>(lengths.data()), 2 * lengths.size() * sizeof(std::int32_t),
                                                     alignof(std::int32_t));
    }
}

std::optional<std::size_t> Array::itemCount(std::span<const std::int32_t> lengths) {
    // No array of the format holds more items than an Int32 can count.
    constexpr std::size_t kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (lengths.size() == 1) {
        if (lengths[0] < 0) return std::nullopt;
        return static_cast<std::size_t>(lengths[0]);
    }
    // Signs and zeros are settled before multiplying. Otherwise 65536, 65536, 0 would be refused
    // as too large at the second factor, though it holds no items, and 0, -1 could pass as empty.
    // No lengths at all count as 0 items.
    std::size_t total = lengths.empty() ? 0 : 1;
    for (std::int32_t n : lengths) {
        if (n < 0) return std::nullopt;
        if (n == 0) total = 0;
    }
    if (total == 0) return total;
    for (std::int32_t n : lengths) {
        total *= static_cast<std::size_t>(n);  // both below 2^31: no overflow
        if (total > kMax) return std::nullopt;
    }
    return total;
}

namespace {
// The kept item types: only ever added, each whole before the count that shows it, so that a
// look needs no lock. Never destroyed: arrays may outlive statics.
class KeptTypes {
public:
    static constexpr std::size_t kMax = 128;

    template <class Same>
    const TypeSpec* find(Same&& same) const {
        // Pairs with the release store in keep: a reader that sees a count also sees the entries
        // below it complete.
        const std::size_t n = count_.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < n; ++i) {
            if (same(*types_[i])) return types_[i];
        }
        return nullptr;
    }
    // Compares addresses only, so an equal type stored elsewhere does not count and t is never
    // dereferenced.
    bool holds(const TypeSpec* t) const {
        const std::size_t n = count_.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < n; ++i) {
            if (types_[i] == t) return true;
        }
        return false;
    }
    // Looks without the lock first, then again under it, as another thread may have added the type
    // in between. The relaxed load is enough there because the count changes only under the mutex.
    // Null means that the table is full and the type is not in it.
    const TypeSpec* keep(const TypeSpec& t) {
        if (const TypeSpec* known = find([&](const TypeSpec& k) { return &k == &t || k == t; })) return known;
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t n = count_.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < n; ++i) {
            if (*types_[i] == t) return types_[i];  // kept by another thread meanwhile
        }
        if (n >= kMax) return nullptr;
        types_[n] = &store_.emplace_back(t);
        count_.store(n + 1, std::memory_order_release);
        return types_[n];
    }

private:
    std::mutex mutex_;
    std::deque<TypeSpec> store_;  // entries stay where they are as others are added
    std::array<const TypeSpec*, kMax> types_{};
    std::atomic<std::size_t> count_{0};
};

KeptTypes& keptTypes() {
    static KeptTypes* const kept = new KeptTypes;
    return *kept;
}

// The first block: small graphs (a settings record) fit in it, larger ones grow from there.
constexpr std::size_t kFirstBlock = 4096;
constexpr std::size_t kLargestFirstBlock = std::size_t{1} << 20;

// Blocks straight from the heap: the default resource asks for every block with an explicit
// alignment, which takes the heap's slow path, while a plain allocation is aligned enough.
// A thread also keeps a few freed blocks for its next graph: a record is written and read
// again and again, each time with blocks of the same sizes, and a fresh block of tens of
// kilobytes costs the heap more than all the small allocations the block replaces.
struct KeptBlock {
    void* p = nullptr;
    std::size_t bytes = 0;
};
// With the size limit below, a thread holds back at most 8 blocks of 256 KiB, 2 MiB in all.
constexpr std::size_t kKeptBlocks = 8;
constexpr std::size_t kLargestKept = std::size_t{256} << 10;
thread_local KeptBlock tKept[kKeptBlocks];  // trivially destroyed: still there after the release below
thread_local bool tReleased = false;
struct KeptRelease {
    // Emptying the slots keeps a later allocation on this thread from getting a freed block. The
    // flag sends later deallocations straight to the heap, since nothing would empty the slots a
    // second time.
    ~KeptRelease() {
        for (KeptBlock& k : tKept) {
            if (k.p) ::operator delete(k.p, k.bytes);
            k = {};
        }
        tReleased = true;
    }
};
thread_local KeptRelease tRelease;

class HeapBlocks final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        // Over-aligned blocks never enter the kept slots, here or in do_deallocate, because they
        // must go back through the matching aligned delete.
        if (alignment > alignof(std::max_align_t)) return ::operator new(bytes, std::align_val_t(alignment));
        for (KeptBlock& k : tKept) {
            // Only an exact size match is reused, so the size given at deallocation stays true for
            // the block. A null p marks the slot as free.
            if (k.p && k.bytes == bytes) return std::exchange(k.p, nullptr);
        }
        return ::operator new(bytes);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        if (alignment > alignof(std::max_align_t)) return ::operator delete(p, bytes, std::align_val_t(alignment));
        // A block goes to the slots of the thread that frees it, whichever thread allocated it.
        // Larger blocks, and those that find the slots full, go back to the heap.
        if (bytes <= kLargestKept && !tReleased) {
            (void)&tRelease;  // the thread frees what it keeps when it ends
            for (KeptBlock& k : tKept) {
                if (!k.p) {
                    k = {p, bytes};
                    return;
                }
            }
        }
        ::operator delete(p, bytes);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

const TypeSpec* keptType(const TypeSpec& t) { return keptTypes().keep(t); }

bool isKeptType(const TypeSpec* t) { return keptTypes().holds(t); }

// Compares the parts directly, so a caller with only string views need not build a TypeSpec. It
// adds nothing; null means not kept.
const TypeSpec* findKeptType(BinaryType kind, PrimitiveType primitive, std::string_view className,
                             std::string_view library) {
    return keptTypes().find([&](const TypeSpec& k) {
        return k.kind == kind && k.primitive == primitive && k.className == className && k.library == library;
    });
}

std::pmr::memory_resource* heapBlocks() {
    static HeapBlocks* const heap = new HeapBlocks;  // never destroyed: graphs may outlive statics
    return heap;
}

// An estimate of 0 gives a first block of 4 KiB, and one of 5 MiB gives 1 MiB, so a wildly high
// estimate cannot claim a huge block at once.
Graph::Graph(std::size_t expectedBytes)
    : memory_(std::clamp(expectedBytes, kFirstBlock, kLargestFirstBlock), heapBlocks()) {}

String* Graph::string(std::string text) { return &strings_.emplace_back(std::move(text)); }

Object* Graph::object(ClassPtr cls) { return &objects_.emplace_back(std::move(cls), &memory_); }

Object* Graph::blankObject(ClassPtr cls) {
    const std::size_t n = cls->members.size();
    return &objects_.emplace_back(std::move(cls), n, &memory_);
}

Object* Graph::object(ClassPtr cls, std::initializer_list<Value> members) {
    return &objects_.emplace_back(std::move(cls), members, &memory_);
}

Object* Graph::object(ClassPtr cls, const std::vector<Value>& members) {
    return &objects_.emplace_back(std::move(cls), members, &memory_);
}

// Tries the cheapest way first: a type that already is the kept one, then the shared table, then
// this graph's own list, searched so that equal types are stored once.
const TypeSpec& Graph::itemType(const TypeSpec& t) {
    if (isKeptType(&t)) return t;
    if (const TypeSpec* kept = keptType(t)) return *kept;
    for (const TypeSpec& own : types_) {
        if (own == t) return own;
    }
    return types_.emplace_back(t);
}

Array* Graph::array(const TypeSpec& itemType, std::int32_t length) {
    const std::int32_t zero = 0;
    // Spans over the local length and zero are enough, because the constructor copies the numbers
    // before this call returns.
    return &arrays_.emplace_back(this->itemType(itemType), ArrayShape::Single, std::span(&length, 1), std::span(&zero, 1), &memory_);
}

Array* Graph::array(const TypeSpec& itemType, ArrayShape shape, std::span<const std::int32_t> lengths,
                    std::span<const std::int32_t> lowerBounds) {
    return &arrays_.emplace_back(this->itemType(itemType), shape, lengths, lowerBounds, &memory_);
}

Array* Graph::unfilledArray(const TypeSpec& itemType, ArrayShape shape, std::span<const std::int32_t> lengths,
                            std::span<const std::int32_t> lowerBounds) {
    return &arrays_.emplace_back(Array::Unfilled{}, this->itemType(itemType), shape, lengths, lowerBounds, &memory_);
}

// The copy has no terminator and is not freed on its own; it lasts as long as the graph's memory.
// Empty text takes no memory and returns a view with a null pointer.
std::string_view Graph::text(std::string_view text) {
    if (text.empty()) return {};
    char* copy = static_cast<char*>(memory_.allocate(text.size(), 1));
    std::copy(text.begin(), text.end(), copy);
    return {copy, text.size()};
}

std::string Error::describe() const { return "byte " + std::to_string(offset) + ": " + message; }

}  // namespace nrbf
