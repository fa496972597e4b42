/*
 * Shells out to Mono to compile the C# peer and run it, and gives tests the file and byte helpers
 * they use around those runs. unavailableReason() triggers the build, which creates the folder and
 * the executable that run() needs, so call it before run(). Files that parallel test processes
 * could fight over carry the process id in their names.
 */
#include "Peer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace peer {
namespace {

const fs::path kSources = fs::path(MORV_TEST_DIR) / "nrbf" / "peer";

fs::path buildDir() { return fs::current_path() / "nrbf-peer"; }
fs::path exe() { return buildDir() / "Morvaneth.exe"; }

// Wraps an argument in single quotes so that the shell takes it literally. A quote inside closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string build() {
    if (!onPath("mcs") || !onPath("mono")) return "mcs or mono is not installed (Debian: mono-mcs mono-runtime)";
    std::error_code ec;
    fs::create_directories(buildDir(), ec);
    std::vector<fs::path> sources;
    fs::file_time_type newest{};
    for (const auto& f : fs::directory_iterator(kSources)) {
        if (f.path().extension() == ".cs") {
            sources.push_back(f.path());
            newest = std::max(newest, f.last_write_time());
        }
    }
    if (fs::exists(exe()) && fs::last_write_time(exe()) >= newest) return {};
    // The assembly is named after the output file, so it must end up as Morvaneth.exe; build
    // in a private folder and rename, since tests run in parallel processes.
    fs::path tmp = buildDir() / ("build-" + std::to_string(::getpid()));
    fs::create_directories(tmp, ec);
    std::string cmd = "mcs -nologo -warn:4 -out:" + quote((tmp / "Morvaneth.exe").string());
    for (const auto& s : sources) cmd += " " + quote(s.string());
    cmd += " > " + quote((tmp / "mcs.log").string()) + " 2>&1";
    if (std::system(cmd.c_str()) != 0) return "the peer does not compile: " + readText(tmp / "mcs.log");
    fs::rename(tmp / "Morvaneth.exe", exe(), ec);
    fs::remove_all(tmp, ec);
    return ec ? "cannot place the peer: " + ec.message() : std::string{};
}

}  // namespace

const std::string& unavailableReason() {
    // A function-local static is initialized once, even with several threads, so a failed build is
    // remembered too and not retried in this process.
    static const std::string reason = build();
    return reason;
}

int run(const std::vector<std::string>& args, std::string* errors) {
    fs::path err = buildDir() / ("stderr-" + std::to_string(::getpid()));
    std::string cmd = "mono " + quote(exe().string());
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " 2> " + quote(err.string());
    // On POSIX this is a wait status, not the bare exit code: a peer that exits with 1 gives 256.
    // Zero still means success.
    int status = std::system(cmd.c_str());
    if (errors) *errors = readText(err);
    std::error_code ec;
    fs::remove(err, ec);
    return status;
}

// Asking twice for one name in the same process wipes the first folder. Failure to create it
// throws.
fs::path scratch(const std::string& name) {
    fs::path p = fs::current_path() / "nrbf-scratch" / (name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p);
    return p;
}

// A file that cannot be opened reads as empty, with no error.
std::vector<std::uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// When one input is a prefix of the other, the difference is at the shorter one's end: {1, 2, 3}
// against {1, 2} reports byte 2.
std::string firstDifference(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual) {
    std::size_t n = std::min(expected.size(), actual.size());
    std::size_t i = 0;
    while (i < n && expected[i] == actual[i]) ++i;
    if (i == n && expected.size() == actual.size()) return {};
    auto hex = [&](const std::vector<std::uint8_t>& b) {
        std::string s;
        char buf[4];
        // Shows up to 8 bytes before the difference and 15 after it; the test keeps the unsigned i
        // - 8 from wrapping near the start.
        for (std::size_t k = i < 8 ? 0 : i - 8; k < std::min(b.size(), i + 16); ++k) {
            std::snprintf(buf, sizeof buf, "%02X ", b[k]);
            s += k == i ? std::string("[") + buf + "] " : buf;
        }
        return s;
    };
    return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size()) +
           ", first difference at byte " + std::to_string(i) + "\n expected: " + hex(expected) +
           "\n actual:   " + hex(actual);
}

}  // namespace peer
