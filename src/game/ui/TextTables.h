// The game's five text tables: one array of 140 UTF-8 strings per language, addressed by text
// id. The tables are constant data, built at compile time, and live for the whole run, so a
// reference or pointer to one stays valid everywhere. An empty slot is the empty text.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

namespace game {

// Number of slots in every text table; valid text ids are 0 to kTextSlots - 1.
inline constexpr int kTextSlots = 140;

// Language codes as `AllScore.LangSel` and `Leng_select._langSelekt` hold them. 0 means no
// language has been chosen yet in this run.
enum class Lang : int {
  None = 0,
  Russian = 1,
  English = 2,
  German = 3,
  French = 4,
  Spanish = 5,
};

// The five languages in the order of their codes.
inline constexpr std::array<Lang, 5> kAllLangs = {Lang::Russian, Lang::English, Lang::German,
                                                  Lang::French, Lang::Spanish};

using TextTable = std::array<std::string_view, kTextSlots>;

// Entry `id` of `table`; an id outside the table reads as the empty text, like an empty slot.
constexpr std::string_view textAt(const TextTable& table, int id) {
  return (id >= 0 && id < kTextSlots) ? table[static_cast<std::size_t>(id)] : std::string_view{};
}

// The tables themselves, one per translation unit (texts_en.cpp and its siblings).
extern const TextTable kTextsEN;
extern const TextTable kTextsRU;
extern const TextTable kTextsDE;
extern const TextTable kTextsFR;
extern const TextTable kTextsES;

// The table of a language code (1 to 5), or nullptr for any other code, which callers treat as
// "leave the current table as it is".
inline const TextTable* textTable(int langCode) {
  switch (static_cast<Lang>(langCode)) {
    case Lang::Russian: return &kTextsRU;
    case Lang::English: return &kTextsEN;
    case Lang::German: return &kTextsDE;
    case Lang::French: return &kTextsFR;
    case Lang::Spanish: return &kTextsES;
    case Lang::None: break;
  }
  return nullptr;
}
inline const TextTable* textTable(Lang lang) { return textTable(static_cast<int>(lang)); }

namespace texts_detail {

struct Entry {
  int id;
  std::string_view text;
};

// Builds a table from (id, text) pairs at compile time. An id out of range, an id given twice or
// an empty text (an empty slot is written by leaving its id out) stops the build.
consteval TextTable makeTable(std::initializer_list<Entry> entries) {
  TextTable table{};
  for (const Entry& e : entries) {
    if (e.id < 0 || e.id >= kTextSlots) throw "text id out of range";
    if (!table[static_cast<std::size_t>(e.id)].empty()) throw "text id given twice";
    if (e.text.empty()) throw "empty text: leave the id out instead";
    table[static_cast<std::size_t>(e.id)] = e.text;
  }
  return table;
}

}  // namespace texts_detail
}  // namespace game
