// Every corpus file and every input that once crashed a fuzz target, fed to the same entry
// function the fuzzer calls (fuzz/targets). An entry function aborts when a promise breaks, so
// a crash here is a regression; each file is its own test so that a failure names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "targets/Targets.h"

namespace {

namespace fs = std::filesystem;

struct Input {
    std::string target;  // save_reader, content_loader
    fs::path file;
};

void PrintTo(const Input& i, std::ostream* os) { *os << i.target << "/" << i.file.filename().string(); }

std::vector<Input> inputs() {
    std::vector<Input> all;
    for (const char* kind : {"corpus", "regressions"}) {
        for (const char* target : {"save_reader", "content_loader"}) {
            fs::path dir = fs::path(MORV_SOURCE_DIR) / "fuzz" / kind / target;
            if (!fs::is_directory(dir)) continue;
            std::vector<fs::path> files;
            for (const auto& f : fs::directory_iterator(dir)) files.push_back(f.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) all.push_back({target, f});
        }
    }
    return all;
}

class FuzzReplay : public ::testing::TestWithParam<Input> {};

TEST_P(FuzzReplay, TheTargetKeepsItsPromises) {
    std::ifstream in(GetParam().file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(in.eof() || bytes.empty() || in.good()) << GetParam().file;
    auto run = GetParam().target == "save_reader" ? fuzz::saveReader : fuzz::contentLoader;
    EXPECT_EQ(run(bytes.data(), bytes.size()), 0);
}

TEST(FuzzReplay, EveryTargetHasACorpusAndTheCrashesAreKept) {
    std::size_t regressions = 0;
    for (const Input& i : inputs()) regressions += i.file.parent_path().parent_path().filename() == "regressions";
    for (const char* target : {"save_reader", "content_loader"}) {
        EXPECT_FALSE(fs::is_empty(fs::path(MORV_SOURCE_DIR) / "fuzz" / "corpus" / target)) << target;
    }
    EXPECT_GE(regressions, 1u);
}

std::string caseName(const ::testing::TestParamInfo<Input>& info) {
    std::string name = info.param.file.parent_path().parent_path().filename().string() + "_" + info.param.target + "_" +
                       info.param.file.stem().string();
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzReplay, ::testing::ValuesIn(inputs()), caseName);

}  // namespace
