// The save codec on the peer's own populated progress record (tests/nrbf/golden/populated.sv:
// what Mono's BinaryFormatter writes for the peer test's "populated" case), in memory: the
// game's whole path (bytes to the game's record and back) and the codec alone (an object graph
// to bytes and back). BM_VersusBinaryFormatter runs the peer itself in the same run and prints
// both and the ratio, each way, against the goal of 20x; it is skipped when mono or mcs is
// missing. The machine may be busy with other work: run it a few times.
#include <benchmark/benchmark.h>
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

// Builds the peer (tests/nrbf/peer) with mcs; the path of its program, or "" when it cannot.
std::string buildPeer() {
    if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) return {};
    fs::path dir = fs::temp_directory_path() / ("morv-bench-peer-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The assembly must be named Morvaneth, the library the save files name.
    std::string cmd = "mcs -nologo -out:" + quote((dir / "Morvaneth.exe").string());
    for (const auto& f : fs::directory_iterator(kSource / "tests" / "nrbf" / "peer")) {
        if (f.path().extension() == ".cs") cmd += " " + quote(f.path().string());
    }
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) return {};
    return (dir / "Morvaneth.exe").string();
}

template <class F>
double microsecondsEach(int n, F f) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / n;
}

constexpr int kRounds = 5;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_VersusBinaryFormatter(benchmark::State& state) {
    static const std::string peer = buildPeer();
    if (peer.empty()) {
        state.SkipWithError("mono or mcs is missing (Debian: mono-runtime mono-mcs)");
        for (auto _ : state) {
        }
        return;
    }
    const int n = 20000;
    SaveLoad::PlayerDataV record = peerRecord();
    std::vector<std::uint8_t> bytes = peerFile();
    std::string error;
    for (auto _ : state) {
        // The peer first, then ours, each the same number of times on the same record.
        FILE* p = ::popen(("mono " + quote(peer) + " bench populated " + std::to_string(n)).c_str(), "r");
        double peerSer = 0, peerDe = 0;
        std::size_t peerBytes = 0;
        if (!p || std::fscanf(p, "%zu bytes, serialize %lf us, deserialize %lf us", &peerBytes, &peerSer, &peerDe) != 3) {
            if (p) ::pclose(p);
            state.SkipWithError("the peer did not report its times");
            return;
        }
        ::pclose(p);
        // Ours in rounds of the same count, the median round each way: a round takes a
        // fortieth of the peer's run, and one burst of the other processes on the machine
        // would otherwise weigh on the short side alone.
        std::vector<double> sers, des;
        for (int round = 0; round < kRounds; ++round) {
            sers.push_back(microsecondsEach(n, [&] { benchmark::DoNotOptimize(game::writeProgressRecord(record, error)); }));
            des.push_back(microsecondsEach(n, [&] { benchmark::DoNotOptimize(game::readProgressRecord(bytes, error)); }));
        }
        const double ser = median(sers);
        const double de = median(des);
        state.counters["peer_bytes"] = static_cast<double>(peerBytes);
        state.counters["peer_serialize_us"] = peerSer;
        state.counters["peer_deserialize_us"] = peerDe;
        state.counters["serialize_us"] = ser;
        state.counters["deserialize_us"] = de;
        state.counters["serialize_x"] = peerSer / ser;
        state.counters["deserialize_x"] = peerDe / de;
        const double goal = 20;
        auto verdict = [&](double x) { return x >= goal ? "met" : "missed"; };
        std::printf("BinaryFormatter (Mono): %zu bytes, serialize %.1f us, deserialize %.1f us\n", peerBytes, peerSer, peerDe);
        std::printf("ours:                   %zu bytes, serialize %.1f us, deserialize %.1f us\n",
                    game::writeProgressRecord(record, error).size(), ser, de);
        std::printf("serialize:   %.1fx the peer's speed (goal %.0fx: %s)\n", peerSer / ser, goal, verdict(peerSer / ser));
        std::printf("deserialize: %.1fx the peer's speed (goal %.0fx: %s)\n", peerDe / de, goal, verdict(peerDe / de));
        std::printf("both ways:   %.1fx (wall clock; the peer %d times each way, then ours %d rounds of %d, the median round)\n",
                    (peerSer + peerDe) / (ser + de), n, kRounds, n);
    }
}
BENCHMARK(BM_VersusBinaryFormatter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
