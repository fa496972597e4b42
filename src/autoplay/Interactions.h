// What the bot knows of a level's mechanisms, as a player who has learnt the level knows them:
// the gates that open to a padlock, the drawers that hold keys and details, and the traps that
// run on a track, timed from where they are and which way they go as a player watching them
// would time them. It only reads the scene; the bot acts on it through the game's input.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class World;
class SceneObject;
class Component;
}  // namespace engine

namespace game {
class DamagOnTrig;
class SkaffDoorOpen;
}

namespace autoplay::interactions {

using Box = engine::NavMesh::Box;

// A gate that an event opens (a padlock's), shut now.
struct Gate {
    engine::SceneObject* object = nullptr;
    engine::SceneObject* padlock = nullptr;  // the padlock whose opening opens it; null: none known
    int key = 0;                             // the key that padlock takes (0: none)
    std::vector<Box> boxes;                  // where it stands in the way
};
std::vector<Gate> shutGates(engine::World& w);

// The shut drawer a thing lies in (a key or a detail rides out with its drawer), or null.
engine::SceneObject* shutDrawerOver(const engine::SceneObject& thing);

// The drawer a thing lies in, open or shut, or null.
engine::SceneObject* drawerHolding(const engine::SceneObject& thing);

// Whether a hinged door stands open wide enough to walk through: opened at least most of its
// swing, or stopped there by what its leaf met (a chair, a crate). Pressed again, it would close.
bool passable(const game::SkaffDoorOpen& door);

// Whether a drawer is open, a padlock off or a door passable: pressing it again would only
// close it.
bool opened(const engine::SceneObject& s);

// Whether a hinged door's leaf swings to the side of `at` as it opens, and whether `at` is in
// its swing there (the leaf would meet him and stop).
bool swingsTowards(const engine::SceneObject& leaf, const engine::Vec3& at);
bool inSwing(const engine::SceneObject& leaf, const engine::Vec3& at);

// Where a player stands to use a door or a drawer, on the walkable ground: a hinged door
// square before its doorway (his eye meets the leaf, not the wall beside it, though a leaf
// ajar stands in the room), beyond its swing on the side it opens to (`openingSide`), a step
// off on the other; a drawer before its front. Empty when no walkable spot is there.
std::optional<engine::Vec3> useStand(engine::World& w, const engine::SceneObject& thing, bool openingSide);

// Where to step round an open door's or gate's leaf that stands between `from` and `to` (the mesh is
// built without the leaves, and an open leaf and the wall beside it make a pocket): past the
// leaf's free end. Empty when no leaf is in the way.
std::optional<engine::Vec3> roundLeaf(engine::World& w, const engine::Vec3& from, const engine::Vec3& to);

// Where the leaves of the gates that an event swung open stand (the mesh is built without
// them, as it is without a door's leaf).
std::vector<Box> openGateLeaves(engine::World& w);

// The key a lock takes (a locked door's or a padlock's); 0 for a lock that takes none, -1 for
// what is no lock.
int lockKey(const engine::SceneObject& s);

// Whether a thing is within a hand's reach of the walkable spot `stand` beside it: no wall
// between (a detail behind a wall is near the yard on the other side, but out of reach); what
// holds it (its chest of drawers, a shelf's board close about it) does not count.
bool withinHand(engine::World& w, const engine::Vec3& stand, const engine::SceneObject& thing);

// Whether a walk along `line` passes through one of `boxes` (seen from above, at its height).
bool crosses(const std::vector<engine::Vec3>& line, const std::vector<Box>& boxes);

// Whether a deadly volume moves (it is timed, not walked round as a pit is).
bool moves(const game::DamagOnTrig& zone);

// The traps that run to and fro on a track between two stops.
class Tracks {
public:
    // Whether he must wait before the way ahead (from `pos` through `ahead`, walked at `speed`
    // m/s): it crosses a track where its trap will be while he is on it. He never waits on a
    // track: from there on is the quickest way off.
    bool waitBefore(engine::World& w, const engine::Vec3& pos, const std::vector<engine::Vec3>& ahead, float speed);

    struct Track {
        engine::Vec3 origin{0, 0, 0}, along{1, 0, 0}, across{0, 0, 1};
        float lo = 0, hi = 0;      // where its middle turns back, along the track
        float halfAlong = 0, halfAcross = 0;
        float bottom = 0, top = 0; // the heights it sweeps
        float at = 0;              // where its middle is now, along the track
        float velocity = 0;        // m/s along the track (its sign: the way it goes)
    };
    // The tracks as they stand this frame (their stops are looked up again every few seconds:
    // the scene is scanned whole for them).
    const std::vector<Track>& read(engine::World& w);
    // Whether the stretch [from, to] along a track is clear of its trap for the whole time
    // between `t0` and `t1` seconds from now.
    static bool clearDuring(const Track& t, float from, float to, float t0, float t1);

private:
    struct Known {
        engine::Ref<engine::Component> mover;
        Track shape;  // all but where it is and which way it goes
    };
    std::vector<Known> known_;
    std::vector<Track> now_;
    double lookedAt_ = -1;
};

}  // namespace autoplay::interactions
