// morvaneth-save as scripts use it: check's exit status and reason, dump --json, and a damaged
// file reported with the error of the record it holds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Runs the save tool as a separate process on files built from golden saves and compares its exit
// status and printed text. A test takes golden bytes, damages them if the case calls for it,
// writes them under a chosen name with file, and hands that path to tool, which returns what the
// process printed. The fixture's folder is emptied before each test and deleted after it.
std::vector<std::uint8_t> golden(const std::string& name) {
    std::ifstream in(fs::path(MORV_TEST_DIR) / "nrbf" / "golden" / (name + ".sv"), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct ToolRun {
    int status = -1;
    std::string out;
};

// Standard error is merged into the captured text, so a reason is found whichever stream it was
// printed on. The arguments reach the shell unquoted, so a path in them must hold no spaces. A
// process ended by a signal gives status -1, which matches no expected status.
ToolRun tool(const std::string& args) {
    ToolRun r;
    FILE* p = ::popen((std::string(MORV_SAVE_TOOL) + " " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("morv-savetool-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name, std::vector<std::uint8_t> bytes) {
        fs::path p = dir / name;
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the tool opens the path.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    fs::path dir;
};

// Changes the first match only, and from must occur: a failed find would make replace throw. A
// replacement of equal length leaves the file's size and later offsets as they were.
std::vector<std::uint8_t> replaced(std::vector<std::uint8_t> b, const std::string& from, const std::string& to) {
    std::string s(b.begin(), b.end());
    s.replace(s.find(from), from.size(), to);
    return {s.begin(), s.end()};
}

TEST_F(SaveTool, CheckGivesTheVerdictAndTheReason) {
    auto truncated = golden("populated");
    // The cut leaves 227 bytes after byte 2773, fewer than the 331 the string there claims, hence
    // the damage named below.
    truncated.resize(3000);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        int status;
        const char* says;
    } cases[] = {
        {"saveses.sv", golden("populated"), 0, "10005 bytes, a progress record (SaveLoad+PlayerDataV)"},
        {"savemenu.sv", golden("menu"), 0, "a menu settings record"},
        {"save.sv", golden("position"), 0, "a position record"},
        {"saveses.sv", truncated, 1, "damaged at byte 2773 of 3000: a string of 331 bytes"},
        // A damaged menu file: the menu record's error, not the progress record's.
        {"savemenu.sv", replaced(golden("menu"), "_moseSpeed", "_moseSpeex"), 1,
         "not a menu settings record: SaveLoad+Datamenu: the member _moseSpeed is missing"},
        {"savemenu.sv", golden("fresh"), 1, "not a menu settings record: the root: expected an object of SaveLoad+Datamenu"},
        {"other.sv", golden("menu"), 0, "a menu settings record"},
    };
    for (const Case& c : cases) {
        ToolRun r = tool("check " + file(c.name, c.bytes));
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("_items"), std::string::npos) << "check shows no values";
    }
    ToolRun missing = tool("check " + (dir / "none.sv").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("no such file"), std::string::npos);
    // Without a file the command itself is wrong: status 2, apart from the 1 for a file that
    // fails.
    EXPECT_EQ(tool("check").status, 2);
}

TEST_F(SaveTool, DumpAsJsonForScripts) {
    ToolRun r = tool("dump --json " + file("saveses.sv", golden("populated")));
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["record"], "progress");
    EXPECT_EQ(j["bytes"], 10005);
    const auto& m = j["root"]["members"];
    EXPECT_EQ(j["root"]["class"], "SaveLoad+PlayerDataV");
    EXPECT_EQ(m["_LevelIndexVs"], 3);
    EXPECT_EQ(m["_leveldetaleGetVs"]["items"], nlohmann::json({0, 10, 8, 4, 0, 0}));
    // The three empty string lists share one array: the later ones refer to the first.
    EXPECT_TRUE(m["_detaleNamePoint"].contains("ref") || m["_detaleNamePoint"]["members"]["_items"].contains("ref")) << m["_detaleNamePoint"];

    ToolRun menu = tool("dump " + file("savemenu.sv", golden("menu")) + " --json --exact");
    nlohmann::json jm = nlohmann::json::parse(menu.out);
    // 0x3F000000 is the bit pattern of the single 0.5 (exponent field 126, so 2 to the power -1),
    // which the plain dump below prints as a number.
    EXPECT_EQ(jm["root"]["members"]["_moseSpeed"], "0x3F000000");
    EXPECT_EQ(jm["root"]["members"]["_privasilinkOk"], true);

    ToolRun text = tool("dump " + file("savemenu.sv", golden("menu")));
    EXPECT_NE(text.out.find("_moseSpeed: Single 0.5"), std::string::npos) << text.out;
}

}  // namespace
