// Content files that once crashed the loader: numbers beyond a double, values and children
// nested tens of thousands deep, repeated keys, broken UTF-8, numbers beyond a float where the
// loader converts to one. Each is refused with the file and the place (line and column or the
// JSON pointer), in a scene, in a template built during play and in the project file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/data/Content.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A plain number and a list give the bad content two kinds of place to sit in, one of which can be
// nested.
struct Knob : Component {
    float turn = 0;
    std::vector<int> stops;
};

class HostileContent : public ::testing::Test {
protected:
    void SetUp() override {
        registry().type<Knob>("Knob", [](TypeBuilder<Knob>& t) { t.field("turn", &Knob::turn).field("stops", &Knob::stops); });
        // The process id keeps test programs running side by side out of each other's folders; the
        // removal clears what an earlier run with the same id left.
        dir = fs::temp_directory_path() / ("morv-hostile-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        write("project.json", R"({"scenes": ["scenes/a.json"], "tags": ["Player"]})");
        write("templates/Knob.json", R"({"name": "Knob", "components": [{"type": "Knob", "turn": 1}]})");
        std::vector<std::string> errors;
        ASSERT_TRUE(loadProject((dir / "project.json").string(), project, errors));
        content = std::make_unique<ContentLoader>(project);
        world = std::make_unique<World>(project, content.get());
    }
    void TearDown() override {
        // The world was given a plain pointer to the loader, so it goes first, while the loader
        // still exists.
        world.reset();
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it. Binary mode keeps the bytes as given, which the expected columns depend
    // on.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
    std::string path(const std::string& rel) const { return (dir / rel).string(); }

    fs::path dir;
    Project project;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world;
};

// Repeats the opening and closing parts around the middle: depth 3 with "[", "1" and "]" gives
// [[[1]]]. Loops instead of recursion let it reach tens of thousands of levels without using up
// the stack.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    s.reserve(depth * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

struct Case {
    const char* name;
    std::string object;  // one entry of "objects"
    const char* where;   // what the error names after the file
};

TEST_F(HostileContent, SceneFilesAreRefusedWithTheFileAndThePlace) {
    // The wrapper written below puts 13 characters before the object. In the first case the number
    // is the object's 55th character, hence column 13 + 55 = 68. For a broken or cut string the
    // column is that of its opening quote, as in 13 + 10 = 23. The position case fits a double but
    // not a float, and its error has the pointer without line and column.
    const Case cases[] = {
        {"beyond a double", R"({"name": "A", "components": [{"type": "Knob", "turn": 1e400}]})",
         ":1:68: /objects/0/components/0/turn: the number 1e400 is out of range"},
        {"beyond a double in a list", R"({"name": "A", "components": [{"type": "Knob", "stops": [1, -1e999]}]})",
         ":1:73: /objects/0/components/0/stops/1: the number -1e999 is out of range"},
        {"beyond a float", R"({"name": "A", "position": [0, 1e39, 0]})", ": /objects/0/position/1: the number 1e+39 is out of range"},
        {"deep value", R"({"name": "A", "components": [{"type": "Knob", "stops": )" + nested(20000, "[", "1", "]") + "}]}",
         ": /objects/0/components/0/stops/0/0/0/"},
        {"deep children", R"({"name": "A", "children": )" + nested(50000, R"([{"name": "a", "children": )", "[]", "}]") + "}",
         ": /objects/0/children/0/children/0/"},
        {"repeated key", R"({"name": "A", "components": [{"type": "Knob", "turn": 1, "turn": 2}]})",
         ": /objects/0/components/0/turn: the key 'turn' appears twice in one object"},
        {"broken UTF-8", "{\"name\": \"A\xff\"}", ":1:23: not valid JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"A?'"},
        {"cut short", R"({"name": "A", "components": [{"type": "Kn)", ":1:52: not valid JSON"},
    };
    for (const Case& c : cases) {
        write("scenes/a.json", "{\"objects\": [" + c.object + "]}");
        // A new capture for each case, so the message of an earlier one cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(world->loadSceneNow(0)) << c.name;
        std::string expected = path("scenes/a.json") + c.where;
        EXPECT_TRUE(log.contains(expected)) << c.name << ": expected " << expected << "\n" << log.text().substr(0, 600);
        // The deep children case writes 50000 × 29 characters, about 1.45 million, so an error
        // that quoted its input in full would be far over this limit.
        EXPECT_LT(log.text().size(), 1200u) << c.name << ": the error quotes a short excerpt";
    }
    // 1e300 is beyond a float too, yet in a component's float field it does not stop the load,
    // unlike 1e39 in a position.
    write("scenes/a.json", R"({"objects": [{"name": "A", "components": [{"type": "Knob", "turn": 1e300, "stops": [1]}]}]})");
    EXPECT_TRUE(world->loadSceneNow(0)) << "a large number within a double is for the field to judge";
}

TEST_F(HostileContent, ATemplateBuiltDuringPlayIsRefusedAndNothingIsMade) {
    write("scenes/a.json", R"({"objects": [{"name": "Floor"}]})");
    ASSERT_TRUE(world->loadSceneNow(0));
    // Written when the world is already running, so these files are first met by instantiate and
    // not by a scene load.
    write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Knob", "turn": 1e400}]})");
    write("templates/Deep.json", R"({"name": "Deep", "children": )" + nested(30000, R"([{"name": "a", "children": )", "[]", "}]") + "}");
    for (const char* name : {"Bad", "Deep"}) {
        LogCapture log;
        EXPECT_EQ(world->instantiate(TemplateRef{name}), nullptr) << name;
        EXPECT_TRUE(log.contains(path(std::string("templates/") + name + ".json") + ":")) << log.text().substr(0, 600);
        // Two messages are expected: one with the file and the place, and one from the caller's
        // side with the template's name.
        EXPECT_TRUE(log.contains(std::string("template '") + name + "' not found")) << log.text().substr(0, 600);
    }
    EXPECT_NE(world->instantiate(TemplateRef{"Knob"}), nullptr) << "the good templates still work";
}

TEST_F(HostileContent, TheProjectFileIsRefusedWithThePlace) {
    const std::pair<std::string, const char*> cases[] = {
        {R"({"scenes": ["scenes/a.json"], "fixedStepSeconds": 1e400})", ":1:51: /fixedStepSeconds: the number 1e400 is out of range"},
        {R"({"scenes": ["scenes/a.json"], "settings": )" + nested(5000, "{\"a\": ", "1", "}") + "}", ": /settings/a/a/a/"},
    };
    for (const auto& [text, where] : cases) {
        write("project.json", text);
        // A separate Project, so the failed load leaves alone the one the fixture's world was
        // built from.
        Project p;
        std::vector<std::string> errors;
        EXPECT_FALSE(loadProject(path("project.json"), p, errors));
        // Reading ends at the first such fault, so there is exactly one error. The assertion stops
        // here if there is none, because the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path("project.json") + where), std::string::npos) << errors[0];
    }
}

}  // namespace
