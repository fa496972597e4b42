// The save records of the game as plain C++ data, with their encoding into object graphs, and
// the record contents the peer program (peer/Peer.cs) builds, built the same way here: same
// values, same sequence of list and dictionary changes, same sharing of objects. Strings are
// handles so that their identity can be shared or not, as in the peer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nrbf/Codec.h"
#include "nrbf/Reader.h"

namespace fixture {

inline const std::string kLibrary = "Morvaneth, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

using Str = std::shared_ptr<const std::string>;
inline Str str(std::string s) { return std::make_shared<const std::string>(std::move(s)); }

template <class T> using ListPtr = std::shared_ptr<nrbf::List<T>>;
template <class T> using MapPtr = std::shared_ptr<nrbf::Dictionary<std::int32_t, ListPtr<T>>>;
using Bools = std::shared_ptr<std::vector<bool>>;
using Ints = std::shared_ptr<std::vector<std::int32_t>>;

struct PrefGo {
    std::int32_t _scene = 0;
    std::int32_t _spPointNamber = 0;
    bool _detalFree = false;
    Str _namPrefab;
    bool _hendOfset = false;
    float _svX = 0, _svY = 0, _svZ = 0;
};
struct DoorZaglushka {
    std::int32_t _scene = 0;
    std::int32_t _zaglushkanamber = 0;
    bool _zaglushkaDerevo = false;
    std::int32_t _doorId = 0;
    bool _doorOpen = false;
};
struct PlayerSpaunPoint {
    std::int32_t _levelIndex = 0;
    float PlPonitX = 0, PlPonitY = 0, PlPonitZ = 0;
};
struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct EnemySaveData {
    Vec3 Position;
};

struct PlayerDataV {
    std::int32_t LevelTest = 0;
    Bools _saveOnLevelVs;
    std::int32_t _LevelIndexVs = 0;
    std::int32_t _fanaricVs = 0;
    ListPtr<Str> _detaleNameFree = std::make_shared<nrbf::List<Str>>();
    ListPtr<Str> _detaleNamePoint = std::make_shared<nrbf::List<Str>>();
    ListPtr<std::int32_t> _pointNamberId = std::make_shared<nrbf::List<std::int32_t>>();
    ListPtr<Str> _detaleNameInventar = std::make_shared<nrbf::List<Str>>();
    Bools _keyGetOnlevel;
    Bools _zaglushkaDerev;
    Ints _leveldetaleGetVs;
    std::int32_t CurentPlayerHelthSv = 0;
    Bools _doorOpenSV;
    bool _ghostTutorialOk = false;
    std::int32_t _ghostKristall = 0;
    float _ghostTimer = 0;
    bool _ghosOk = false;
    bool _playerDiedAll = false;
    bool _pauseButton = false;
    bool _kompasButton = false;
    Bools LevelADSOpen;
    MapPtr<std::shared_ptr<PlayerSpaunPoint>> _playerPoss =
        std::make_shared<nrbf::Dictionary<std::int32_t, ListPtr<std::shared_ptr<PlayerSpaunPoint>>>>();
    MapPtr<std::shared_ptr<PrefGo>> _diction =
        std::make_shared<nrbf::Dictionary<std::int32_t, ListPtr<std::shared_ptr<PrefGo>>>>();
    MapPtr<std::shared_ptr<DoorZaglushka>> _doorzaglushak =
        std::make_shared<nrbf::Dictionary<std::int32_t, ListPtr<std::shared_ptr<DoorZaglushka>>>>();
    ListPtr<EnemySaveData> _enemysData = std::make_shared<nrbf::List<EnemySaveData>>();
};

struct Datamenu {
    float _moseSpeed = 0;
    bool _privasilinkOk = false;
    bool _TogleHand = false;
};

struct BigPlayerDataV {
    float PlPosX = 0, PlPosY = 0, PlPosZ = 0;
};

// The peer's cases: "fresh", "populated", "mixed", "menu", "position".
PlayerDataV freshRecord();
PlayerDataV populatedRecord();
PlayerDataV mixedRecord();
Datamenu menuRecord();
BigPlayerDataV positionRecord();

nrbf::Value encode(nrbf::Encoder& e, const PlayerDataV& d);
nrbf::Value encode(nrbf::Encoder& e, const Datamenu& d);
nrbf::Value encode(nrbf::Encoder& e, const BigPlayerDataV& d);
std::optional<PlayerDataV> decodeProgress(nrbf::Decoder& d, const nrbf::Value& root);

// Every class of the records, for reading files without member types.
const nrbf::ClassCatalog& catalog();

// The case of that name, serialized by our writer.
std::vector<std::uint8_t> writeCase(const std::string& name);
// A record read back from bytes and written again through the C++ records.
std::vector<std::uint8_t> rewriteProgress(const std::vector<std::uint8_t>& bytes, std::string* error);

}  // namespace fixture
