// Writes an object graph the way .NET's BinaryFormatter does, byte for byte: the same records,
// the same order and the same object ids.
//
// The order: the header, then the root; every reference member is written as a reference and
// its object queued; queued objects follow at top level in first-seen order. Strings and structs
// are written inline where first met (a later use of the same string node is a reference).
// One counter numbers objects, libraries and inline structs (structs get the negated number);
// every id lookup takes a number, except a lookup of the same node as the lookup just before.
// A class whose name was written before with the same members becomes a ClassWithId record.
// Null items of arrays are gathered into runs (ObjectNull, ObjectNullMultiple256, ObjectNullMultiple).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nrbf/Model.h"

namespace nrbf {

struct WriteResult {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success: what in the graph could not be written

    bool ok() const { return error.empty(); }
};

// `root` must be a string, array or non-struct object node.
WriteResult write(const Value& root);

}  // namespace nrbf
