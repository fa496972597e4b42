// The save codec on the peer's own populated progress record (tests/nrbf/golden/populated.sv:
// what Mono's BinaryFormatter writes for the peer test's "populated" case), in memory: the
// game's whole path (bytes to the game's record and back) and the codec alone (an object graph
// to bytes and back). BM_VersusBinaryFormatter runs the peer itself in the same run, in turns
// with ours, and prints both and the ratio, each way, against the goal of 20x; it is skipped
// when mono or mcs is missing.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/state/SaveCodec.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

namespace fs = std::filesystem;
using game::SaveLoad;

const fs::path kSource = fs::path(MORV_CONTENT_DIR).parent_path();

std::vector<std::uint8_t> peerFile() {
    std::ifstream in(kSource / "tests" / "nrbf" / "golden" / "populated.sv", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

SaveLoad::PlayerDataV peerRecord() {
    std::string error;
    auto r = game::readProgressRecord(peerFile(), error);
    if (!r) std::fprintf(stderr, "the peer's file does not read: %s\n", error.c_str());
    return r ? *r : SaveLoad::PlayerDataV{};
}

void BM_SerializeProgress(benchmark::State& state) {
    SaveLoad::PlayerDataV d = peerRecord();
    std::string error;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> out = game::writeProgressRecord(d, error);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeProgress)->Unit(benchmark::kMicrosecond);

void BM_DeserializeProgress(benchmark::State& state) {
    std::string error;
    std::vector<std::uint8_t> bytes = peerFile();
    for (auto _ : state) {
        auto record = game::readProgressRecord(bytes, error);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_DeserializeProgress)->Unit(benchmark::kMicrosecond);

void BM_WriteGraphOnly(benchmark::State& state) {
    nrbf::ReadResult r = nrbf::read(peerFile());
    for (auto _ : state) {
        nrbf::WriteResult w = nrbf::write(r.document.root);
        benchmark::DoNotOptimize(w.bytes.data());
    }
}
BENCHMARK(BM_WriteGraphOnly)->Unit(benchmark::kMicrosecond);

void BM_ReadGraphOnly(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = peerFile();
    for (auto _ : state) {
        nrbf::ReadResult r = nrbf::read(bytes);
        benchmark::DoNotOptimize(r.document.root);
    }
}
BENCHMARK(BM_ReadGraphOnly)->Unit(benchmark::kMicrosecond);

// ---- against BinaryFormatter ----

std::string quote(const std::string& s) { return "'" + s + "'"; }

// A folder of the benchmark's own, removed when the program ends.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("morv-bench-peer-" + std::to_string(::getpid()));
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Builds the peer (tests/nrbf/peer) with mcs; the path of its program, or "" when it cannot.
std::string buildPeer() {
    if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) return {};
    static const ScratchFolder folder;
    const fs::path& dir = folder.path;
    fs::create_directories(dir);
    // The assembly must be named Morvaneth, the library the save files name.
    std::string cmd = "mcs -nologo -out:" + quote((dir / "Morvaneth.exe").string());
    for (const auto& f : fs::directory_iterator(kSource / "tests" / "nrbf" / "peer")) {
        if (f.path().extension() == ".cs") cmd += " " + quote(f.path().string());
    }
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) return {};
    return (dir / "Morvaneth.exe").string();
}

// The peer kept running between rounds ("serve"): its runtime starts, compiles and warms up
// once, before any round is timed, and each round is asked for when ours has had its turn.
class PeerProcess {
public:
    explicit PeerProcess(const std::string& exe) {
        int toPeer[2], fromPeer[2];
        if (::pipe(toPeer) != 0) return;
        if (::pipe(fromPeer) != 0) {
            ::close(toPeer[0]);
            ::close(toPeer[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toPeer[0], 0);
            ::dup2(fromPeer[1], 1);
            for (int fd : {toPeer[0], toPeer[1], fromPeer[0], fromPeer[1]}) ::close(fd);
            ::execlp("mono", "mono", exe.c_str(), "serve", "populated", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toPeer[0]);
        ::close(fromPeer[1]);
        to_ = ::fdopen(toPeer[1], "w");
        from_ = ::fdopen(fromPeer[0], "r");
        if (pid_ < 0 || !to_ || !from_ || std::fscanf(from_, "%zu bytes", &bytes_) != 1) bytes_ = 0;
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    ~PeerProcess() {
        if (to_) std::fclose(to_);  // the end of its input ends the peer
        if (from_) std::fclose(from_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }

    // The size of the peer's own file of the record; 0 when the peer did not start.
    std::size_t bytes() const { return bytes_; }
    // One round of n runs each way, microseconds per run; false when the peer did not answer.
    bool round(int n, double& ser, double& de) {
        if (!bytes_) return false;
        std::fprintf(to_, "%d\n", n);
        std::fflush(to_);
        return std::fscanf(from_, "%lf %lf", &ser, &de) == 2;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    std::size_t bytes_ = 0;
};

template <class F>
double microsecondsEach(int n, F f) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / n;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Per-run times of one side, one entry per round.
struct Rounds {
    std::vector<double> ser, de;
};

// The codecs take turns: a round of the peer, then one of ours, the order swapped every round,
// so that whatever else the machine is doing weighs on both alike. Each side's figure is its
// median round (the peer's runs take 25 times ours: it runs fewer per round, its rounds still
// last longer). A direction's ratio is the peer's median over ours.
void BM_VersusBinaryFormatter(benchmark::State& state) {
    static const std::string peerExe = buildPeer();
    if (peerExe.empty()) {
        state.SkipWithError("mono or mcs is missing (Debian: mono-runtime mono-mcs)");
        for (auto _ : state) {
        }
        return;
    }
    constexpr int kRounds = 15;
    constexpr int kPeerRuns = 1000;
    constexpr int kOurRuns = 20000;
    const SaveLoad::PlayerDataV record = peerRecord();
    const std::vector<std::uint8_t> bytes = peerFile();
    std::string error;
    const std::vector<std::uint8_t> written = game::writeProgressRecord(record, error);
    auto ourRound = [&](Rounds& r) {
        r.ser.push_back(microsecondsEach(kOurRuns, [&] { benchmark::DoNotOptimize(game::writeProgressRecord(record, error)); }));
        r.de.push_back(microsecondsEach(kOurRuns, [&] { benchmark::DoNotOptimize(game::readProgressRecord(bytes, error)); }));
    };
    for (auto _ : state) {
        PeerProcess peer(peerExe);
        if (!peer.bytes()) {
            state.SkipWithError("the peer did not start");
            return;
        }
        Rounds theirs, ours, warm;
        ourRound(warm);
        for (int round = 0; round < kRounds; ++round) {
            double ser = 0, de = 0;
            if (round % 2) ourRound(ours);
            if (!peer.round(kPeerRuns, ser, de)) {
                state.SkipWithError("the peer did not report its times");
                return;
            }
            theirs.ser.push_back(ser);
            theirs.de.push_back(de);
            if (round % 2 == 0) ourRound(ours);
        }
        const double peerSer = median(theirs.ser), peerDe = median(theirs.de);
        const double ser = median(ours.ser), de = median(ours.de);
        state.counters["peer_bytes"] = static_cast<double>(peer.bytes());
        state.counters["peer_serialize_us"] = peerSer;
        state.counters["peer_deserialize_us"] = peerDe;
        state.counters["serialize_us"] = ser;
        state.counters["deserialize_us"] = de;
        state.counters["serialize_x"] = peerSer / ser;
        state.counters["deserialize_x"] = peerDe / de;
        const double goal = 20;
        auto verdict = [&](double x) { return x >= goal ? "met" : "missed"; };
        auto spread = [](const std::vector<double>& v) {
            char text[64];
            std::snprintf(text, sizeof text, "%.1f-%.1f", *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
            return std::string(text);
        };
        // Each round's ratio, from the pair of rounds run next to each other.
        auto ratios = [&](const std::vector<double>& p, const std::vector<double>& o) {
            std::vector<double> x;
            for (std::size_t i = 0; i < p.size() && i < o.size(); ++i) x.push_back(p[i] / o[i]);
            return spread(x);
        };
        std::printf("%d rounds, taking turns; the median round of each side (the slowest and fastest round)\n", kRounds);
        std::printf("BinaryFormatter (Mono): %zu bytes, serialize %.1f us (%s), deserialize %.1f us (%s), %d runs a round\n",
                    peer.bytes(), peerSer, spread(theirs.ser).c_str(), peerDe, spread(theirs.de).c_str(), kPeerRuns);
        std::printf("ours:                   %zu bytes, serialize %.2f us (%s), deserialize %.2f us (%s), %d runs a round\n",
                    written.size(), ser, spread(ours.ser).c_str(), de, spread(ours.de).c_str(), kOurRuns);
        std::printf("the peer's file written again: %s\n", written == bytes ? "byte-identical" : "DIFFERENT");
        std::printf("serialize:   %.1fx the peer's speed (goal %.0fx: %s; rounds side by side %sx)\n", peerSer / ser, goal,
                    verdict(peerSer / ser), ratios(theirs.ser, ours.ser).c_str());
        std::printf("deserialize: %.1fx the peer's speed (goal %.0fx: %s; rounds side by side %sx)\n", peerDe / de, goal,
                    verdict(peerDe / de), ratios(theirs.de, ours.de).c_str());
        std::printf("both ways:   %.1fx\n", (peerSer + peerDe) / (ser + de));
    }
}
BENCHMARK(BM_VersusBinaryFormatter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
