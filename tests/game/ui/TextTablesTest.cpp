/*
 * Checks the text tables of five languages slot by slot, with the English table as the yardstick
 * for the others. A first group of tests runs once per language and compares filled ids, colour
 * tags, line breaks and encoding. A second group pins single texts to exact strings, and the plain
 * tests between them cover language codes, the full list of English ids and forgotten
 * translations. The helpers go through textAt, and the tests share only constant data, so their
 * order does not matter.
 */
#include "game/ui/TextTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace game {
namespace {

// One row per language: the code, a printable name and the table that textTable must return for
// that code. The name ends up inside test names, so it must be unique and hold only letters,
// digits or underscores.
struct LangCase {
  Lang lang;
  const char* name;
  const TextTable* table;
};

const LangCase kLangs[] = {
    {Lang::Russian, "Russian", &kTextsRU}, {Lang::English, "English", &kTextsEN},
    {Lang::German, "German", &kTextsDE},   {Lang::French, "French", &kTextsFR},
    {Lang::Spanish, "Spanish", &kTextsES},
};

// Slots that hold no text in any language.
const std::set<int> kEmptyEverywhere = {33,  34,  39,  48,  92,  98,  104, 106,
                                        112, 114, 115, 123, 124, 125, 128, 139};

// Slots past 120 that name the objects of the later levels (in every language), and the
// first start's brightness screen (126, 127).
const std::set<int> kLevelObjectTexts = {126, 127, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138};
// The first level's electric lock and the save point's "Game saved".
const std::set<int> kFirstLevelTexts = {121, 122};

// The result is an ordered set, so two tables can be compared whole and a mismatch prints as a
// sorted list of ids.
std::set<int> nonEmptyIds(const TextTable& t) {
  std::set<int> ids;
  for (int id = 0; id < kTextSlots; ++id)
    if (!textAt(t, id).empty()) ids.insert(id);
  return ids;
}

std::size_t countOf(std::string_view s, std::string_view what) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (std::size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The colour tags of a text in order of appearance ("<color=grey>", "</color>", ...).
std::vector<std::string> colorTags(std::string_view s) {
  std::vector<std::string> tags;
  // The scan resumes just after the '<', not after the closing '>'. In "<<color=grey>" the first
  // pass takes the whole string and rejects it, and the second still finds the real tag.
  for (std::size_t at = s.find('<'); at != std::string_view::npos; at = s.find('<', at + 1)) {
    std::size_t end = s.find('>', at);
    // With no '>' left, no later '<' can form a tag either, so the scan stops here.
    if (end == std::string_view::npos) break;
    std::string tag(s.substr(at, end - at + 1));
    // rfind with position 0 can match only at the start, which makes it a prefix test that accepts
    // whatever colour value follows.
    if (tag.rfind("<color", 0) == 0 || tag == "</color>") tags.push_back(tag);
  }
  return tags;
}

// Empty when the tags nest properly, otherwise a description of the fault.
std::string tagFault(const std::vector<std::string>& tags) {
  int depth = 0;
  for (const std::string& tag : tags) {
    // Anything but "</color>" counts as an opening tag, which holds because colorTags passes on no
    // other kinds.
    depth += tag == "</color>" ? -1 : 1;
    // Checked at each tag, not just at the end: "</color><color=grey>" sums to 0 but already fails
    // at the first tag.
    if (depth < 0) return "a </color> closes nothing";
  }
  return depth == 0 ? "" : "a <color> is never closed";
}

bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length: 0xD0 >> 5 is 6, so two bytes. A
    // continuation byte such as 0x9E matches no pattern and gives 0, which is refused as a lead.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length test must come before the loop below, which reads up to s[i + len - 1].
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += len;
  }
  return true;
}

bool hasCyrillic(std::string_view s) {
  // Cyrillic letters U+0400..U+04FF are encoded with a lead byte 0xD0..0xD3.
  return std::any_of(s.begin(), s.end(), [](char ch) {
    // Where char is signed, 0xD0 would be negative and fail the range test, hence the cast.
    // Continuation bytes lie in 0x80 to 0xBF and cannot match by accident.
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0xD0 && c <= 0xD3;
  });
}

// Every table has 140 slots: ids 0 to 139.
static_assert(std::tuple_size_v<TextTable> == 140);
// The loops below stop at kTextSlots, so a smaller value would leave slots unchecked without any
// test failing.
static_assert(kTextSlots == 140);

class TextTablesLang : public ::testing::TestWithParam<LangCase> {};

TEST_P(TextTablesLang, CodeSelectsTheLanguagesTable) {
  const LangCase& c = GetParam();
  EXPECT_EQ(textTable(c.lang), c.table);
  EXPECT_EQ(textTable(static_cast<int>(c.lang)), c.table);
  // The first id past the end and a negative id must both read as empty text.
  EXPECT_EQ(textAt(*c.table, kTextSlots), "");
  EXPECT_EQ(textAt(*c.table, -1), "");
}

TEST_P(TextTablesLang, UsesTheSameIdsAsEnglishExceptGameOverTitle) {
  const LangCase& c = GetParam();
  std::set<int> expected = nonEmptyIds(kTextsEN);
  // Id 0 is the English-only "GAME  OVER" title; the other languages leave it empty.
  if (c.lang != Lang::English) expected.erase(0);
  EXPECT_EQ(nonEmptyIds(*c.table), expected);
  // For English the comparison above is between equal sets, so this loop is what checks its gaps.
  for (int id : kEmptyEverywhere) EXPECT_EQ(textAt(*c.table, id), "") << "id " << id;
}

TEST_P(TextTablesLang, ColourTagsBalancedAndLikeEnglish) {
  const LangCase& c = GetParam();
  for (int id = 0; id < kTextSlots; ++id) {
    const std::string_view text = textAt(*c.table, id);
    if (text.empty()) continue;
    const std::vector<std::string> tags = colorTags(text);
    EXPECT_EQ(tagFault(tags), "") << c.name << " id " << id;
    // Whole lists are compared, so the colour values and their order must match English as well as
    // the number of tags.
    EXPECT_EQ(tags, colorTags(textAt(kTextsEN, id))) << c.name << " id " << id;
  }
}

TEST_P(TextTablesLang, LineBreaksLikeEnglish) {
  const LangCase& c = GetParam();
  // Starts at 1 because slot 0 has text in English only.
  for (int id = 1; id < kTextSlots; ++id) {
    if (textAt(*c.table, id).empty()) continue;
    EXPECT_EQ(countOf(textAt(*c.table, id), "\n"), countOf(textAt(kTextsEN, id), "\n"))
        << c.name << " id " << id;
  }
}

TEST_P(TextTablesLang, EveryTextIsValidUtf8) {
  const LangCase& c = GetParam();
  for (int id = 0; id < kTextSlots; ++id) {
    const std::string_view text = textAt(*c.table, id);
    EXPECT_TRUE(isValidUtf8(text)) << c.name << " id " << id;
    // A NUL byte is valid UTF-8 and passes the check above, so it needs a test of its own.
    EXPECT_EQ(text.find('\0'), std::string_view::npos) << c.name << " id " << id;
  }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, TextTablesLang, ::testing::ValuesIn(kLangs),
                         [](const auto& info) { return std::string(info.param.name); });

// 0 and 6 are the neighbours of the valid range, so an off-by-one at either end shows up here.
TEST(TextTables, CodesOutsideOneToFiveHaveNoTable) {
  for (int code : {0, -1, 6, 99}) EXPECT_EQ(textTable(code), nullptr) << "code " << code;
  EXPECT_EQ(textTable(Lang::None), nullptr);
}

// Builds the expected set from the three lists: 121 ids less 11 gaps, plus 12 and 2, gives 124.
// That equals 140 slots less the 16 gaps, so a newly filled slot must be moved from one list to
// another.
TEST(TextTables, EnglishUsesIdsZeroTo120ApartFromTheGaps) {
  std::set<int> expected;
  for (int id = 0; id <= 120; ++id)
    if (!kEmptyEverywhere.count(id)) expected.insert(id);
  expected.insert(kLevelObjectTexts.begin(), kLevelObjectTexts.end());
  expected.insert(kFirstLevelTexts.begin(), kFirstLevelTexts.end());
  EXPECT_EQ(nonEmptyIds(kTextsEN), expected);
}

// A forgotten translation shows as a copy of the English text. These ids read the same as in
// English on purpose.
TEST(TextTables, TranslationsDifferFromEnglish) {
  // Keyed by language and id together, so German may repeat English at 108 while the other
  // languages may not.
  const std::set<std::pair<Lang, int>> sameOnPurpose = {
      {Lang::German, 108},  // "Pause / Shop"
      {Lang::Spanish, 83},  // "NO"
  };
  for (const LangCase& c : kLangs) {
    if (c.lang == Lang::English) continue;
    for (int id = 1; id < kTextSlots; ++id) {
      // Skipped for every language: 14 and 97 read the same in all five tables, and English slot
      // 120 holds the same text as the Russian one.
      if (id == 14 || id == 97 || id == 120 || textAt(kTextsEN, id).empty()) continue;
      if (sameOnPurpose.count({c.lang, id})) continue;
      EXPECT_NE(textAt(*c.table, id), textAt(kTextsEN, id)) << c.name << " id " << id;
    }
  }
}

// One Cyrillic letter is enough to pass, so texts that mix in Latin words or tags are accepted.
// Empty slots never reach the check, which they would fail.
TEST(TextTables, RussianTextsAreInCyrillic) {
  for (int id : nonEmptyIds(kTextsRU)) {
    if (id == 14) continue;  // the title is Latin in every language
    EXPECT_TRUE(hasCyrillic(textAt(kTextsRU, id))) << "id " << id;
  }
}

struct ExactCase {
  Lang lang;
  int id;
  std::string_view text;
};

// Each row becomes a test of its own, so one wrong text does not hide the rest.
class TextTablesExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(TextTablesExact, ReadsTheGamesText) {
  const ExactCase& c = GetParam();
  // textTable gives null for Lang::None, so rows must name one of the five languages.
  EXPECT_EQ(textAt(*textTable(c.lang), c.id), c.text);
}

// A language and id pair may appear only once, since the pair forms the test's name. Rows with ""
// assert that the slot is empty.
const ExactCase kExact[] = {
    {Lang::English, 0, "GAME  OVER"},
    {Lang::Russian, 0, ""},
    {Lang::German, 0, ""},
    {Lang::French, 0, ""},
    {Lang::Spanish, 0, ""},
    {Lang::English, 1, "GAME  OVER"},
    {Lang::Russian, 1, "Игра Окончена."},
    {Lang::German, 1, "Das Spiel ist beendet."},
    {Lang::French, 1, "Jeu terminé."},
    {Lang::Spanish, 1, "Se acabó el juego"},
    {Lang::English, 5, "Help / Settings"},
    {Lang::English, 12, "HELP / SETTINGS"},
    {Lang::English, 10,
     "Move  -  <color=grey> W.S.D.A. </color>\n Jump  -  <color=grey> space </color>\n Take / Put "
     "objects  -  <color=grey> F </color> \n The interaction with the object  -  <color=grey> E "
     "</color>\n Flashlight  -  <color=grey> L / Right Mouse Button </color>"},
    {Lang::English, 13, "Inverse Mouse"},
    {Lang::English, 16, "CONTINUE > > "},
    {Lang::English, 19, "Game Saved"},
    {Lang::English, 28, " Level Restart"},
    {Lang::English, 30, " -  Jump"},
    {Lang::English, 41, "You have the maximum number of health crystal"},
    {Lang::English, 44, "No place to drop the item"},
    {Lang::English, 45, "Inventory is full"},
    {Lang::English, 56, "Key 12"},
    {Lang::English, 57, "Key 14"},
    {Lang::English, 76, "Drop the clock detail into the portal"},
    {Lang::English, 90, "Ghost"},
    {Lang::English, 91, "Difficulty level (Ghost) - Monsters do no damage."},
    {Lang::English, 95, "Hello!\n\nBefore starting the game you need to accept the privacy policy"},
    {Lang::English, 20, "Language:"},
    {Lang::Russian, 20, "Язык:"},
    {Lang::German, 20, "Sprache:"},
    {Lang::French, 20, "Langue:"},
    {Lang::Spanish, 20, "Idioma:"},
    {Lang::English, 35, "easy"},
    {Lang::Russian, 35, "Легкий"},
    {Lang::German, 35, "Einfach"},
    {Lang::French, 35, "Facile"},
    {Lang::Spanish, 35, "Fácil"},
    {Lang::English, 77, "middle"},
    {Lang::Russian, 77, "Средне"},
    {Lang::German, 77, "Durchschnitt"},
    {Lang::French, 77, "Moyenne"},
    {Lang::Spanish, 77, "media"},
    {Lang::English, 36, "hard"},
    {Lang::Russian, 36, "Сложно"},
    {Lang::German, 36, "Schwer"},
    {Lang::French, 36, "Est difficile"},
    {Lang::Spanish, 36, "difícil"},
    {Lang::English, 120, "Получить Кристалл Воскрешения."},
    {Lang::Russian, 120, "Получить Кристалл Воскрешения."},
    {Lang::German, 120, "Empfange den Kristall der Auferstehung."},
    {Lang::French, 120, "Recevez le cristal de résurrection."},
    {Lang::Spanish, 120, "Recibe el Cristal de la Resurrección."},
    // "ОК" is spelt with the Cyrillic letters U+041E U+041A in every language.
    {Lang::English, 97, "\xD0\x9E\xD0\x9A"},
    {Lang::Russian, 97, "\xD0\x9E\xD0\x9A"},
    {Lang::German, 97, "\xD0\x9E\xD0\x9A"},
    {Lang::French, 97, "\xD0\x9E\xD0\x9A"},
    {Lang::Spanish, 97, "\xD0\x9E\xD0\x9A"},
    {Lang::English, 14, "MORVANETH"},
    {Lang::Russian, 14, "MORVANETH"},
    {Lang::German, 14, "MORVANETH"},
    {Lang::French, 14, "MORVANETH"},
    {Lang::Spanish, 14, "MORVANETH"},
    {Lang::Russian, 48, ""},
    {Lang::English, 48, ""},
};

const char* langName(Lang lang) {
  for (const LangCase& c : kLangs)
    if (c.lang == lang) return c.name;
  return "None";
}

INSTANTIATE_TEST_SUITE_P(QuotedTexts, TextTablesExact, ::testing::ValuesIn(kExact),
                         [](const auto& info) {
                           // Gives names such as "English_id10".
                           return std::string(langName(info.param.lang)) + "_id" +
                                  std::to_string(info.param.id);
                         });

}  // namespace
}  // namespace game
