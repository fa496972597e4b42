// The entry functions of the fuzz targets. The libFuzzer programs (built with clang by
// scripts/fuzz) call them, and so does ./test, which replays every corpus file and every input
// that once crashed through the same code (tests/fuzz). Each returns 0, or aborts when the code
// under test breaks a promise (a refusal without a reason, an accepted record that cannot be
// written again).
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The save reader: the MS-NRBF reader with and without the record catalogue, the game's three
// record readers and the checks made on a progress record before the game takes it.
int saveReader(const std::uint8_t* data, std::size_t size);

// The scene and template loader: the first byte chooses a scene file (even) or a template
// (odd), the rest is the file, read with the game's real project and templates beside it.
int contentLoader(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
