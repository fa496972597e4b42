// Reads an MS-NRBF stream into a Graph: every record BinaryFormatter writes for plain objects
// (classes with or without member types, ClassWithId reusing an earlier class, strings, string
// references, boxed primitives, every array kind, null runs, libraries anywhere before use).
//
// References are resolved by id after the whole stream is read, so the reader does not care how
// the writer numbered its objects. Every read is bounds-checked; nesting, the node count and the
// number of values are capped, and an array is never sized beyond what the remaining bytes or the
// value budget allow. Damaged or foreign input yields an Error naming the byte offset and what
// was expected there; it never throws, crashes or hangs. A class met inline (as a member value or
// an array item, the way structs are written) is marked as a value type.
// Bytes after MessageEnd are ignored, as BinaryFormatter ignores them.
//
// Class records without member types (2 and 3, BinaryFormatter's TypesWhenNeeded style) write
// primitive members raw, so their layout is known only from the class itself: the reader takes
// the member types from a ClassCatalog. Members of a class the catalog does not know are read
// as records, which fails with a clear error where a raw primitive stands instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "nrbf/Model.h"

namespace nrbf {

// Declared classes by full name.
class ClassCatalog {
public:
    void add(ClassPtr cls) { classes_[cls->name] = std::move(cls); }
    const ClassInfo* find(const std::string& name) const {
        auto it = classes_.find(name);
        return it == classes_.end() ? nullptr : it->second.get();
    }

private:
    std::unordered_map<std::string, ClassPtr> classes_;
};

struct ReadOptions {
    std::size_t maxDepth = 64;             // inline records inside inline records
    std::size_t maxNodes = 1u << 18;       // strings, objects and arrays
    std::size_t maxValues = 1u << 20;      // members and array items, all nodes together
    const ClassCatalog* classes = nullptr; // member types for records that carry none
};

struct ReadResult {
    Document document;           // graph and root; empty when `error` is set
    std::optional<Error> error;

    bool ok() const { return !error.has_value(); }
};

ReadResult read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

}  // namespace nrbf
