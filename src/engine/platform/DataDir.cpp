/*
 * Works out the data folder and the language code from settings and environment variables. The
 * environment is reached through an EnvLookup, so results depend on the lookup passed in; an empty
 * lookup reads as nothing set. Paths are only composed here: no folder is created or tested for
 * existence.
 */
#include "engine/platform/DataDir.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr const char* kDefaultFolder = "Morvaneth";

// Accepts a single path component, so a name joined to a base folder cannot climb out of it or add
// levels.
bool plainFolderName(std::string_view n) {
    if (n.empty() || n == "." || n == "..") return false;
    for (char c : n)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// "/data//" becomes "/data"; the size test keeps a lone "/" from becoming empty.
std::string withoutTrailingSlash(std::string_view s) {
    while (s.size() > 1 && s.back() == '/') s.remove_suffix(1);
    return std::string(s);
}
}  // namespace

EnvLookup systemEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string dataFolderName(const Project& project) {
    const Value* v = project.setting("dataFolder");
    if (!v || v->isNull()) return kDefaultFolder;
    if (!v->isString() || !plainFolderName(v->string())) {
        logWarning("project.json: settings/dataFolder: expected a plain folder name, got ", v->toText(), "; using '", kDefaultFolder, "'");
        return kDefaultFolder;
    }
    return v->string();
}

std::string resolveDataDir(std::string_view givenDir, std::string_view folderName, const EnvLookup& env) {
    if (!givenDir.empty()) return withoutTrailingSlash(givenDir);
    // Checked again because the name may come from a caller other than dataFolderName.
    const std::string folder = plainFolderName(folderName) ? std::string(folderName) : std::string(kDefaultFolder);
    auto var = [&](const char* name) -> std::string_view {
        const char* v = env ? env(name) : nullptr;
        // Unset and empty variables both read as empty, so either falls through to the next
        // choice.
        return v ? std::string_view(v) : std::string_view();
    };
    if (auto d = var("MORVANETH_DATA_DIR"); !d.empty()) return withoutTrailingSlash(d);
    // The XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
    if (auto x = var("XDG_DATA_HOME"); !x.empty() && x.front() == '/') return withoutTrailingSlash(x) + "/" + folder;
    if (auto h = var("HOME"); !h.empty()) return withoutTrailingSlash(h) + "/.local/share/" + folder;
    return "./" + folder;
}

std::string languageOfLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // Territory, encoding and modifier are cut off here: "pt-BR" gives "pt".
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    // Codes have two or three letters; "english" has seven and gives an empty result.
    if (code.size() < 2 || code.size() > 3) return {};
    return code;
}

std::string languageFromLocale(const EnvLookup& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = env ? env(name) : nullptr;
        // An empty variable is skipped like an unset one: with LC_ALL empty and LANG
        // "ru_RU.UTF-8", the result is "ru".
        if (!v || !*v) continue;
        // The first one set decides, as it does for every program (C and POSIX mean English).
        const std::string_view value(v);
        if (value == "C" || value == "POSIX" || value.starts_with("C.")) return "en";
        const std::string code = languageOfLocale(value);
        return code.empty() ? "en" : code;
    }
    return "en";
}

}  // namespace engine
