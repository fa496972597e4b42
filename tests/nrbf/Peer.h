// The reference peer: peer/*.cs compiled with Mono's mcs into the build folder and run with mono.
// Tests that need it skip when mcs or mono are not installed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace peer {

// Builds the peer once per process (again only when a source is newer). Empty when usable,
// otherwise the reason it is not.
const std::string& unavailableReason();

// Runs the peer with these arguments; returns its exit status, its stderr in `errors`.
int run(const std::vector<std::string>& args, std::string* errors = nullptr);

// A fresh folder for one test's files.
std::filesystem::path scratch(const std::string& name);

std::vector<std::uint8_t> readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes);
std::string readText(const std::filesystem::path& p);

// "" when equal, else where the two byte strings first differ, with some context.
std::string firstDifference(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual);

}  // namespace peer

#define REQUIRE_PEER()                                                   \
    do {                                                                 \
        if (!peer::unavailableReason().empty()) GTEST_SKIP() << peer::unavailableReason(); \
    } while (0)
