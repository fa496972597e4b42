// What the bot knows of the monsters, as a player who has learnt the level knows it: where each
// walks now (the waypoint its patrol is heading for, the noise it goes to), how fast, where it
// looks, and so what it will see in the next seconds. From that the bot times its moves: it waits
// out of sight until a watcher has turned away, chooses the way that is not watched now, and
// steps behind cover when one begins to notice it.
//
// A monster's walk is foreseen along its navigation path at its patrol speed, facing the way it
// walks; at the end it stands for its wait looking on, and after that its next waypoint is not
// known, so it is taken to look every way from there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class Component;
class World;
}
namespace game {
class EnemyCore;
}

namespace autoplay {

class Foresight {
public:
    explicit Foresight(engine::World& world) : w_(world) {}

    // Reads the monsters again (call a few times a second): their places, the way their walk
    // goes on, their eyes. `ghost`: only the Watchmaker sees the player.
    void update(const std::vector<game::EnemyCore*>& monsters, bool ghost);

    // The monster whose eyes reach a body standing at `at` (its feet) `after` seconds from now,
    // or nullptr. `crouched`: the body is low. `within`: only a monster that near him counts.
    game::EnemyCore* sees(const engine::Vec3& at, float after, bool crouched, float within = 1e9f) const;
    // Seconds from now until a walk along `route` (from its first point, at `speed`, then
    // `dwell` seconds standing at its end) first comes into a monster's sight within `horizon`
    // seconds; -1 when it stays unseen. `where` gets the place. `within`: only sight from that
    // near counts (a monster that sees him from far off is outrun; from near it catches him).
    float exposure(const std::vector<engine::Vec3>& route, float speed, float dwell, float horizon, bool crouched,
                   engine::Vec3* where = nullptr, float within = 1e9f) const;
    // The nearest place (by walk) around `from` that no monster sees while he gets there and
    // for `stay` seconds after, within `radius` metres; none when there is none.
    std::optional<engine::Vec3> cover(const engine::Vec3& from, float speed, float stay, float radius, bool crouched) const;
    // A monster whose walk brings it beside `at` (where it catches whoever stands there,
    // whichever way it looks) within `within` seconds; nullptr when none.
    game::EnemyCore* closeBy(const engine::Vec3& at, float within) const;
    // A monster other than `except` that a walk along `route` at `speed` meets (comes beside
    // him where he is then); nullptr when the way is free of them.
    game::EnemyCore* meets(const std::vector<engine::Vec3>& route, float speed, const game::EnemyCore* except) const;
    // A monster that has begun to notice him standing at `at` (it sees him now or its notice
    // time gathers while he is in its view cone) and does not chase yet; nullptr when none.
    game::EnemyCore* noticing(const engine::Vec3& at) const;

    // The shut doors and gates (their solid boxes): no cover is sought beyond them.
    void setClosed(std::vector<engine::NavMesh::Box> closed) { closed_ = std::move(closed); }

    // Monster-predictions made, for the benchmark's curiosity and the tests.
    int tracks() const { return int(tracks_.size()); }

private:
    struct Track {
        engine::Ref<engine::Component> monster;  // gone when the level removes it (a death)
        game::EnemyCore* enemy() const;
        std::vector<engine::Vec3> path;  // where its walk goes, from where it stands
        std::vector<float> at;           // seconds from now at each corner of the path
        float wait = 2;                  // s it stands at the end, looking on
        engine::Vec3 facing{0, 0, 1};    // the way it looks while it stands
        float eyeHeight = 1.6f;          // m above its feet
        float range = 21;                // m of sight
        float cosHalf = 0.17f;           // cosine of its view cone's half-angle
        bool standing = false;           // held, or at its waypoint
    };
    struct Pose {
        engine::Vec3 at, facing;
        bool anyWay;  // its next turn is not known: it may look every way
    };
    Pose poseAt(const game::EnemyCore& e, const Track& t, float after) const;
    bool lineOfSight(const game::EnemyCore& e, const engine::Vec3& eye, const engine::Vec3& body) const;

    engine::World& w_;
    std::vector<Track> tracks_;
    std::vector<engine::NavMesh::Box> closed_;
};

// What each monster has been doing about him, kept while he plays, so that a death can be told
// with its lesson: which monster, in what state, how long it had seen or chased him, and from
// how far it had first seen him.
class Witness {
public:
    // Once a frame while he is alive.
    void update(const std::vector<game::EnemyCore*>& monsters, const engine::Vec3& player, float dt);
    // The death just now: the killer (the monster that stopped to kill, else the nearest one)
    // and what it had been doing. `doing`: what the bot was about.
    std::string death(const std::vector<game::EnemyCore*>& monsters, const engine::Vec3& player, const std::string& doing) const;

private:
    struct Seen {
        engine::Ref<engine::Component> monster;
        float seen = 0;       // s of sight in a row (its eyes on him this frame and the ones before)
        float chased = 0;     // s of the chase so far
        float firstSeenAt = -1;  // m off when its sight began
        float notSeen = 0;    // s since it last saw him
    };
    std::vector<Seen> seen_;
};

}  // namespace autoplay
