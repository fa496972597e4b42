#include "game/state/SaveFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace game {

std::string savePath(engine::World& world, const std::string& name) {
    return world.environment().dataDir + "/saves/" + name;
}

std::string writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return "cannot create the folder " + target.parent_path().string() + ": " + ec.message();
    }
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + tmp + ": " + std::strerror(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string why = std::strerror(errno);
            ::close(fd);
            fs::remove(tmp, ec);
            return "cannot write " + tmp + ": " + why;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string why = std::strerror(errno);
        fs::remove(tmp, ec);
        return "cannot flush " + tmp + ": " + why;
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return "cannot replace " + path + ": " + ec.message();
    }
    return {};
}

FileBytes readSaveFile(const std::string& path) {
    FileBytes f;
    std::error_code ec;
    if (!fs::exists(path, ec)) return f;
    f.exists = true;
    auto size = fs::file_size(path, ec);
    if (ec || size > kMaxSaveFileBytes) {
        f.error = ec ? "cannot read its size: " + ec.message() : "it is " + std::to_string(size) + " bytes, too large for a save file";
        return f;
    }
    std::ifstream in(path, std::ios::binary);
    f.bytes.resize(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(f.bytes.data()), static_cast<std::streamsize>(size))) {
        f.error = "cannot read it";
        f.bytes.clear();
    }
    return f;
}

}  // namespace game
