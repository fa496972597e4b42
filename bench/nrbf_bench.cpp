// Serializing and deserializing a progress record with three recorded levels, in memory: the
// codec alone (an object graph to bytes and back) and the whole path from the game's records.
// For comparison, Mono's BinaryFormatter takes about 240 us each way for such a record.
#include <benchmark/benchmark.h>

#include "game/state/SaveCodec.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using game::SaveLoad;

SaveLoad::PlayerDataV populatedRecord() {
    SaveLoad::PlayerDataV d;
    d._saveOnLevelVs = std::make_shared<std::vector<bool>>(std::vector<bool>{false, true, true, true, false, false});
    d._LevelIndexVs = 3;
    d._fanaricVs = 1;
    d._keyGetOnlevel = std::make_shared<std::vector<bool>>(50);
    (*d._keyGetOnlevel)[0] = (*d._keyGetOnlevel)[3] = (*d._keyGetOnlevel)[7] = true;
    d._leveldetaleGetVs = std::make_shared<std::vector<int>>(std::vector<int>{0, 10, 8, 4, 0, 0});
    d.CurentPlayerHelthSv = 2;
    d._ghostTutorialOk = true;
    d._ghostKristall = 2;
    d.LevelADSOpen = std::make_shared<std::vector<bool>>(6, true);
    for (int level = 1; level <= 3; ++level) {
        float f = static_cast<float>(level);
        d._playerPoss->set(level, game::newList<std::shared_ptr<game::PlayerSpaunPoint>>(
                                      std::make_shared<game::PlayerSpaunPoint>(level, engine::Vec3{10.5f * f, 1.25f, -20.0f * f})));
        d._diction->set(level, game::newList<std::shared_ptr<game::PrefGo>>(
                                   std::make_shared<game::PrefGo>(level, level + 2, false, "Detal_" + std::to_string(level))));
        d._doorzaglushak->set(level, game::newList<std::shared_ptr<game::DoorZaglushka>>(
                                         std::make_shared<game::DoorZaglushka>(level, 1, true, 0)));
    }
    return d;
}

void BM_SerializeProgress(benchmark::State& state) {
    SaveLoad::PlayerDataV d = populatedRecord();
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
    std::vector<std::uint8_t> bytes = game::writeProgressRecord(populatedRecord(), error);
    for (auto _ : state) {
        auto record = game::readProgressRecord(bytes, error);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_DeserializeProgress)->Unit(benchmark::kMicrosecond);

void BM_WriteGraphOnly(benchmark::State& state) {
    std::string error;
    std::vector<std::uint8_t> bytes = game::writeProgressRecord(populatedRecord(), error);
    nrbf::ReadResult r = nrbf::read(bytes);
    for (auto _ : state) {
        nrbf::WriteResult w = nrbf::write(r.document.root);
        benchmark::DoNotOptimize(w.bytes.data());
    }
}
BENCHMARK(BM_WriteGraphOnly)->Unit(benchmark::kMicrosecond);

void BM_ReadGraphOnly(benchmark::State& state) {
    std::string error;
    std::vector<std::uint8_t> bytes = game::writeProgressRecord(populatedRecord(), error);
    for (auto _ : state) {
        nrbf::ReadResult r = nrbf::read(bytes);
        benchmark::DoNotOptimize(r.document.root);
    }
}
BENCHMARK(BM_ReadGraphOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
