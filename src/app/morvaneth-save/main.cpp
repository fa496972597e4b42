// morvaneth-save: shows what a save file holds.
//
//   morvaneth-save [--exact] [--quiet] FILE...   every value as text (as before)
//   morvaneth-save check FILE...                 only the verdict: exit 0 when every file is a
//                                                readable record of the game, 1 with the reason
//   morvaneth-save dump FILE [--json] [--exact]  every value, as text or as JSON for scripts
//
// For each file: which of the game's records it is (progress, menu settings, position) and
// every value in it, or where and why it cannot be read. The record expected is the one the
// file's name says (saveses.sv, savemenu.sv, save.sv, with .bak or .bad after them), else the
// one it holds (its root class), so a damaged menu file is reported with the menu record's error. Values the game would clamp on loading
// are listed as notes. Exit status 0 when every file is a readable record of the game, 1 when
// one is damaged or foreign, 2 for a usage error.
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/state/AllScore.h"
#include "game/state/SaveChecks.h"
#include "game/state/SaveCodec.h"
#include "game/state/SaveFiles.h"
#include "nrbf/Dump.h"
#include "nrbf/Reader.h"

namespace {

using nlohmann::json;

const char* kUsage =
    "usage: morvaneth-save [--exact] [--quiet] FILE...\n"
    "       morvaneth-save check FILE...\n"
    "       morvaneth-save dump FILE... [--json] [--exact]\n"
    "  --exact   floats as their bits (0x3F000000)\n"
    "  --quiet   only the verdict, no values (what check prints)\n"
    "  --json    the values as JSON, one document per file\n";

enum class Kind { Progress, Menu, Position };

struct Verdict {
    bool ok = false;
    std::string kind;                // "progress", "menu", "position"; empty when not a record
    std::string text;                // one line: what the file is, or why it is not a record
    std::vector<std::string> notes;  // values the game would clamp
};

Kind expectedKind(const std::string& path, const nrbf::ReadResult& raw) {
    // The game's own file names (and their .bak and .bad) say which record they must hold.
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.rfind("saveses.sv", 0) == 0) return Kind::Progress;
    if (name.rfind("savemenu.sv", 0) == 0) return Kind::Menu;
    if (name.rfind("save.sv", 0) == 0) return Kind::Position;
    const game::SaveClasses& c = game::saveClasses();
    if (raw.ok()) {
        if (auto* o = std::get_if<nrbf::Object*>(&raw.document.root)) {
            if ((*o)->cls->name == c.menu->name) return Kind::Menu;
            if ((*o)->cls->name == c.position->name) return Kind::Position;
            if ((*o)->cls->name == c.progress->name) return Kind::Progress;
        }
    }
    return Kind::Progress;
}

Verdict judge(const std::string& path, const std::vector<std::uint8_t>& bytes, const nrbf::ReadResult& raw) {
    Verdict v;
    std::string error;
    const Kind kind = expectedKind(path, raw);
    if (kind == Kind::Menu) {
        auto m = game::readMenuRecord(bytes, error);
        if (m) v.notes = game::checkMenuValues(*m);
        v.ok = m.has_value();
        v.kind = "menu";
        v.text = v.ok ? "a menu settings record (SaveLoad+Datamenu)" : "not a menu settings record: " + error;
    } else if (kind == Kind::Position) {
        v.ok = game::readPositionRecord(bytes, error).has_value();
        v.kind = "position";
        v.text = v.ok ? "a position record (SaveLoadBigL+PlayerDataV)" : "not a position record: " + error;
    } else {
        auto p = game::readProgressRecord(bytes, error);
        // The game's own build list: the menu and five levels.
        if (p) v.notes = game::checkProgressValues(*p, 6, *game::AllScore::_levelDatalNeed, game::AllScore::StartPlayerHelth);
        v.ok = p.has_value();
        v.kind = "progress";
        v.text = v.ok ? "a progress record (SaveLoad+PlayerDataV)" : "not a progress record: " + error;
    }
    if (!v.ok) v.kind.clear();
    if (!raw.ok()) v.text = "damaged at byte " + std::to_string(raw.error->offset) + " of " + std::to_string(bytes.size()) + ": " + raw.error->message;
    return v;
}

// ---- JSON ----

class JsonDump {
public:
    explicit JsonDump(bool exact) : exact_(exact) {}

    json value(const nrbf::Value& v, int depth = 0) {
        if (nrbf::isNull(v)) return nullptr;
        if (depth > 200) return json{{"nestedTooDeep", true}};
        if (auto* s = std::get_if<nrbf::String*>(&v)) {
            if (int seen = number(*s)) return json{{"ref", seen}};
            return json{{"id", last_}, {"string", (*s)->text}};
        }
        if (auto* a = std::get_if<nrbf::Array*>(&v)) return array(**a, depth);
        if (auto* o = std::get_if<nrbf::Object*>(&v)) return object(**o, depth);
        return primitive(v);
    }

private:
    // The number of a node met before, 0 the first time (it is then numbered `last_`).
    int number(const void* node) {
        auto [it, fresh] = numbers_.try_emplace(node, next_);
        if (!fresh) return it->second;
        last_ = next_++;
        return 0;
    }
    json primitive(const nrbf::Value& v) {
        return std::visit(
            [&](const auto& x) -> json {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, bool>) return x;
                else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                    if (exact_) {
                        char buf[24];
                        if constexpr (std::is_same_v<T, float>) std::snprintf(buf, sizeof buf, "0x%08X", std::bit_cast<std::uint32_t>(x));
                        else std::snprintf(buf, sizeof buf, "0x%016llX", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
                        return std::string(buf);
                    }
                    if (!std::isfinite(x)) return std::isnan(x) ? "NaN" : (x > 0 ? "Infinity" : "-Infinity");
                    return x;
                } else if constexpr (std::is_integral_v<T>) return x;
                else if constexpr (std::is_same_v<T, nrbf::Char>) return static_cast<int>(x.code);
                else if constexpr (std::is_same_v<T, nrbf::Decimal>) return std::string(x.text);
                else if constexpr (std::is_same_v<T, nrbf::TimeSpan>) return x.ticks;
                else if constexpr (std::is_same_v<T, nrbf::DateTime>) return x.raw;
                else return nullptr;
            },
            v);
    }
    json array(const nrbf::Array& a, int depth) {
        if (int seen = number(&a)) return json{{"ref", seen}};
        json out{{"id", last_}, {"lengths", std::vector<std::int32_t>(a.lengths.begin(), a.lengths.end())}};
        json items = json::array();
        for (const nrbf::Value& item : a.items) items.push_back(value(item, depth + 1));
        out["items"] = std::move(items);
        return out;
    }
    json object(const nrbf::Object& o, int depth) {
        json out;
        if (!o.cls->valueType) {
            if (int seen = number(&o)) return json{{"ref", seen}};
            out["id"] = last_;
        }
        out["class"] = o.cls->name;
        json members = json::object();
        for (std::size_t i = 0; i < o.members.size() && i < o.cls->members.size(); ++i) {
            members[o.cls->members[i].name] = value(o.members[i], depth + 1);
        }
        out["members"] = std::move(members);
        return out;
    }

    bool exact_;
    std::unordered_map<const void*, int> numbers_;
    int next_ = 1;
    int last_ = 0;
};

struct Options {
    nrbf::DumpOptions dump;
    bool quiet = false;
    bool json = false;
};

bool inspect(const std::string& path, const Options& options) {
    game::FileBytes file = game::readSaveFile(path);
    std::string problem = !file.exists ? "no such file" : file.error;
    nrbf::ReadResult raw;
    Verdict v;
    if (problem.empty()) {
        nrbf::ReadOptions read;
        read.classes = &game::saveClassCatalog();
        raw = nrbf::read(file.bytes, read);
        v = judge(path, file.bytes, raw);
    } else {
        v.text = problem;
    }
    if (options.json) {
        json out{{"file", path}, {"ok", v.ok}, {"verdict", v.text}, {"notes", v.notes}};
        out["record"] = v.kind.empty() ? json(nullptr) : json(v.kind);
        if (file.exists) out["bytes"] = file.bytes.size();
        if (raw.ok() && file.exists && problem.empty()) out["root"] = JsonDump(options.dump.exactFloats).value(raw.document.root);
        std::cout << out.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
        return v.ok;
    }
    std::cout << path << ": ";
    if (file.exists && problem.empty()) std::cout << file.bytes.size() << " bytes, ";
    std::cout << v.text << "\n";
    for (const std::string& n : v.notes) std::cout << "  note: the game would clamp this: " << n << "\n";
    if (!options.quiet && raw.ok() && problem.empty()) std::cout << nrbf::dump(raw.document.root, options.dump);
    return v.ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> files;
    int first = 1;
    std::string command;
    if (argc > 1 && (std::string(argv[1]) == "check" || std::string(argv[1]) == "dump")) {
        command = argv[1];
        first = 2;
        options.quiet = command == "check";
    }
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--exact") {
            options.dump.exactFloats = true;
        } else if (a == "--quiet" && command != "dump") {
            options.quiet = true;
        } else if (a == "--json" && command != "check") {
            options.json = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "morvaneth-save: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    bool allGood = true;
    for (const std::string& f : files) allGood = inspect(f, options) && allGood;
    return allGood ? 0 : 1;
}
