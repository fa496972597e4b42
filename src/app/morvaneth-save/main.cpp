// morvaneth-save: shows what a save file holds.
//
//   morvaneth-save [--exact] [--quiet] FILE...
//
// For each file: which of the game's records it is (progress, menu settings, position) and every
// value in it, or where and why it cannot be read. Exit status 0 when every file is a readable
// record of the game, 1 when one is damaged or foreign, 2 for a usage error.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "game/state/SaveCodec.h"
#include "game/state/SaveFiles.h"
#include "nrbf/Dump.h"
#include "nrbf/Reader.h"

namespace {

const char* kUsage =
    "usage: morvaneth-save [--exact] [--quiet] FILE...\n"
    "  --exact   floats as their bits (0x3F000000)\n"
    "  --quiet   only the verdict, no values\n";

// Which record of the game `bytes` holds; "" with `problem` set when none.
std::string recordKind(const std::vector<std::uint8_t>& bytes, std::string& problem) {
    std::string error;
    if (game::readProgressRecord(bytes, error)) return "a progress record (SaveLoad+PlayerDataV)";
    problem = error;
    if (game::readMenuRecord(bytes, error)) return "a menu settings record (SaveLoad+Datamenu)";
    if (game::readPositionRecord(bytes, error)) return "a position record (SaveLoadBigL+PlayerDataV)";
    return {};
}

bool inspect(const std::string& path, const nrbf::DumpOptions& options, bool quiet) {
    game::FileBytes file = game::readSaveFile(path);
    if (!file.exists) {
        std::cout << path << ": no such file\n";
        return false;
    }
    if (!file.error.empty()) {
        std::cout << path << ": " << file.error << "\n";
        return false;
    }
    nrbf::ReadOptions read;
    read.classes = &game::saveClassCatalog();
    nrbf::ReadResult r = nrbf::read(file.bytes, read);
    if (!r.ok()) {
        std::cout << path << ": damaged at byte " << r.error->offset << " of " << file.bytes.size() << ": "
                  << r.error->message << "\n";
        return false;
    }
    std::string problem;
    std::string kind = recordKind(file.bytes, problem);
    std::cout << path << ": " << file.bytes.size() << " bytes, "
              << (kind.empty() ? "readable, but not a record of the game: " + problem : kind) << "\n";
    if (!quiet) std::cout << nrbf::dump(r.document.root, options);
    return !kind.empty();
}

}  // namespace

int main(int argc, char** argv) {
    nrbf::DumpOptions options;
    bool quiet = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--exact") {
            options.exactFloats = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "morvaneth-save: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    bool allGood = true;
    for (const std::string& f : files) allGood = inspect(f, options, quiet) && allGood;
    return allGood ? 0 : 1;
}
