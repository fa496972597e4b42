// Save files on disk: written whole or not at all, read with a size cap.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

// dataDir + "/saves/" + name.
std::string savePath(engine::World& world, const std::string& name);

// Writes to a temporary file in the same folder (creating the folder), flushes it to the disk
// and renames it over `path`, so the old file stays whole if anything fails. "" on success,
// otherwise what went wrong.
std::string writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

struct FileBytes {
    bool exists = false;
    std::vector<std::uint8_t> bytes;
    std::string error;  // set when the file exists but could not be read
};

// Save files are small; a file larger than this is not one.
inline constexpr std::size_t kMaxSaveFileBytes = 16u << 20;

FileBytes readSaveFile(const std::string& path);

}  // namespace game
