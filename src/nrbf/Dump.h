// A readable text form of an object graph, one value per line, nested by indentation:
//
//   root: #1 SaveLoad+Datamenu
//     _moseSpeed: Single 0.5
//     _items: #4 String[4]
//       [0]: #5 String "Detal_1"
//       [1]: -> #5
//
// Every string, array and non-struct object is numbered the first time the walk meets it
// (depth first, members in order) and shown as "-> #n" afterwards, so two dumps are equal
// only if the values and the sharing of objects are equal, whatever ids a file used.
#pragma once

#include <string>

#include "nrbf/Model.h"

namespace nrbf {

struct DumpOptions {
    bool exactFloats = false;  // floats as their bits (0x3F000000) instead of shortest decimal
    bool foldNullRuns = true;  // "[3..7]: null" for runs of null items
};

std::string dump(const Value& root, const DumpOptions& options = {});

}  // namespace nrbf
