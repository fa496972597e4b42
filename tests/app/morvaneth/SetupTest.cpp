// The set-up both front ends run on a new world: the data folder and the language come from
// the platform's rules with the command line first, the folder is made, and --fresh-data
// removes the saves of earlier runs and nothing else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "app/morvaneth/Setup.h"
#include "game/events/ComfortOptions.h"
#include "engine/Engine.h"
#include "engine/core/Registry.h"
#include "game/Game.h"

namespace {

namespace fs = std::filesystem;

// Builds worlds from chosen options and a made-up environment, then checks the world's settings,
// the static options or the disk. setUp makes the game from the project file, runs the set-up on
// it and leaves the outcome in ok and error; it returns null only when the game could not be made,
// so the pointer and ok are checked separately. Both steps are given lookup in place of the
// process's own environment. Each test works in its own folder below one named after the process.
class SetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerEngineTypes(engine::registry());
        game::registerTypes(engine::registry());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        // A parameterized test's name contains a slash, as in
        // FollowsThePlatformRulesAndMakesTheFolder/TheFlagWins; left in, it would nest the folder
        // one deeper and TearDown would remove the wrong parent.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        root = fs::temp_directory_path() / ("morv-setup-" + std::to_string(::getpid())) / name;
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // Errors are collected and dropped: removing the parent fails as long as another test's
        // folder is in it, and that must not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::remove(root.parent_path(), ec);  // the run's own folder, once its last test has gone
    }

    // A world of the game's own project, set up from `o` with `vars` as the environment.
    std::unique_ptr<engine::Game> setUp(const app::Options& o, std::map<std::string, std::string> vars, bool headless = true) {
        // Stored in the fixture because lookup hands out pointers into this map; the next setUp
        // replaces it and they no longer hold.
        env = std::move(vars);
        std::vector<std::string> errors;
        auto game = engine::makeGame(app::projectFile(o, lookup()), errors);
        EXPECT_TRUE(game) << (errors.empty() ? "" : errors.front());
        if (!game) return nullptr;
        error.clear();
        ok = app::setupWorld(*game->world, o, headless, error, lookup());
        return game;
    }
    engine::EnvLookup lookup() {
        return [this](const char* n) -> const char* {
            auto it = env.find(n);
            return it == env.end() ? nullptr : it->second.c_str();
        };
    }

    fs::path root;
    std::map<std::string, std::string> env;
    std::string error;
    bool ok = false;
};

struct DirCase {
    const char* name;
    const char* dataDirFlag;                    // --data-dir, relative to the test folder ("" for none)
    std::map<std::string, std::string> vars;    // "@" stands for the test folder
    const char* expected;                       // relative to the test folder
};

class SetupDataDir : public SetupTest, public ::testing::WithParamInterface<DirCase> {};

TEST_P(SetupDataDir, FollowsThePlatformRulesAndMakesTheFolder) {
    const DirCase& c = GetParam();
    app::Options o;
    if (*c.dataDirFlag) o.dataDir = (root / c.dataDirFlag).string();
    std::map<std::string, std::string> vars;
    // With the test folder as root, @env becomes root/env, while rel stays relative and would land
    // in the working folder if it were used.
    for (const auto& [k, v] : c.vars) vars[k] = v.starts_with("@") ? (root / v.substr(1)).string() : v;
    auto game = setUp(o, vars);
    ASSERT_TRUE(game);
    ASSERT_TRUE(ok) << error;
    const fs::path expected = root / c.expected;
    EXPECT_EQ(game->world->environment().dataDir, expected.string());
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_FALSE(fs::exists("rel")) << "a relative XDG data home is never used, not even from the working folder";
}

// The rows rank the sources: the flag, the game's variable, an absolute XDG_DATA_HOME, then HOME.
// The first two name the folder itself; the other two get a Morvaneth folder below them. The row
// names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, SetupDataDir,
    ::testing::Values(
        DirCase{"TheFlagWins", "flag/", {{"MORVANETH_DATA_DIR", "@env"}, {"HOME", "@home"}}, "flag"},
        DirCase{"TheGamesVariable", "", {{"MORVANETH_DATA_DIR", "@env"}, {"XDG_DATA_HOME", "@xdg"}}, "env"},
        DirCase{"AnAbsoluteXdgDataHome", "", {{"XDG_DATA_HOME", "@xdg"}, {"HOME", "@home"}}, "xdg/Morvaneth"},
        DirCase{"ARelativeXdgDataHomeIsIgnored", "", {{"XDG_DATA_HOME", "rel"}, {"HOME", "@home"}}, "home/.local/share/Morvaneth"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupTest, TheLanguageIsTheFlagsElseTheLocales) {
    struct Case {
        const char* flag;
        std::map<std::string, std::string> vars;
        const char* expected;
    };
    // In the second case LC_ALL outranks LANG, and its C gives English rather than German; in the
    // third LC_MESSAGES outranks LANG. With nothing set the answer is English.
    for (const Case& c : {Case{"", {{"LANG", "ru_RU.UTF-8"}}, "ru"}, Case{"", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "en"},
                          Case{"", {{"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, "fr"}, Case{"", {}, "en"},
                          Case{"es", {{"LANG", "ru_RU.UTF-8"}}, "es"}}) {
        app::Options o;
        o.dataDir = (root / "data").string();
        o.lang = c.flag;
        auto game = setUp(o, c.vars);
        ASSERT_TRUE(game && ok) << error;
        EXPECT_EQ(game->world->environment().language, c.expected) << "--lang '" << c.flag << "'";
    }
}

TEST_F(SetupTest, TheHeadlessWorldIsSeededByTheFlag) {
    app::Options o;
    o.dataDir = (root / "data").string();
    o.seed = 7;
    auto a = setUp(o, {});
    auto b = setUp(o, {});
    ASSERT_TRUE(a && b && ok);
    EXPECT_TRUE(a->world->environment().headless);
    // Both worlds are alive and drawn from in turn, so equal numbers also show that neither takes
    // draws from the other's sequence.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a->world->random().range(0, 1000000), b->world->random().range(0, 1000000));
    auto desktop = setUp(o, {}, false);
    ASSERT_TRUE(desktop && ok);
    EXPECT_FALSE(desktop->world->environment().headless);
}

TEST_F(SetupTest, TheComfortOptionsAreTheFlags) {
    std::string error;
    const auto parsed = app::parseOptions({"--headless", "--captions", "--gentle-scares"}, error);
    ASSERT_TRUE(parsed) << error;
    app::Options o = *parsed;
    o.dataDir = (root / "data").string();
    auto on = setUp(o, {});
    ASSERT_TRUE(on && ok);
    EXPECT_TRUE(game::ComfortOptions::captions);
    EXPECT_TRUE(game::ComfortOptions::gentleScares);
    // The options are static and keep the values of the first set-up, so the second passes only if
    // false is written too.
    o.captions = o.gentleScares = false;  // without the flags both are off
    auto off = setUp(o, {});
    ASSERT_TRUE(off && ok);
    EXPECT_FALSE(game::ComfortOptions::captions);
    EXPECT_FALSE(game::ComfortOptions::gentleScares);
}

TEST_F(SetupTest, AFolderThatCannotBeMadeIsRefusedByName) {
    // No folder can be made below a regular file, whatever rights the user running the test has.
    std::ofstream(root / "plain-file") << "x";
    app::Options o;
    o.dataDir = (root / "plain-file" / "data").string();
    auto game = setUp(o, {});
    ASSERT_TRUE(game);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(o.dataDir), std::string::npos) << error;
}

TEST_F(SetupTest, FreshDataRemovesTheSavesTheirTemporaryFilesAndTheSettingsOnly) {
    const fs::path data = root / "data";
    fs::create_directories(data / "saves");
    // A temporary name counts with or without a number after it: .tmp and .tmp-4242 go, while
    // .tmp-old below stays.
    const std::vector<std::string> gone = {"saves/saveses.sv", "saves/savemenu.sv", "saves/saveses.sv.tmp-4242",
                                           "saves/save.sv.tmp", "settings.json", "settings.json.tmp"};
    const std::vector<std::string> kept = {"saves/notes.txt", "saves/saveses.sv.tmp-old", "saves/saveses.sv.bak",
                                           "settings.json.bad", "screenshot.png"};
    for (const auto& f : gone) std::ofstream(data / f) << "x";
    for (const auto& f : kept) std::ofstream(data / f) << "x";
    app::Options o;
    o.dataDir = data.string();
    auto game = setUp(o, {});
    ASSERT_TRUE(game && ok);
    // This first run shows that the files are there and that set-up alone leaves them, so their
    // absence later is due to the flag.
    for (const auto& f : gone) EXPECT_TRUE(fs::exists(data / f)) << f << " without --fresh-data";
    o.freshData = true;
    game = setUp(o, {});
    ASSERT_TRUE(game && ok);
    for (const auto& f : gone) EXPECT_FALSE(fs::exists(data / f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(data / f)) << f;
}

TEST_F(SetupTest, TheProjectFileIsTheFlagsElseTheContentVariablesElseTheBuiltIn) {
    app::Options o;
    EXPECT_EQ(app::projectFile(o, [](const char*) -> const char* { return nullptr; }), std::string(MORV_CONTENT_DIR) + "/project.json");
    // The variable names a folder, to which project.json is added; the flag below names the file
    // itself and is used unchanged.
    EXPECT_EQ(app::projectFile(o, [](const char* n) -> const char* { return std::string(n) == "MORVANETH_CONTENT" ? "/c" : nullptr; }),
              "/c/project.json");
    o.project = "mine.json";
    EXPECT_EQ(app::projectFile(o, [](const char*) -> const char* { return "/c"; }), "mine.json");
}

}  // namespace
