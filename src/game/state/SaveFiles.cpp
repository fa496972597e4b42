/*
 * Builds save paths and does the disk work behind them: a file is replaced through a temporary
 * sibling and read back under the size cap. Errors travel as strings, empty meaning success, and
 * logging is left to the callers. The replacement depends on its order: create the folder, clear
 * leftovers, write, flush, close, rename, flush the folder. The bytes are opaque here, so whether
 * they form a record is for the caller to check.
 */
#include "game/state/SaveFiles.h"

#include <fcntl.h>
#include <signal.h>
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

namespace {

std::string lastError() { return std::strerror(errno); }

// Flushes a folder's entries (a rename is only durable once its folder is).
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists under
// another user, so it counts as alive.
bool processAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Temporary files of writers that no longer run: what a crash or a power cut left behind.
void removeStaleTemporaries(const fs::path& target) {
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Only a purely numeric ending is a process id: ".tmp-123" qualifies, ".tmp-12a" does not.
        // The limit of nine digits keeps std::stol within range, so it cannot throw.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const long pid = std::stol(digits);
        // Another running process may still be writing its file, so that one stays. A file under
        // our own id goes, because O_EXCL in writeFileAtomically would otherwise refuse to create
        // it again.
        if (pid != ::getpid() && processAlive(pid)) continue;
        std::error_code ignored;
        if (entry.is_symlink(ignored) || entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
    }
}

}  // namespace

std::string writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return "cannot create the folder " + target.parent_path().string() + ": " + ec.message();
    }
    removeStaleTemporaries(target);
    // Created new, never through a link: whatever stands at the temporary name is not ours.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + tmp + ": " + lastError();
    std::size_t done = 0;
    // write() may take fewer bytes than asked, so each round continues at `done`, and an
    // interrupted call is simply repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string why = n < 0 ? lastError() : "nothing written";
            ::close(fd);
            fs::remove(tmp, ec);
            return "cannot write " + tmp + ": " + why;
        }
        done += static_cast<std::size_t>(n);
    }
    // The descriptor is closed whatever the flush says.
    const bool flushed = ::fsync(fd) == 0;
    // The reason is copied before close(), which may overwrite errno.
    std::string why = flushed ? std::string{} : lastError();
    if (::close(fd) != 0 && flushed) why = lastError();
    if (!why.empty()) {
        fs::remove(tmp, ec);
        return "cannot flush " + tmp + ": " + why;
    }
    // Both names are in one folder, so the rename swaps the file in a single step; up to here the
    // old file is untouched.
    fs::rename(tmp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return "cannot replace " + path + ": " + ec.message();
    }
    syncFolder(target.parent_path());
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
    // A file that yields fewer bytes than its measured size fails here, and the partial content is
    // dropped.
    if (!in.read(reinterpret_cast<char*>(f.bytes.data()), static_cast<std::streamsize>(size))) {
        f.error = "cannot read it";
        f.bytes.clear();
    }
    return f;
}

}  // namespace game
