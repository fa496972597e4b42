/*
 * Checks how the platform service chooses a data folder and a language, opens web addresses,
 * starts child processes, and handles quitting and advertising. The tests swap the real
 * environment for a map of variables and the real launcher for a lambda, so the outcome does not
 * hang on the machine's settings and no browser opens. Both replacements must be set on a world's
 * service before the call that uses them. The folder and spawn tests do touch the real system:
 * they work under the test temp folder and clean up what they made there.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

using Vars = std::map<std::string, std::string>;

// The lambda keeps its own copy of the map, so the pointers it returns stay valid as long as the
// callable does, even when vars was a temporary. An absent name gives nullptr, as getenv does,
// while a name set to "" gives a pointer to an empty string; the cases below rely on telling these
// two apart.
EnvLookup fakeEnv(const Vars& vars) {
    return [vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

struct DirCase {
    const char* name;
    const char* given;  // the command line's folder
    Vars env;
    // Appended to the XDG or home location, but not to a folder given outright by the command line
    // or by the program's own variable.
    const char* folder;
    const char* expected;
};

class platformDataDirRules : public testing::TestWithParam<DirCase> {};

TEST_P(platformDataDirRules, FirstMatchWins) {
    const DirCase& c = GetParam();
    EXPECT_EQ(resolveDataDir(c.given, c.folder, fakeEnv(c.env)), c.expected);
}

// The order is command line, own variable, XDG_DATA_HOME, HOME, then the current folder. A
// trailing slash is dropped, so "/tmp/run1/" gives "/tmp/run1". A relative XDG value such as
// "data" is passed over and HOME decides. A folder name containing a slash is replaced by the
// default name, which keeps "../evil" from climbing out of the share folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, platformDataDirRules,
    testing::Values(
        DirCase{"CommandLine", "/tmp/run1/", {{"MORVANETH_DATA_DIR", "/env"}, {"HOME", "/home/p"}}, "Morvaneth", "/tmp/run1"},
        DirCase{"EnvironmentVariable", "", {{"MORVANETH_DATA_DIR", "/srv/saves"}, {"XDG_DATA_HOME", "/x"}}, "Morvaneth", "/srv/saves"},
        DirCase{"XdgDataHome", "", {{"XDG_DATA_HOME", "/home/p/.data/"}, {"HOME", "/home/p"}}, "Morvaneth", "/home/p/.data/Morvaneth"},
        DirCase{"RelativeXdgIsIgnored", "", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}}, "Morvaneth", "/home/p/.local/share/Morvaneth"},
        DirCase{"Home", "", {{"HOME", "/home/p"}}, "Chasy", "/home/p/.local/share/Chasy"},
        DirCase{"EmptyVariablesCountAsUnset", "", {{"MORVANETH_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "Morvaneth", "/h/.local/share/Morvaneth"},
        DirCase{"NothingSet", "", {}, "Morvaneth", "./Morvaneth"},
        DirCase{"FolderWithSlashFallsBack", "", {{"HOME", "/h"}}, "../evil", "/h/.local/share/Morvaneth"}),
    [](const testing::TestParamInfo<DirCase>& p) { return std::string(p.param.name); });

TEST(platformDataDir, TheServiceKeepsAFolderSetOnTheCommandLineAndRecordsTheOneItFinds) {
    Project p;
    p.settings = Value::Map{{"dataFolder", Value("Morvaneth")}};
    World w(p);
    w.environment().dataDir = "/given/by/flag";
    PlatformService& svc = platform(w);
    // This variable would win over the XDG and home locations, so getting the flag's folder back
    // shows that a folder already in the environment is kept.
    svc.setEnvironmentLookup(fakeEnv({{"MORVANETH_DATA_DIR", "/env"}}));
    EXPECT_EQ(svc.dataDir(), "/given/by/flag");
    EXPECT_EQ(svc.dataPath("saves/saveses.sv"), "/given/by/flag/saves/saveses.sv");

    World w2(p);
    PlatformService& svc2 = platform(w2);
    svc2.setEnvironmentLookup(fakeEnv({{"HOME", "/home/p"}}));
    EXPECT_EQ(svc2.dataDir(), "/home/p/.local/share/Morvaneth");
    EXPECT_EQ(w2.environment().dataDir, "/home/p/.local/share/Morvaneth") << "the world agrees on it";
}

TEST(platformDataDir, EnsureMakesTheFolderOrSaysWhy) {
    World w{Project{}};
    const std::string dir = testing::TempDir() + "platform_data/nested";
    // Clears what an earlier run may have left, so the folder found below was made by
    // ensureDataDir, missing parent included.
    std::filesystem::remove_all(testing::TempDir() + "platform_data");
    w.environment().dataDir = dir;
    EXPECT_TRUE(platform(w).ensureDataDir());
    EXPECT_TRUE(std::filesystem::is_directory(dir));

    World blocked{Project{}};
    const std::string file = testing::TempDir() + "platform_file";
    // A regular file where a parent folder is needed makes creating "sub" fail whatever the user's
    // permissions. The temporary stream closes at the end of this statement, so the file is on
    // disk before the call.
    std::ofstream(file) << "x";
    blocked.environment().dataDir = file + "/sub";
    LogCapture log;
    std::string why;
    EXPECT_FALSE(platform(blocked).ensureDataDir(&why));
    EXPECT_NE(why.find(file), std::string::npos) << why;
    std::filesystem::remove_all(testing::TempDir() + "platform_data");
    std::filesystem::remove(file);
}

TEST(platformDataDir, BadFolderSettingIsReportedAndReplaced) {
    Project p;
    // A number where text is expected: the default name is used and the log names the setting.
    // Leaving the setting out gives the same default.
    p.settings = Value::Map{{"dataFolder", Value(42)}};
    LogCapture log;
    EXPECT_EQ(dataFolderName(p), "Morvaneth");
    EXPECT_TRUE(log.contains("settings/dataFolder"));
    p.settings = Value::Map{};
    EXPECT_EQ(dataFolderName(p), "Morvaneth");
}

// ---- language ----

TEST(platformLanguage, ComesFromTheFirstLocaleVariableSet) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG. An empty variable is skipped, but "C"
    // counts as set: with LC_ALL=C and LANG=ru_RU.UTF-8 the answer is "en", not "ru". Territory,
    // encoding and modifier are cut off, so "fr_FR@euro" gives "fr".
    const struct {
        Vars env;
        const char* expected;
    } table[] = {
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, "de"},
        {{{"LC_MESSAGES", "fr_FR@euro"}, {"LANG", "ru_RU"}}, "fr"},
        {{{"LC_ALL", ""}, {"LANG", "es_ES.UTF-8"}}, "es"},
        {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "x1_?"}}, "en"},
        {{}, "en"},
    };
    for (const auto& row : table) EXPECT_EQ(languageFromLocale(fakeEnv(row.env)), row.expected);
    EXPECT_EQ(languageOfLocale("pt-BR"), "pt");
}

TEST(platformLanguage, TheCommandLineOverrides) {
    World w{Project{}};
    w.environment().language = "de";
    platform(w).setEnvironmentLookup(fakeEnv({{"LANG", "ru_RU.UTF-8"}}));
    EXPECT_EQ(platform(w).language(), "de");
    World w2{Project{}};
    platform(w2).setEnvironmentLookup(fakeEnv({{"LANG", "ru_RU.UTF-8"}}));
    EXPECT_EQ(platform(w2).language(), "ru");
}

// ---- the browser ----

TEST(platformWebAddress, OnlyHttpAndHttpsWithAHost) {
    const struct {
        const char* url;
        bool ok;
    } table[] = {
        {"https://morvaneth.example/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"https://user@example.com:8443/p", true},
        {"https://example.com/?q=$(id);x&y|z`w`", true},  // opened as written: no shell sees it
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nrm", false},
        {"https://ex;ample.com/", false},
        {"-https://example.com", false},
        {"", false},
    };
    // An empty result means the address is accepted; otherwise the text is the reason, printed
    // when a row fails.
    for (const auto& row : table) EXPECT_EQ(checkWebAddress(row.url).empty(), row.ok) << row.url << ": " << checkWebAddress(row.url);
}

TEST(platformBrowser, OpensThroughXdgOpenWithTheAddressAsOneArgument) {
    World w{Project{}};
    // A new world starts headless, and then openUrl only logs and never reaches the launcher.
    w.environment().headless = false;
    PlatformService& svc = platform(w);
    std::vector<std::vector<std::string>> started;
    svc.setLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return 0;  // started (no real child to reap)
    });
    const std::string url = "https://example.com/?q=$(touch${IFS}/tmp/x);a&b|c`id`";
    EXPECT_TRUE(svc.openUrl(url));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", url}));
    LogCapture log;
    EXPECT_FALSE(svc.openUrl("file:///etc/passwd"));
    // Still one start: the refusal comes before the launcher is called.
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(log.contains("refused"));
}

TEST(platformBrowser, HeadlessOnlyLogs) {
    World w{Project{}};
    ASSERT_TRUE(w.environment().headless);
    PlatformService& svc = platform(w);
    int starts = 0;
    svc.setLauncher([&](const std::vector<std::string>&) { return ++starts; });
    LogCapture log;
    // Succeeds although nothing is started, so callers need no special case for headless runs.
    EXPECT_TRUE(svc.openUrl("https://morvaneth.example/privacy"));
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(log.contains("https://morvaneth.example/privacy"));
}

TEST(platformBrowser, SpawnPassesShellCharactersLiterally) {
    // A real child: `touch` makes a file whose name is the argument exactly as given.
    const std::string dir = testing::TempDir() + "spawn_literal";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A shell would split this at the semicolon, ampersand, pipe and spaces, and run the parts in
    // $( ) and backquotes. It holds no slash after the folder, since that would name a subfolder.
    const std::string name = dir + "/a;b&c|d$(echo e)`f` g*";
    const int pid = spawnProcess({"touch", name});
    ASSERT_GT(pid, 0);
    int status = 0;
    // Waiting reaps the child and also ensures touch has finished before its file is looked for.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(name));
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++files;
    EXPECT_EQ(files, 1u) << "one file, named literally; nothing was run by a shell";
    std::filesystem::remove_all(dir);

    // A program that can't be found still yields a child pid; the failure shows only in its exit
    // status, 127. An empty argument list starts no child and returns -1.
    const int missing = spawnProcess({"no-such-program-morvaneth"});
    ASSERT_GT(missing, 0);
    ASSERT_EQ(waitpid(missing, &status, 0), missing);
    EXPECT_EQ(WEXITSTATUS(status), 127);
    EXPECT_EQ(spawnProcess({}), -1);
}

// ---- quit and advertising ----

TEST(platformService, QuitRaisesAFlagAndAdvertisingOnlyLogs) {
    World w{Project{}};
    PlatformService& svc = platform(w);
    EXPECT_FALSE(svc.quitRequested());
    svc.quit();
    EXPECT_TRUE(svc.quitRequested());

    LogCapture log;
    // The cast reaches the counters that the advertising interface does not offer.
    auto* ads = dynamic_cast<LoggingAdvertising*>(&svc.advertising());
    ASSERT_TRUE(ads);
    svc.advertising().showFullScreenVideo();
    EXPECT_TRUE(log.contains("before initialising"));
    svc.advertising().initialize();
    svc.advertising().showFullScreenVideo();
    EXPECT_TRUE(svc.advertising().initialized());
    // The request made before initialising is counted too, although it was logged as too early.
    EXPECT_EQ(ads->videosAsked, 2);
    EXPECT_EQ(ads->initializeCalls, 1);
}

}  // namespace
}  // namespace engine
