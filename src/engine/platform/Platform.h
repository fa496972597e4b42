// The platform service: the persistent data folder, the system language, the system browser,
// quitting, and the advertising platform.
//
//   dataDir()    the folder for saves and settings (DataDir.h for the rules). A folder set by
//                the command line (World::environment().dataDir) wins; otherwise the one found
//                is written there, so everything in the world agrees on it.
//   language()   World::environment().language when set (--lang), else the locale's; kept
//                there the same way.
//   openUrl()    checks the address and opens it in the system browser (Browser.h); in a
//                headless world it is only logged.
//   quit()       raises a flag; the front end ends the run when it sees it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DataDir.h"

namespace engine {

class Registry;

class PlatformService : public Service {
public:
    // Starts a program (argv[0] looked up in PATH) without a shell; returns its id or -1.
    using Launcher = std::function<int(const std::vector<std::string>& argv)>;

    explicit PlatformService(World& world);
    ~PlatformService() override;

    const std::string& dataDir();
    // dataDir() + "/" + relative.
    std::string dataPath(std::string_view relative);
    // Makes the data folder if it does not exist; false (with the reason) if it cannot be made.
    bool ensureDataDir(std::string* error = nullptr);
    const std::string& language();

    // Opens a web address in the browser; false when the address was refused or nothing could
    // be started (both logged).
    bool openUrl(const std::string& url);
    void quit();
    bool quitRequested() const { return quit_; }

    Advertising& advertising() { return *ads_; }
    void setAdvertising(std::unique_ptr<Advertising> ads);

    // For tests: where environment variables and program starts come from.
    void setEnvironmentLookup(EnvLookup env) { env_ = std::move(env); }
    void setLauncher(Launcher l) { launcher_ = std::move(l); }

    void endFrame(float dt) override;

private:
    World& world_;
    EnvLookup env_;
    Launcher launcher_;
    std::unique_ptr<Advertising> ads_;
    std::vector<int> children_;
    bool quit_ = false;
};

// The world's platform service, added on first use.
PlatformService& platform(World& w);

// The platform has no component types; kept for the engine's one place of registration.
void registerPlatformTypes(Registry& r);
void installPlatform(World& w);

}  // namespace engine
