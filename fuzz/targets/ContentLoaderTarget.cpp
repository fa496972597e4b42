#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Targets.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/data/Content.h"
#include "game/Game.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

void require(bool promise) {
    if (!promise) std::abort();
}

// A private copy of the game's content folder (project and templates), made once per process,
// where the input is written as a scene file or as the template "Fuzz".
struct Sandbox {
    fs::path dir;
    engine::Project project;

    Sandbox() {
        engine::registerEngineTypes(engine::registry());
        game::registerTypes(engine::registry());
        dir = fs::temp_directory_path() / ("morv-fuzz-content-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "templates");
        const fs::path content = MORV_CONTENT_DIR;
        fs::copy_file(content / "project.json", dir / "project.json");
        for (const auto& f : fs::directory_iterator(content / "templates")) {
            fs::copy_file(f.path(), dir / "templates" / f.path().filename());
        }
        std::vector<std::string> errors;
        require(engine::loadProject((dir / "project.json").string(), project, errors));
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void writeFile(const fs::path& p, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

int contentLoader(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    if (size == 0) return 0;
    const bool asTemplate = data[0] & 1;
    const fs::path file = asTemplate ? sandbox.dir / "templates" / "Fuzz.json" : sandbox.dir / "scene.json";
    writeFile(file, data + 1, size - 1);
    std::vector<std::string> errors;
    bool ok = false;
    if (asTemplate) {
        engine::ContentLoader loader(sandbox.project);  // a template is read once per loader
        ok = loader.findTemplate("Fuzz", errors) != nullptr;
    } else {
        // The real templates a scene uses are read once, as in the game.
        static engine::ContentLoader loader(sandbox.project);
        engine::SceneDesc scene;
        ok = loader.loadSceneFile(file.string(), scene, errors);
    }
    // A refusal names the file it refuses (this one, or a template it uses).
    require(ok == errors.empty());
    for (const std::string& e : errors) require(e.find(sandbox.dir.string()) != std::string::npos || e.find("template") != std::string::npos);
    if (asTemplate) fs::remove(file);
    return 0;
}

}  // namespace fuzz
