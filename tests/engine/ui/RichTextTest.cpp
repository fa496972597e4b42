/*
 * Checks how text with colour, bold, italic and size tags is split into runs, each with its own
 * text and style. Most cases sit in a table that compares the whole list of runs, so a wrong split
 * fails as well as a wrong colour. Tags that are unknown, malformed or unpaired must stay visible
 * as plain text.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace engine {

// GoogleTest finds this function through the namespace of TextRun, so it must stay in engine and
// outside the anonymous namespace. A size of 0 means none was set and is not printed.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "'" << r.text << "' (" << r.color.r << "," << r.color.g << "," << r.color.b << "," << r.color.a << ")"
        << (r.bold ? " b" : "") << (r.italic ? " i" : "") << (r.size ? " size " + std::to_string(r.size) : "");
}

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
// The name green stands for 128 of 255, not for full green.
const Color kGreen{0, 128.0f / 255, 0, 1};
const Color kTeal{0, 0x80 / 255.0f, 0x80 / 255.0f, 1};

struct RunCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

class uiColourTags : public testing::TestWithParam<RunCase> {};

TEST_P(uiColourTags, SplitIntoRuns) { EXPECT_EQ(parseRichText(GetParam().text, kWhite), GetParam().runs); }

// A refused tag stays in one run with the text around it. In the crossed case the colour pair
// matches, so <b> is left outside as white text and </b> becomes part of the red run.
INSTANTIATE_TEST_SUITE_P(
    Cases, uiColourTags,
    testing::Values(
        RunCase{"Plain", "Find the clock", {{"Find the clock", kWhite}}},
        RunCase{"Hex", "a <color=#FF0000>red</color> word", {{"a ", kWhite}, {"red", kRed}, {" word", kWhite}}},
        RunCase{"HexWithAlpha", "<color=#ff000080>x</color>", {{"x", {1, 0, 0, 128.0f / 255}}}},
        RunCase{"Named", "<color=green>go</color>", {{"go", kGreen}}},
        RunCase{"QuotedName", "<color=\"red\">x</color>", {{"x", kRed}}},
        RunCase{"Nested", "<color=red>a<color=#008080>b</color>c</color>", {{"a", kRed}, {"b", kTeal}, {"c", kRed}}},
        RunCase{"BoldInsideColour", "<color=red><b>A</b></color>", {{"A", kRed, true}}},
        RunCase{"Size", "<size=40>big</size>", {{"big", kWhite, false, false, 40}}},
        RunCase{"Cyrillic", "<color=red>Часы</color> 1/3", {{"Часы", kRed}, {" 1/3", kWhite}}},
        RunCase{"UnknownColourShownAsText", "<color=blurple>x</color>", {{"<color=blurple>x</color>", kWhite}}},
        RunCase{"BadHexShownAsText", "<color=#12345>x</color>", {{"<color=#12345>x</color>", kWhite}}},
        RunCase{"UnclosedShownAsText", "<color=red>no end", {{"<color=red>no end", kWhite}}},
        RunCase{"StrayCloseShownAsText", "done</color>", {{"done</color>", kWhite}}},
        RunCase{"MissingBracketShownAsText", "<color=red x", {{"<color=red x", kWhite}}},
        RunCase{"UnknownTagShownAsText", "<u>x</u>", {{"<u>x</u>", kWhite}}},
        RunCase{"CrossedTagsKeepTheInnerPair", "<b><color=red>x</b></color>", {{"<b>", kWhite}, {"x</b>", kRed}}},
        RunCase{"LessThanSign", "3 < 4", {{"3 < 4", kWhite}}}),
    [](const testing::TestParamInfo<RunCase>& p) { return std::string(p.param.name); });

TEST(uiRichText, KeepsTheLabelsAlphaAndCanBeOff) {
    const Color faded{1, 1, 1, 0.5f};
    // A named colour replaces red, green and blue, while the alpha stays that of the label.
    const auto runs = parseRichText("<color=red>x</color>", faded);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_EQ(parseRichText("<color=red>x</color>", kWhite, false), (std::vector<TextRun>{{"<color=red>x</color>", kWhite}}));
    EXPECT_TRUE(parseRichText("", kWhite).empty());
    EXPECT_EQ(plainText(parseRichText("a<b>b</b>c", kWhite)), "abc");
    // Counts characters, not bytes: these four letters take eight bytes in UTF-8.
    EXPECT_EQ(utf8Length("Часы"), 4u);
}

}  // namespace
}  // namespace engine
