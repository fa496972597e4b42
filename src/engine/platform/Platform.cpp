/*
 * Ties the data folder, language, browser, quit flag and advertising to one world. Folder and
 * language are worked out on first request and stored in the world's environment, which later
 * calls read back. Browser processes started by openUrl stay in children_ until endFrame finds
 * they have ended.
 */
#include "engine/platform/Platform.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

PlatformService::PlatformService(World& world)
    : world_(world), env_(systemEnvironment()), launcher_(spawnProcess), ads_(std::make_unique<LoggingAdvertising>()) {}

PlatformService::~PlatformService() {
    // One pass that does not wait: a browser still open does not hold up shutdown.
    for (int pid : children_) reapProcess(pid);
}

// A folder already set is returned untouched; the reference is to the environment's own string, so
// later changes to it show through.
const std::string& PlatformService::dataDir() {
    Environment& e = world_.environment();
    if (e.dataDir.empty()) e.dataDir = resolveDataDir("", dataFolderName(world_.project()), env_);
    return e.dataDir;
}

std::string PlatformService::dataPath(std::string_view relative) {
    std::string p = dataDir();
    // "saves" and "/saves" give the same path; an empty argument gives the folder with no slash
    // added.
    if (!relative.empty() && relative.front() != '/') p += '/';
    p += relative;
    return p;
}

bool PlatformService::ensureDataDir(std::string* error) {
    std::error_code ec;
    const std::filesystem::path dir(dataDir());
    if (std::filesystem::is_directory(dir, ec)) return true;
    // This call resets ec, so an error left by the test above does not count as a failure.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        const std::string why = "cannot make the data folder '" + dir.string() + "': " + (ec ? ec.message() : "not a folder");
        logError(why);
        if (error) *error = why;
        return false;
    }
    return true;
}

const std::string& PlatformService::language() {
    Environment& e = world_.environment();
    if (e.language.empty()) e.language = languageFromLocale(env_);
    return e.language;
}

bool PlatformService::openUrl(const std::string& url) {
    if (const std::string why = checkWebAddress(url); !why.empty()) {
        logWarning("open web address '", url, "' refused: ", why);
        return false;
    }
    if (world_.environment().headless) {
        logInfo("open web address (headless, not opened): ", url);
        return true;
    }
    // An empty launcher counts as a failed start.
    const int pid = launcher_ ? launcher_({"xdg-open", url}) : -1;
    if (pid < 0) {
        logWarning("open web address '", url, "': could not start xdg-open");
        return false;
    }
    children_.push_back(pid);
    return true;
}

void PlatformService::quit() {
    if (!quit_) logInfo("application quit asked for");
    quit_ = true;
}

// Null brings back the logging default, so advertising() has an object to return.
void PlatformService::setAdvertising(std::unique_ptr<Advertising> ads) {
    ads_ = ads ? std::move(ads) : std::make_unique<LoggingAdvertising>();
}

void PlatformService::endFrame(float) {
    // Must keep running while browsers are open, or ended children stay behind as zombies.
    std::erase_if(children_, [](int pid) { return reapProcess(pid); });
}

PlatformService& platform(World& w) {
    if (PlatformService* s = w.service<PlatformService>()) return *s;
    return w.addService<PlatformService>(w);
}

void registerPlatformTypes(Registry&) {}

void installPlatform(World& w) { platform(w); }

}  // namespace engine
