// The per-level records the level content registry fills and the progress file stores: loose
// items, opened plugs and unlocked doors, the player's position. They are classes in the save
// format, so lists hold them by shared pointer: the same record in two lists is one object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "nrbf/Collections.h"

namespace game {

// One item of a level: a clock detail or key at a spawn point, lying free, or being carried.
class PrefGo {
public:
    PrefGo() = default;
    // An item at spawn point `point` (or, carried, child `point` of the hand anchor).
    PrefGo(int scene, int point, bool free, std::string name)
        : _scene(scene), _spPointNamber(point), _detalFree(free), _namPrefab(std::move(name)) {}
    PrefGo(int scene, int point, bool inHand, std::string name, bool handOffset)
        : _scene(scene), _spPointNamber(point), _detalFree(inHand), _namPrefab(std::move(name)), _hendOfset(handOffset) {}
    // An item lying free at `position`.
    PrefGo(int scene, bool freeHand, std::string name, const engine::Vec3& position)
        : _scene(scene), _detalFree(freeHand), _namPrefab(std::move(name)), _svX(position.x), _svY(position.y), _svZ(position.z) {}

    int _scene = 0;          // scene index of the level
    int _spPointNamber = 0;  // index among the "KeySpPoint" objects, or child index in the hand anchor
    bool _detalFree = false; // lies loose at (_svX, _svY, _svZ)
    std::string _namPrefab;  // template the item is re-created from
    bool _hendOfset = false; // was being carried
    float _svX = 0, _svY = 0, _svZ = 0;

    bool operator==(const PrefGo&) const = default;
};

// One opened plug or unlocked door of a level.
class DoorZaglushka {
public:
    DoorZaglushka() = default;
    // Plug `plug` (index among the "ActivObj" objects); the last argument is not stored.
    DoorZaglushka(int scene, int plug, bool opened, int /*unused*/)
        : _scene(scene), _zaglushkanamber(plug), _zaglushkaDerevo(opened) {}
    // Door `door` (index among the lockable wardrobe doors); the last argument is not stored.
    DoorZaglushka(int scene, int door, bool unlocked, const std::string& /*unused*/)
        : _scene(scene), _doorId(door), _doorOpen(unlocked) {}

    int _scene = 0;
    int _zaglushkanamber = 0;
    bool _zaglushkaDerevo = false;
    int _doorId = 0;
    bool _doorOpen = false;

    bool operator==(const DoorZaglushka&) const = default;
};

// The player's position saved for a level.
class PlayerSpaunPoint {
public:
    PlayerSpaunPoint() = default;
    PlayerSpaunPoint(int level, const engine::Vec3& position)
        : _levelIndex(level), PlPonitX(position.x), PlPonitY(position.y), PlPonitZ(position.z) {}

    int _levelIndex = 0;
    float PlPonitX = 0, PlPonitY = 0, PlPonitZ = 0;

    bool operator==(const PlayerSpaunPoint&) const = default;
};

// The shared containers of the game state: .NET lists and dictionaries, so that the save file
// keeps their capacity, change counters and entry order.
template <class T> using SharedList = std::shared_ptr<nrbf::List<T>>;
using BoolArray = std::shared_ptr<std::vector<bool>>;
using IntArray = std::shared_ptr<std::vector<int>>;
using PrefGoList = nrbf::List<std::shared_ptr<PrefGo>>;
using DoorList = nrbf::List<std::shared_ptr<DoorZaglushka>>;
using SpawnPointList = nrbf::List<std::shared_ptr<PlayerSpaunPoint>>;
// Scene index -> the records of that level.
using PrefGoMap = nrbf::Dictionary<int, std::shared_ptr<PrefGoList>>;
using DoorMap = nrbf::Dictionary<int, std::shared_ptr<DoorList>>;
using SpawnPointMap = nrbf::Dictionary<int, std::shared_ptr<SpawnPointList>>;

template <class T, class... A>
SharedList<T> newList(A&&... items) {
    auto l = std::make_shared<nrbf::List<T>>();
    (l->add(std::forward<A>(items)), ...);
    return l;
}

}  // namespace game
