// The save records as MS-NRBF bytes: the class names, members and types BinaryFormatter wrote
// for the game's record classes (library "Morvaneth, Version=0.0.0.0, Culture=neutral,
// PublicKeyToken=null"), in both directions. Reading checks every class and member; the error
// names the byte offset for a damaged stream, the member for a foreign record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/state/SaveLoad.h"
#include "game/state/SaveLoadBigL.h"
#include "nrbf/Codec.h"
#include "nrbf/Reader.h"

namespace game {

inline constexpr char kSaveLibraryText[] = "Morvaneth, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline const std::string kSaveLibrary = kSaveLibraryText;

// The serialized layouts of the save records (class names, members in order, member types),
// shared by the game's codec and the tests that build records of their own.
struct SaveClasses {
    nrbf::TypeRef prefGoT, doorT, pointT, vec3T, enemyT;
    nrbf::ClassPtr prefGo, door, point, vec3, enemy, progress, menu, position;
};
const SaveClasses& saveClasses();

// Strings of a progress file that were one object: in .NET a string is an object, and a file
// refers to the first record of a string used twice. Each group names the places that held it
// (a string list and an index, or an item record's template name) and its text; a place still
// holding that text when the record is written again shares one string record with the others.
// A list's null strings are kept the same way.
struct SharedStrings {
    struct Place {
        std::weak_ptr<const void> owner;  // a string list or a PrefGo
        std::size_t index = 0;            // in a list; 0 for a PrefGo
    };
    struct Group {
        std::string text;
        std::vector<Place> places;
    };
    std::vector<Group> groups;
    std::vector<Place> nulls;  // places that held no string (read as ""), null again while empty
};

// The bytes of a record; empty with `error` set when the record cannot be written.
std::vector<std::uint8_t> writeProgressRecord(const SaveLoad::PlayerDataV& record, std::string& error);
std::vector<std::uint8_t> writeMenuRecord(const SaveLoad::Datamenu& record, std::string& error);
std::vector<std::uint8_t> writePositionRecord(const SaveLoadBigL::PlayerDataV& record, std::string& error);

// The record in `bytes`; nullopt with `error` set for a damaged stream or another record.
// A progress record must have its per-level arrays (6 entries or more), lists and maps.
std::optional<SaveLoad::PlayerDataV> readProgressRecord(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<SaveLoad::Datamenu> readMenuRecord(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<SaveLoadBigL::PlayerDataV> readPositionRecord(std::span<const std::uint8_t> bytes, std::string& error);

// Every class of the save records, for streams whose class records carry no member types.
const nrbf::ClassCatalog& saveClassCatalog();

}  // namespace game
