// The content check on a copy of the real content with one fault planted at a time: each
// fault is found, named with its object, and nothing else changes.
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "app/morvaneth-map/ContentCheck.h"
#include "game/menu/FlowFixture.h"

namespace flowtest {
namespace {

using nlohmann::json;

class ContentCheckFixture : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        copy = dir / "content";
        fs::copy(MORV_CONTENT_DIR, copy, fs::copy_options::recursive);
    }
    json read(const std::string& file) const {
        std::ifstream in(copy / file);
        return json::parse(in);
    }
    void write(const std::string& file, const json& j) const { std::ofstream(copy / file) << j.dump(1); }
    // Finds the object of that name (or that template's instance) anywhere in the tree.
    static json* object(json& node, const std::string& name) {
        if (node.is_object() && (node.value("name", "") == name || node.value("template", "") == name)) return &node;
        if (node.is_object() || node.is_array())
            for (auto& c : node)
                if (json* f = object(c, name)) return f;
        return nullptr;
    }
    // The findings of level 1 in easy mode on the copy, as text.
    std::set<std::string> findings() {
        freshRun();
        std::vector<std::string> errors;
        auto g = engine::makeGame((copy / "project.json").string(), errors);
        EXPECT_TRUE(g) << (errors.empty() ? "" : errors.front());
        if (!g) return {};
        g->world->environment().dataDir = (dir / "data").string();
        g->world->environment().language = "en";
        app::CheckReport r;
        app::checkScene(*g->world, 1, 1, r);
        std::set<std::string> out;
        for (const auto& f : r.findings)
            if (!f.warning) out.insert(f.text());
        return out;
    }
    // What planting a fault added.
    std::vector<std::string> added(const std::set<std::string>& before, const std::set<std::string>& after) {
        std::vector<std::string> out;
        for (const auto& f : after)
            if (!before.count(f)) out.push_back(f);
        return out;
    }
    fs::path copy;
};

TEST_F(ContentCheckFixture, EachPlantedFaultIsFoundAndNamed) {
    const auto before = findings();
    struct Case {
        const char* file;
        const char* object;
        std::function<void(json&)> plant;
        const char* expected;  // a part of the one new finding
    };
    const std::vector<Case> cases = {
        // The player's spawn point is gone: the level controller cannot place him.
        {"scenes/level1.json", "SpaunPlayerPoint", [](json& o) { o["name"] = "SpawnPlayerPoint"; }, "SpaunPlayerPoint"},
        // A detail spawn point on top of a ledge no one can climb.
        {"templates/Level1_Items.json", "DetalPoint_0", [](json& o) { o["position"] = {10.5, 4.6, -20}; },
         "'Level1/Level1_Items/DetalPoints/DetalPoint_0': the detail/key spawn point at (10.5, 4.6, -20.0) cannot be reached"},
        // The left room's key inside the left room.
        {"templates/Level1_Items.json", "RoomKey_3", [](json& o) { o["position"] = {-5.5, 0.95, 9}; },
         "'Level1/Level1_Items/Door_Room': the door needs key 3, which cannot be reached before it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        json j = read(c.file);
        const json original = j;
        json* o = object(j, c.object);
        ASSERT_TRUE(o) << c.object;
        c.plant(*o);
        write(c.file, j);
        const auto got = added(before, findings());
        write(c.file, original);
        ASSERT_FALSE(got.empty());
        bool named = false;
        for (const auto& f : got) named = named || f.find(c.expected) != std::string::npos;
        EXPECT_TRUE(named) << got.front();
    }
}

// The ending, outside the build list, is checked once as it is entered: no level to walk, and a
// fault in it is found like one in a level.
TEST_F(ContentCheckFixture, TheEndingOutsideTheBuildListIsChecked) {
    auto check = [&] {
        freshRun();
        std::vector<std::string> errors;
        auto g = engine::makeGame((copy / "project.json").string(), errors);
        EXPECT_TRUE(g) << (errors.empty() ? "" : errors.front());
        app::CheckReport r;
        if (!g) return r;
        g->world->environment().dataDir = (dir / "data").string();
        g->world->environment().language = "en";
        EXPECT_EQ(g->world->sceneCount(), 6);
        EXPECT_EQ(g->world->project().sceneFile(6), "scenes/ending.json");
        app::checkScene(*g->world, 6, 0, r);
        return r;
    };
    app::CheckReport clean = check();
    EXPECT_EQ(clean.scenesChecked, 1);
    EXPECT_EQ(clean.pointsChecked, 0);
    EXPECT_EQ(clean.errors(), 0) << (clean.findings.empty() ? "" : clean.findings.front().text());

    json j = read("scenes/ending.json");
    json* o = object(j, "Ending");
    ASSERT_TRUE(o);
    (*o)["components"][0]["_endMenu"]["ref"] = "Ending/EndCanvas/NoSuchPanel";
    write("scenes/ending.json", j);
    app::CheckReport broken = check();
    ASSERT_GT(broken.errors(), 0);
    EXPECT_NE(broken.findings.front().text().find("ending.json"), std::string::npos) << broken.findings.front().text();
}

TEST_F(ContentCheckFixture, ATypePlacedNowhereIsNamedAndOnePlacedIsNot) {
    app::CheckReport r;
    app::checkPlacedTypes(copy.string(), r);
    auto names = [&](const std::string& type) {
        for (const auto& f : r.findings)
            if (f.problem.find("type " + type + " is placed") != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(names("BoxCollider"));  // the level is built of them
    EXPECT_FALSE(names("SkaffDoorOpen"));
    // Take every door out of the copy (the levels' and the level kit's): the type is then placed nowhere.
    for (const auto& e : fs::recursive_directory_iterator(copy)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        if (text.find("\"SkaffDoorOpen\"") == std::string::npos) continue;
        for (size_t at; (at = text.find("\"SkaffDoorOpen\"")) != std::string::npos;) text.replace(at, 15, "\"DoorOpenOnEvent\"");
        std::ofstream(e.path()) << text;
    }
    r = {};
    app::checkPlacedTypes(copy.string(), r);
    EXPECT_TRUE(names("SkaffDoorOpen"));
}

}  // namespace
}  // namespace flowtest
