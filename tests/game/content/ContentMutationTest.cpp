// Every scene and template of the game, mutated the ways that once crashed the game (deleted
// keys, changed types, huge and deep values, truncation, repeated keys, broken UTF-8), over a
// fixed seed: each mutant is refused with the file and the place (line and column, or JSON
// pointer), or accepted and run for a second of play. A crash fails the whole program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>

#include "engine/core/Log.h"
#include "game/menu/FlowFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string, with no error.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary, so it is flushed and closed at the end of the statement, before the
// game opens the file.
void writeText(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary | std::ios::trunc) << s; }

// Every value of a document, by JSON pointer, to pick one at random.
void collect(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& all) {
    // The parent goes in before its children, so all[0] is the root. mutate() relies on this: its
    // index 1 + rng() % (size - 1) skips the root, and needs at least one value below it.
    all.push_back(at);
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) collect(*it, at / it.key(), all);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) collect(j[i], at / i, all);
    }
}

// nested(2) gives [[1]]. It is built as text, so no deep json tree is ever made on the test's
// side.
std::string nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

// Replaces the value at `at` in the text: the document is dumped with a marker in its place.
std::string withRaw(json doc, const json::json_pointer& at, const std::string& raw) {
    // The marker includes its quotes, so they go too and raw lands as a bare token: {"a": 5} with
    // /a and 1e400 becomes {"a": 1e400}, which a json value could not hold. doc is a copy, so the
    // caller's document stays whole.
    const std::string marker = "\"@@mutant@@\"";
    doc[at] = "@@mutant@@";
    std::string text = doc.dump(1);
    text.replace(text.find(marker), marker.size(), raw);
    return text;
}

// kKinds comes last so that it equals the number of kinds. kKindNames follows the same order and
// is indexed by these values.
enum Kind { DeleteKey, ChangeType, HugeValue, DeepValue, Truncate, RepeatKey, BrokenUtf8, kKinds };
const char* kKindNames[] = {"deleted key", "changed type", "huge value", "deep value", "truncation", "repeated key", "broken UTF-8"};

// The text must be valid JSON, so pass the original and never an earlier mutant. The generator is
// shared by all calls: one more draw here changes every mutant after it.
std::string mutate(const std::string& text, Kind kind, std::mt19937& rng) {
    json doc = json::parse(text);
    std::vector<json::json_pointer> all;
    collect(doc, json::json_pointer(), all);
    auto pick = [&](auto pred) -> json::json_pointer {
        std::vector<json::json_pointer> some;
        for (const auto& p : all)
            if (pred(doc[p])) some.push_back(p);
        // With no match this is the root pointer, and nothing is drawn from rng.
        return some.empty() ? json::json_pointer() : some[rng() % some.size()];
    };
    switch (kind) {
        // Only non-empty objects qualify, which keeps the remainder by o.size() from dividing by
        // zero.
        case DeleteKey: {
            auto at = pick([](const json& j) { return j.is_object() && !j.empty(); });
            auto& o = doc[at];
            auto it = o.begin();
            std::advance(it, rng() % o.size());
            o.erase(it.key());
            return doc.dump(1);
        }
        // The new value is drawn without a look at the old one, so a string may become another
        // string and the mutant may still load.
        case ChangeType: {
            const json others[] = {"text", 7, -2.5, true, nullptr, json::array(), json::object(), json::array({1, "a"})};
            auto at = all[1 + rng() % (all.size() - 1)];
            doc[at] = others[rng() % std::size(others)];
            return doc.dump(1);
        }
        // One time in four the value is a very long string, otherwise a number at the edge of a
        // numeric type: 1e400 is beyond a double, 3.5e38 fits a double but not a float.
        case HugeValue: {
            const char* raws[] = {"1e308", "-1e308", "1e400", "4294967296", "-9223372036854775809", "1e-400", "3.5e38"};
            auto at = all[1 + rng() % (all.size() - 1)];
            if (rng() % 4 == 0) return withRaw(doc, at, "\"" + std::string(200000, 'w') + "\"");
            return withRaw(doc, at, raws[rng() % std::size(raws)]);
        }
        case DeepValue: return withRaw(doc, all[1 + rng() % (all.size() - 1)], nested(rng() % 2 ? 150 : 20000));
        // The length kept is 0 to size - 1, so at least one byte is lost. If that is just a final
        // newline, the JSON is still valid.
        case Truncate: return text.substr(0, rng() % text.size());
        // A json object can't hold a key twice, so the copy is made in text: {"a": 1, "b": 2}
        // becomes {"a": 1, "a": 1, "b": 2}. substr(1) drops the inner dump's own brace, as the new
        // one is already written.
        case RepeatKey: {
            auto at = pick([](const json& j) { return j.is_object() && !j.empty(); });
            std::string key = doc[at].begin().key();
            json value = doc[at].begin().value();
            std::string dup = json(key).dump() + ": " + value.dump() + ", ";
            std::string marked = withRaw(doc, at, "{@@dup@@}");
            std::string inner = doc[at].dump(1);
            return std::regex_replace(marked, std::regex("\\{@@dup@@\\}"), "{" + dup + inner.substr(1));
        }
        // 0xff never occurs in UTF-8, and 0xc3 needs a continuation byte that can't follow here.
        // The quote may be an opening or a closing one; after a closing one the bytes stand
        // outside any string.
        case BrokenUtf8: {
            std::string s = text;
            std::vector<std::size_t> quotes;
            for (std::size_t i = 0; i < s.size(); ++i)
                if (s[i] == '"') quotes.push_back(i);
            s.insert(quotes[rng() % quotes.size()] + 1, rng() % 2 ? "\xff\xfe" : "\xc3");
            return s;
        }
        default: return text;
    }
}

struct Counts {
    int tried = 0, refused = 0, accepted = 0;
};

// Works on a private copy of the content, since the test overwrites the files in place.
class ContentMutation : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Leftovers under the same
        // name are cleared first, before the copy.
        dir = fs::temp_directory_path() / ("morv-mutants-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(MORV_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        engine::registerEngineTypes(engine::registry());
        game::registerTypes(engine::registry());
    }
    void TearDown() override {
        flowtest::freshRun();
        fs::remove_all(dir);
    }

    // The scenes whose content reaches `file`: itself for a scene, through templates otherwise.
    std::vector<int> scenesUsing(const engine::Project& project, const std::string& templateName) {
        std::vector<int> out;
        for (std::size_t i = 0; i < project.scenes.size(); ++i) {
            std::vector<std::string> todo{readText(dir / "content" / project.scenes[i])}, seen;
            bool uses = false;
            while (!todo.empty() && !uses) {
                std::string text = std::move(todo.back());
                todo.pop_back();
                static const std::regex use("\"template\"\\s*:\\s*\"([^\"]+)\"");
                for (auto it = std::sregex_iterator(text.begin(), text.end(), use); it != std::sregex_iterator(); ++it) {
                    std::string name = (*it)[1];
                    if (name == templateName) uses = true;
                    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
                    seen.push_back(name);
                    todo.push_back(readText(dir / "content" / "templates" / (name + ".json")));
                }
            }
            if (uses) out.push_back(static_cast<int>(i));
        }
        return out;
    }

    // Loads the scene with the mutant in place and plays a second of it.
    void play(int scene, const fs::path& mutated, Counts& c, const std::string& what) {
        flowtest::freshRun();
        std::vector<std::string> errors;
        auto app = engine::makeGame((dir / "content" / "project.json").string(), errors);
        // A failed ASSERT leaves only play(), so the caller has to check for it.
        ASSERT_TRUE(app) << what;
        app->world->environment().dataDir = (dir / "data").string();
        app->world->environment().language = "en";
        engine::LogCapture log;
        ++c.tried;
        if (!app->world->loadSceneNow(scene)) {
            ++c.refused;
            // The error names the mutated file and a place in it.
            const std::string file = mutated.string();
            // The path is escaped to match literally. After it comes an optional :line:column,
            // then either a JSON pointer or "not valid JSON", as in "menu.json:12:5: not valid
            // JSON" or "menu.json: /a/0". For a template the error must name the template, not the
            // scene that was loaded.
            std::regex place(std::regex_replace(file, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") + "(:[0-9]+:[0-9]+)?: (/|not valid JSON)");
            EXPECT_TRUE(std::regex_search(log.text(), place)) << what << "\n" << log.text().substr(0, 800);
            return;
        }
        ++c.accepted;
        // Nothing is checked about the play itself; getting through the steps is the test.
        for (int i = 0; i < 60; ++i) app->world->step(flowtest::kDt);
    }

    fs::path dir;
};

TEST_F(ContentMutation, EveryMutantIsRefusedWithThePlaceOrPlayed) {
    engine::Project project;
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::loadProject((dir / "content" / "project.json").string(), project, errors));
    struct Target {
        fs::path file;
        std::vector<int> scenes;
    };
    std::vector<Target> targets;
    for (std::size_t i = 0; i < project.scenes.size(); ++i) targets.push_back({dir / "content" / project.scenes[i], {int(i)}});
    std::vector<fs::path> templates;
    for (const auto& f : fs::directory_iterator(dir / "content" / "templates")) templates.push_back(f.path());
    // Directory order is unspecified, and the file order decides which random numbers each file
    // gets.
    std::sort(templates.begin(), templates.end());
    for (const fs::path& t : templates) {
        std::vector<int> scenes = scenesUsing(project, t.stem().string());
        // A template that no scene reaches would never be read, and scenes.front() below needs a
        // non-empty list.
        if (!scenes.empty()) targets.push_back({t, {scenes.front()}});
    }
    Counts total;
    Counts byKind[kKinds];
    std::mt19937 rng(20261225);
    const int perFile = 7;  // one of each kind
    for (const Target& t : targets) {
        const std::string original = readText(t.file);
        for (int k = 0; k < perFile; ++k) {
            Kind kind = static_cast<Kind>(k % kKinds);
            writeText(t.file, mutate(original, kind, rng));
            const std::string what = t.file.filename().string() + ", " + kKindNames[kind];
            // play() adds only to the total, so the difference from this snapshot is what the
            // current kind gets.
            Counts before = total;
            play(t.scenes.front(), t.file, total, what);
            if (::testing::Test::HasFatalFailure()) return;
            byKind[kind].tried += total.tried - before.tried;
            byKind[kind].refused += total.refused - before.refused;
            byKind[kind].accepted += total.accepted - before.accepted;
        }
        // Later targets may load this file too, and a mutant left in it would be refused under the
        // wrong name.
        writeText(t.file, original);
    }
    std::cout << "content mutants: " << total.tried << " tried over " << targets.size() << " files, " << total.refused
              << " refused with the place, " << total.accepted << " accepted and played, 0 crashed\n";
    for (int k = 0; k < kKinds; ++k) {
        std::cout << "  " << kKindNames[k] << ": " << byKind[k].tried << " tried, " << byKind[k].refused << " refused, "
                  << byKind[k].accepted << " played\n";
    }
    EXPECT_EQ(total.tried, total.refused + total.accepted);
    // These two bounds catch a loader that accepts nearly everything or refuses everything. The
    // division rounds down: of 10 tried, at least 4 must be refused.
    EXPECT_GT(total.refused, total.tried / 3);
    EXPECT_GT(total.accepted, 0);
}

}  // namespace
