// Where the game keeps its files and which language the system speaks.
//
// The persistent data folder, first match wins:
//   1. a folder given on the command line (--data-dir: World::environment().dataDir)
//   2. $MORVANETH_DATA_DIR
//   3. $XDG_DATA_HOME/<folder>  (only when XDG_DATA_HOME is an absolute path)
//   4. $HOME/.local/share/<folder>
//   5. ./<folder>
// where <folder> is the project setting "dataFolder" ("Morvaneth" when unset or not a plain
// folder name).
//
// The system language: the first set of LC_ALL, LC_MESSAGES and LANG, reduced to its language
// code ("ru_RU.UTF-8" -> "ru"); "C", "POSIX" or anything unreadable gives "en".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct Project;

// Reads an environment variable (null when unset); tests give their own.
using EnvLookup = std::function<const char*(const char*)>;
EnvLookup systemEnvironment();

// The game folder name from the project settings.
std::string dataFolderName(const Project& project);
std::string resolveDataDir(std::string_view givenDir, std::string_view folderName, const EnvLookup& env);
std::string languageFromLocale(const EnvLookup& env);
// The language code of one locale value ("de_DE.UTF-8@euro" -> "de"); "" when unreadable.
std::string languageOfLocale(std::string_view locale);

}  // namespace engine
