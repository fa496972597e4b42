/*
 * Turns a JSON file into settings and back. Loading starts from the defaults and overwrites a
 * field only when its entry has the right type and range, so one bad entry costs only itself and
 * adds one line to the errors. Saving writes every field under the same key names that loading
 * looks for, so a key or a limit changed on one side has to be changed on the other.
 */
#include "render/DesktopSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace render {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A short quote of a bad value for the log: a file may hold a value nested thousands deep or
// a string of megabytes, neither of which belongs in one log line.
std::string excerpt(const json& v) {
    constexpr std::size_t kMaxChars = 40;
    if (v.is_array()) return "a list of " + std::to_string(v.size()) + " items";
    if (v.is_object()) return "an object of " + std::to_string(v.size()) + " keys";
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s.size() <= kMaxChars) return v.dump();
        // s[cut] is the first byte left out. If it continues a UTF-8 character, the cut moves back
        // to that character's start: a two-byte character at bytes 39 and 40 is dropped whole with
        // cut at 39. Half a character would make dump() throw.
        std::size_t cut = kMaxChars;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
        return json(s.substr(0, cut)).dump() + "... (" + std::to_string(s.size()) + " bytes)";
    }
    return v.dump();
}

}  // namespace

// load compares against these same two words, so a changed name here would make saved files
// unreadable there.
const char* inputModeName(InputMode m) { return m == InputMode::Keyboard ? "keyboard" : "touch"; }

DesktopSettings DesktopSettings::load(const std::string& path, std::vector<std::string>& errors) {
    DesktopSettings s;
    std::error_code ec;
    if (!fs::exists(path, ec)) return s;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: broken or empty text comes back as a discarded value, which
    // the next test catches.
    json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(path + ": not a JSON object; using the default settings");
        return s;
    }
    // Call this only for a key that is present, because j[key] on a missing one would insert a
    // null entry.
    auto bad = [&](const char* key, const char* expected) {
        errors.push_back(path + ": /" + std::string(key) + ": expected " + expected + ", got " + excerpt(j[key]));
    };
    if (j.contains("input")) {
        const json& v = j["input"];
        if (v == "touch") s.input = InputMode::Touch;
        else if (v == "keyboard") s.input = InputMode::Keyboard;
        else bad("input", "\"touch\" or \"keyboard\"");
    }
    // Only the first entry spells out its pair type; the others are converted to it. The pointers
    // lead into s, so an entry that is skipped or refused leaves the default standing.
    for (auto [key, out] : {std::pair{"fullscreen", &s.fullscreen}, {"captions", &s.captions}, {"gentleScares", &s.gentleScares},
                              {"deathRecap", &s.deathRecap}, {"recordSessions", &s.recordSessions},
                              {"brightnessCalibrated", &s.brightnessCalibrated}}) {
        if (!j.contains(key)) continue;
        if (j[key].is_boolean()) *out = j[key].get<bool>();
        else bad(key, "true or false");
    }
    for (auto [key, out] : {std::pair{"masterVolume", &s.masterVolume}, {"musicVolume", &s.musicVolume}, {"effectsVolume", &s.effectsVolume},
                            {"brightness", &s.brightness}}) {
        if (!j.contains(key)) continue;
        const json& v = j[key];
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1) *out = v.get<float>();
        else bad(key, "a number from 0 to 1");
    }
    for (auto [key, out, least] : {std::tuple{"windowWidth", &s.windowWidth, 320}, {"windowHeight", &s.windowHeight, 180}}) {
        if (!j.contains(key)) continue;
        const json& v = j[key];
        // The range is tested as a double before the conversion to int, so 5000000000 is refused
        // instead of wrapping. A value written as 1280.0 is refused too, as it is not an integer
        // in JSON terms here.
        if (v.is_number_integer() && v.get<double>() >= least && v.get<double>() <= 16384) *out = v.get<int>();
        else bad(key, least == 320 ? "a width in pixels (320 or more)" : "a height in pixels (180 or more)");
    }
    if (j.contains("renderScale")) {
        const json& v = j["renderScale"];
        if (v == "auto") s.renderScale = 0;
        else if (v.is_number() && v.get<double>() >= 0.5 && v.get<double>() <= 1) s.renderScale = v.get<float>();
        else bad("renderScale", "\"auto\" or a number from 0.5 to 1");
    }
    return s;
}

bool DesktopSettings::save(const std::string& path, std::string& error) const {
    json j = {{"input", inputModeName(input)}, {"fullscreen", fullscreen}, {"masterVolume", masterVolume},
              {"musicVolume", musicVolume}, {"effectsVolume", effectsVolume},
              {"windowWidth", windowWidth}, {"windowHeight", windowHeight}, {"brightness", brightness},
              {"captions", captions}, {"gentleScares", gentleScares}, {"deathRecap", deathRecap},
              {"recordSessions", recordSessions}, {"brightnessCalibrated", brightnessCalibrated}};
    // The automatic scale is 0 in memory, which load would refuse as a number below 0.5, so it is
    // written as a word.
    if (renderScale > 0) j["renderScale"] = renderScale;
    else j["renderScale"] = "auto";
    std::error_code ec;
    // A failure is not checked here; without the folder the temporary file cannot be opened, and
    // that is reported below.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush comes before the test so
        // that a full disk shows up as a failed stream and the old file stays in place.
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump(2) << "\n";
        out.flush();
        if (!out) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        // The message is built first, because the remove below reuses ec.
        error = "cannot replace " + path + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace render
