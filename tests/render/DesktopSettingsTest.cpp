/*
 * Checks how the desktop settings travel between memory and their JSON file. One test saves
 * changed values and loads them again; the other two write damaged text by hand and load that.
 * Loading takes an error list beside the path and returns usable settings even when it adds to
 * that list, so the tests look at both the messages and the values that were kept. A TempFile
 * gives each test its path and clears the disk when the test's scope ends, also after a failed
 * ASSERT.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GlFixture.h"
#include "render/DesktopSettings.h"

using render::DesktopSettings;
using render::InputMode;

namespace {

// Its own names in each run: the OpenGL ES run of these tests goes on beside this one. The file
// and its half-written twin go when the test ends.
struct TempFile {
    explicit TempFile(const char* name) : path(::testing::TempDir() + "/" + dataSuffix() + name) {}
    ~TempFile() {
        // With an error_code, remove does not throw on a file system error, which would end the
        // program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::filesystem::remove(path + ".tmp", ec);
    }
    // Hands out a reference to the member, so a string reference bound to a TempFile is valid only
    // while that TempFile lives.
    operator const std::string&() const { return path; }
    std::string path;
};

TEST(RenderDesktopSettings, RoundTripsThroughTheFile) {
    const TempFile file("settings_roundtrip.json");
    const std::string& f = file;
    // A file left by an interrupted run would be loaded here in place of the defaults.
    std::filesystem::remove(f);
    std::vector<std::string> errors;
    DesktopSettings s = DesktopSettings::load(f, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(s.input, InputMode::Touch);  // a missing file gives the defaults
    // The new values must differ from the defaults, or the check after loading would pass even if
    // nothing was stored: 1600 against a width of 1280, 0.8 against a brightness of 0.5.
    s.input = InputMode::Keyboard;
    s.fullscreen = true;
    s.musicVolume = 0.25f;
    s.windowWidth = 1600;
    s.renderScale = 0.75f;
    EXPECT_FLOAT_EQ(s.brightness, 0.5f) << "the picture as drawn by default";
    s.brightness = 0.8f;
    EXPECT_FALSE(s.captions);  // the comfort options are off by default
    EXPECT_FALSE(s.gentleScares);
    s.captions = true;
    s.gentleScares = true;
    EXPECT_FALSE(s.brightnessCalibrated) << "a first start shows the brightness screen";
    s.brightnessCalibrated = true;
    std::string error;
    ASSERT_TRUE(s.save(f, error)) << error;
    const DesktopSettings back = DesktopSettings::load(f, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(back.input, InputMode::Keyboard);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FLOAT_EQ(back.musicVolume, 0.25f);
    EXPECT_EQ(back.windowWidth, 1600);
    EXPECT_FLOAT_EQ(back.renderScale, 0.75f);
    EXPECT_FLOAT_EQ(back.brightness, 0.8f);
    EXPECT_TRUE(back.captions);
    EXPECT_TRUE(back.gentleScares);
    EXPECT_TRUE(back.brightnessCalibrated);
    EXPECT_FALSE(std::filesystem::exists(f + ".tmp"));
    // Automatic is written as such and read back.
    DesktopSettings autoScale;
    // Saves over the file written above, so the 0.75 stored there has to give way to the default
    // scale.
    ASSERT_TRUE(autoScale.save(f, error)) << error;
    std::ifstream in(f);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search includes the space after the colon, so it depends on the writer's layout as well
    // as on the value.
    EXPECT_NE(text.find("\"renderScale\": \"auto\""), std::string::npos) << text;
    // In memory automatic is the number 0; only the file spells it as a word.
    EXPECT_FLOAT_EQ(DesktopSettings::load(f, errors).renderScale, 0.0f);
}

TEST(RenderDesktopSettings, BadEntriesAreNamedAndKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* mention;  // "" when the whole file is refused
    } cases[] = {
        {R"({"input": "gamepad", "fullscreen": true})", "/input"},
        {R"({"fullscreen": "yes", "input": "keyboard"})", "/fullscreen"},
        {R"({"captions": 1, "input": "keyboard"})", "/captions"},
        {R"({"gentleScares": "on", "input": "keyboard"})", "/gentleScares"},
        {R"({"brightnessCalibrated": "done", "input": "keyboard"})", "/brightnessCalibrated"},
        {R"({"masterVolume": 3, "input": "keyboard"})", "/masterVolume"},
        {R"({"windowWidth": 12, "input": "keyboard"})", "/windowWidth"},
        {R"({"renderScale": 0.2, "input": "keyboard"})", "/renderScale"},
        {R"({"renderScale": "fast", "fullscreen": true})", "/renderScale"},
        {R"({"brightness": 1.5, "fullscreen": true})", "/brightness"},
        {R"({"brightness": "dark", "input": "keyboard"})", "/brightness"},
        {R"({"input": )", "not a JSON object"},
        {R"([1, 2])", "not a JSON object"},
    };
    const TempFile file("settings_bad.json");
    const std::string& f = file;
    for (const Case& c : cases) {
        // The temporary stream empties the old text, writes the new and closes at the end of this
        // statement, so the load below reads the complete case.
        std::ofstream(f) << c.text;
        std::vector<std::string> errors;
        const DesktopSettings s = DesktopSettings::load(f, errors);
        // Must stop the test on a mismatch, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(f), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.mention), std::string::npos) << errors[0];
        const std::string t = c.text;
        // The good entries of the file still count.
        if (t.find("\"fullscreen\": true") != std::string::npos) {
            EXPECT_TRUE(s.fullscreen);
        }
        if (t.find("\"input\": \"keyboard\"") != std::string::npos) {
            EXPECT_EQ(s.input, InputMode::Keyboard);
        }
        if (t.find("gamepad") != std::string::npos) {
            EXPECT_EQ(s.input, InputMode::Touch);
        }
        // Holds for the cases that attack these fields too: a masterVolume of 3 is neither stored
        // nor clamped, it leaves 1.
        EXPECT_FLOAT_EQ(s.masterVolume, 1);
        EXPECT_FLOAT_EQ(s.brightness, 0.5f);
        EXPECT_EQ(s.windowWidth, 1280);
    }
}

// Hostile values are quoted in a short excerpt: a value nested 20 000 deep once crashed the
// desktop at every start, a 5 MB string made a 5 MB log line, a width past 2^32 wrapped round.
TEST(RenderDesktopSettings, HostileValuesAreQuotedShortAndKeepTheirDefaults) {
    struct Case {
        // Labels a failure in place of the text, which can be megabytes long.
        const char* name;
        std::string text;
        const char* mention;
    };
    // The brackets balance, so the deep case is well-formed JSON and fails only as a value for
    // input. 4294968096 is 2^32 + 800: cut to 32 bits it would pass for an ordinary width of 800.
    // 1e400 exceeds the largest double, about 1.8e308, and the whole file is refused.
    const Case cases[] = {
        {"deep", R"({"fullscreen": true, "input": )" + std::string(20000, '[') + std::string(20000, ']') + "}", "/input: expected"},
        {"huge string", R"x({"fullscreen": true, "input": ")x" + std::string(5u << 20, 'k') + "\"}", "bytes)"},
        {"wide", R"({"fullscreen": true, "windowWidth": 4294968096})", "/windowWidth"},
        {"beyond a double", R"({"fullscreen": 1e400})", "not a JSON object"},
    };
    const TempFile file("settings_hostile.json");
    const std::string& f = file;
    for (const Case& c : cases) {
        std::ofstream(f, std::ios::binary) << c.text;
        std::vector<std::string> errors;
        const DesktopSettings s = DesktopSettings::load(f, errors);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.mention), std::string::npos) << errors[0].substr(0, 300);
        // The message contains the path, whose length varies by machine, so the limit of 160
        // characters counts only the rest.
        EXPECT_LT(errors[0].size(), f.size() + 160) << c.name;
        EXPECT_EQ(s.input, InputMode::Touch) << c.name;
        EXPECT_EQ(s.windowWidth, 1280) << c.name;
    }
}

}  // namespace
