// The record model of MS-NRBF, the binary format of .NET's BinaryFormatter: a graph of strings,
// class instances and arrays with object identity. A Graph owns its nodes; values point at
// nodes, so the same node referenced twice is one object in the file (written once, then
// referenced), while two equal nodes are two objects. Struct values (a class marked as a value
// type) have no identity: they are written inline wherever they occur.
#pragma once

#include <cstddef>
#include <iterator>
#include <new>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a member or an array item is typed in a class record.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The library every system class belongs to; it never gets a library record.
inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Whether two names are the same: member and class names are short, and a few word compares
// (the first and last words overlapping) beat a call to memcmp for them.
[[gnu::always_inline]] inline bool sameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    auto word = [](const char* at) {
        std::uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    auto half = [](const char* at) {
        std::uint32_t w;
        std::memcpy(&w, at, 4);
        return w;
    };
    if (n > 32) return a == b;
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (word(p + i) != word(q + i)) return false;
        }
        return word(p + n - 8) == word(q + n - 8);
    }
    if (n >= 4) return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) return false;
    }
    return true;
}

// "Int32", "Boolean"...; empty for None, Null, String and unknown codes.
std::string_view primitiveName(PrimitiveType type);
// True for the codes a primitive value can have (not None, Null, String or unused codes).
bool isValuePrimitive(PrimitiveType type);

// The declared type of a member or of an array's items.
struct TypeSpec {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::string library;                            // Class: the full library name

    static TypeSpec primitiveOf(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeSpec string() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static TypeSpec object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static TypeSpec systemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}}; }
    static TypeSpec userClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
    }
    static TypeSpec primitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    static TypeSpec stringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
    static TypeSpec objectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }

    bool operator==(const TypeSpec&) const = default;
};

// The item types of arrays are few (a save file's are a dozen, the same in every file): each is
// kept once for the whole program, and arrays refer to it. Returns the kept type equal to `t`,
// keeping it first if need be; nullptr once the program keeps as many as it will (then a graph
// keeps its own copy).
const TypeSpec* keptType(const TypeSpec& t);
// Whether `t` is one of the kept types itself.
bool isKeptType(const TypeSpec* t);
// The kept type with these parts, without making a TypeSpec to compare; nullptr when none is.
const TypeSpec* findKeptType(BinaryType kind, PrimitiveType primitive, std::string_view className,
                             std::string_view library);

struct Member {
    std::string name;
    TypeSpec type;
};

// A class as a class record describes it: full name ("SaveLoad+PlayerDataV"), library, members
// in order. Records without member types (2, 3) read as members typed Object.
struct ClassInfo {
    std::string name;
    std::string library{kMscorlib};
    std::vector<Member> members;
    bool valueType = false;  // a struct: written inline, never referenced
    // No two members share a name (known for the classes made by makeClass and read from a
    // file; false when not known), so that a member found at its place is the one memberIndex
    // finds.
    bool distinctNames = false;

    bool isSystem() const { return library.empty() || library == kMscorlib; }
    int memberIndex(std::string_view memberName) const;  // -1 when absent
    // Whether the members' names are all different (false for more than 64 members).
    bool namesAreDistinct() const;
};
using ClassPtr = std::shared_ptr<const ClassInfo>;

ClassPtr makeClass(std::string name, std::string library, std::vector<Member> members,
                   bool valueType = false);

// Primitive payloads that have no C++ type of their own.
struct Null {
    bool operator==(const Null&) const = default;
};
struct Char {
    char16_t code = 0;
    bool operator==(const Char&) const = default;
};
struct Decimal {
    // As the file writes it, e.g. "12.50". The characters live in the graph that holds the
    // value (Graph::text) or are a literal: a Value copies and drops without owning anything.
    std::string_view text;
    bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
struct DateTime {
    std::uint64_t raw = 0;  // ticks and kind bits as written
    bool operator==(const DateTime&) const = default;
};

class String;
class Object;
class Array;

using Value = std::variant<Null, bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t,
                           std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                           Char, Decimal, TimeSpan, DateTime, String*, Object*, Array*>;
static_assert(std::is_trivially_copyable_v<Value> && std::is_trivially_destructible_v<Value>,
              "values are copied and dropped by the thousand: they must own nothing");

// PrimitiveType::None when the value is not a primitive (null or a node).
PrimitiveType primitiveTypeOf(const Value& v);
// The zero value of a primitive type (false, 0, 0.0f...); Null for others.
Value zeroOf(PrimitiveType type);
inline bool isNull(const Value& v) { return std::holds_alternative<Null>(v); }

class String {
public:
    explicit String(std::string t) : text(std::move(t)) {}
    std::string text;  // UTF-8
};

// The values of a node live in the memory of its graph (see Graph).
using Values = std::pmr::vector<Value>;

class Object {
public:
    explicit Object(ClassPtr c, std::pmr::memory_resource* memory = std::pmr::get_default_resource());
    Object(ClassPtr c, std::initializer_list<Value> values,
           std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : cls(std::move(c)), members(values, memory) {}
    Object(ClassPtr c, std::size_t nulls, std::pmr::memory_resource* memory)
        : cls(std::move(c)), members(nulls, Value{Null{}}, memory) {}
    Object(ClassPtr c, const std::vector<Value>& values,
           std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : cls(std::move(c)), members(values.begin(), values.end(), memory) {}
    ClassPtr cls;
    Values members;  // in the order of cls->members

    // The member of that name; nullptr when the class has none.
    const Value* member(std::string_view name) const;
    Value* member(std::string_view name);
};

// The lengths or lower bounds of an array's dimensions, held by the array itself.
using Dimensions = std::span<const std::int32_t>;

class Array {
public:
    // `itemType` must outlive the array: a kept type or one its graph keeps (Graph makes arrays).
    Array(const TypeSpec& itemType, ArrayShape shape, std::span<const std::int32_t> lengths,
          std::span<const std::int32_t> lowerBounds,
          std::pmr::memory_resource* memory = std::pmr::get_default_resource());
    // An array whose items are yet to be appended, room made for all of them.
    struct Unfilled {};
    Array(Unfilled, const TypeSpec& itemType, ArrayShape shape, std::span<const std::int32_t> lengths,
          std::span<const std::int32_t> lowerBounds, std::pmr::memory_resource* memory);
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array();
    const TypeSpec& item;                  // Primitive, String, Object, SystemClass, Class...
    ArrayShape shape = ArrayShape::Single;
    Dimensions lengths;                    // one per dimension
    Dimensions lowerBounds;                // one per dimension (zeros unless an offset shape)
    Values items;                          // row-major

    bool isSimple() const { return shape == ArrayShape::Single && lengths.size() == 1; }
    // The product of the lengths; nullopt for a negative length or more than 2^31 - 1 items
    // (then an array is made without items, and the writer refuses it).
    static std::optional<std::size_t> itemCount(std::span<const std::int32_t> lengths);

private:
    void setDimensions(std::span<const std::int32_t> lengths, std::span<const std::int32_t> lowerBounds);
    std::int32_t one_[2] = {0, 0};  // the length and lower bound of a one-dimensional array
};

// Nodes of one kind, in the order they were made, in runs carved from a monotonic memory
// (each run twice the one before): a node keeps its address, and making one costs a pointer
// bump, not a heap allocation. Destroys its nodes; the memory goes with its resource.
template <class T>
class NodeList {
    struct Run {
        Run* next = nullptr;
        std::size_t used = 0;
        std::size_t capacity = 0;
        alignas(T) unsigned char storage[1];
        T* at(std::size_t i) { return reinterpret_cast<T*>(storage) + i; }
    };

public:
    explicit NodeList(std::pmr::memory_resource* memory) : memory_(memory) {}
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;
    ~NodeList() {
        for (Run* r = first_; r; r = r->next) {
            for (std::size_t i = 0; i < r->used; ++i) r->at(i)->~T();
        }
    }

    template <class... A>
    T& emplace_back(A&&... args) {
        if (!last_ || last_->used == last_->capacity) addRun();
        T* node = new (last_->at(last_->used)) T(std::forward<A>(args)...);
        ++last_->used;
        ++size_;
        return *node;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& front() { return *first_->at(0); }
    const T& front() const { return *first_->at(0); }

    template <class N>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = N*;
        using reference = N&;
        Iterator() = default;
        Iterator(const void* run, std::size_t i) : run_(static_cast<const Run*>(run)), i_(i) { skipEmpty(); }
        N& operator*() const { return *const_cast<Run*>(run_)->at(i_); }
        N* operator->() const { return &**this; }
        Iterator& operator++() {
            ++i_;
            skipEmpty();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& o) const { return run_ == o.run_ && i_ == o.i_; }

    private:
        void skipEmpty() {
            while (run_ && i_ == run_->used) {
                run_ = run_->next;
                i_ = 0;
            }
        }
        const Run* run_ = nullptr;
        std::size_t i_ = 0;
    };
    Iterator<T> begin() { return {first_, 0}; }
    Iterator<T> end() { return {}; }
    Iterator<const T> begin() const { return {first_, 0}; }
    Iterator<const T> end() const { return {}; }

private:
    void addRun() {
        const std::size_t capacity = last_ ? 2 * last_->capacity : 16;
        void* p = memory_->allocate(offsetof(Run, storage) + capacity * sizeof(T), alignof(Run) > alignof(T) ? alignof(Run) : alignof(T));
        Run* r = new (p) Run;
        r->capacity = capacity;
        (last_ ? last_->next : first_) = r;
        last_ = r;
    }

    std::pmr::memory_resource* memory_;
    Run* first_ = nullptr;
    Run* last_ = nullptr;
    std::size_t size_ = 0;
};

// Whole blocks for the codec's monotonic memory (graphs, a reader's tables), from the heap; a
// thread keeps a few freed ones for the next record of the same size.
std::pmr::memory_resource* heapBlocks();

// Owns the nodes of one object graph. Nodes keep their address for the graph's lifetime.
// Nodes and their values are carved from blocks the graph owns and frees all at once (a
// record's graph is built, read and dropped whole), not allocated one by one.
class Graph {
public:
    Graph() : Graph(0) {}
    // `expectedBytes`: about how much the nodes will take (a stream's size times a few).
    explicit Graph(std::size_t expectedBytes);
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    String* string(std::string text);
    // An instance with every member set to its type's zero (null for references).
    Object* object(ClassPtr cls);
    Object* object(ClassPtr cls, std::initializer_list<Value> members);
    Object* object(ClassPtr cls, const std::vector<Value>& members);
    // An instance whose members are all null, for a reader that sets each of them.
    Object* blankObject(ClassPtr cls);
    // A one-dimensional, zero-based array of `length` zero or null items.
    Array* array(const TypeSpec& itemType, std::int32_t length);
    Array* array(const TypeSpec& itemType, ArrayShape shape, std::span<const std::int32_t> lengths,
                 std::span<const std::int32_t> lowerBounds);
    // An array without items and room for them, for a reader that appends each of them.
    Array* unfilledArray(const TypeSpec& itemType, ArrayShape shape, std::span<const std::int32_t> lengths,
                         std::span<const std::int32_t> lowerBounds);
    // A copy of `text` that lives as long as the graph (a Decimal's digits).
    std::string_view text(std::string_view text);

    std::size_t nodeCount() const { return strings_.size() + objects_.size() + arrays_.size(); }
    const NodeList<Object>& objects() const { return objects_; }
    NodeList<Object>& objects() { return objects_; }

private:
    // The item type of a new array: the kept one, or a copy of the graph's own.
    const TypeSpec& itemType(const TypeSpec& t);

    std::pmr::monotonic_buffer_resource memory_;  // before the nodes: it outlives them
    NodeList<TypeSpec> types_{&memory_};          // item types the program does not keep
    NodeList<String> strings_{&memory_};
    NodeList<Object> objects_{&memory_};
    NodeList<Array> arrays_{&memory_};
};

// A graph with its root, as the reader returns it.
struct Document {
    std::unique_ptr<Graph> graph;
    Value root;
};

// Where and why a stream could not be read.
struct Error {
    std::size_t offset = 0;  // byte offset in the stream
    std::string message;

    std::string describe() const;  // "byte 120: ..."
};

}  // namespace nrbf
