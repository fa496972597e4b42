// Ladders and teleporters for the bot. The navigation mesh joins the floors they lead between
// with links that only the player's route takes (the monsters keep to the ground); the bot plans
// over them and, where its way takes one, crosses it as a player does: up a ladder with W held,
// turning so as to stay over its foot, then on to the landing; down it facing it with S held
// (walked backwards off the edge, then down); into a teleporter and carried off.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class World;
}

namespace autoplay {

// The scene's ladders (the active StairVertkl volumes, overlapping ones as one) and teleporters
// (PortalScript volumes and where they lead), numbered in that order.
std::vector<engine::NavLinkSite> linkSites(engine::World& w);
// Gives the world's navigation mesh its links from the next build on (the levels' loads).
void installLinks(engine::World& w);

// What the bot lends the climb: its keys and its look.
struct ClimbControls {
    std::function<void(engine::Key, bool)> key;
    // Turns toward a point (level with the eye); true when facing it.
    std::function<bool(const engine::Vec3&)> face;
};

// Crossing one link of the way.
class Climb {
public:
    // Called where the walk begins each frame: while a crossing is on, it holds the keys and
    // answers true (the walk does nothing else this frame).
    bool busy(const engine::Vec3& feet, bool onLadder, float dt, const ClimbControls& c);
    // After the walk has planned: a crossing begins when the way's next link starts where he
    // stands. True when it has.
    bool begin(const engine::NavPath& path, const engine::Vec3& feet);
    bool active() const { return stage_ != Stage::None; }
    // The crossing begun, for the progress lines: "up the ladder at (x, z)" and the like.
    std::string what() const;
    // A crossing just ended (done or given up): the way is planned again from where he is.
    bool ended() {
        const bool e = ended_;
        ended_ = false;
        return e;
    }
    void reset() { stage_ = Stage::None; }

private:
    enum class Stage { None, Up, Down, Warp };
    void stop(const ClimbControls& c);
    Stage stage_ = Stage::None;
    engine::Vec3 start_{0, 0, 0}, end_{0, 0, 0};
    float time_ = 0, limit_ = 0;
    bool ended_ = false;
};

}  // namespace autoplay
