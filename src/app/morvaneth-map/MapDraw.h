// A level seen from above, for designers: floors, furniture and walls from the physics
// colliders, the navigation mesh, doors, volumes and the points that matter to play (the
// player, spawn points by kind, details, keys, waypoints, hiding places, exits, monsters),
// with a legend that counts each kind. Drawn with cairo into a PNG.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace app {

struct MapOptions {
    float pixelsPerMetre = 12;  // the map's scale
    int margin = 40;            // px of border around the level
    std::string title;          // printed at the top left
    std::optional<float> cutHeight;  // m: what starts above is left out; default 2.4 m above the player
};

struct MapKindCount {
    std::string kind;  // the legend's words ("clock detail", "key spawn point", ...)
    int count = 0;
};

struct MapResult {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;  // px
    float minX = 0, maxZ = 0;   // world point at the level's top left corner (inside the margin)
    float pixelsPerMetre = 0;
    int margin = 0;
    std::vector<MapKindCount> kinds;  // every marker kind of the legend, in legend order
    // The pixel where a world point lands.
    engine::Vec2 pixelOf(const engine::Vec3& p) const {
        return {margin + (p.x - minX) * pixelsPerMetre, margin + (maxZ - p.z) * pixelsPerMetre};
    }
    int count(const std::string& kind) const;
};

// Enters scene `scene` as a player does (the menu first, `difficulty` 0 Ghost, 1 easy, 2 hard
// chosen there) and runs it `seconds` of game time, so the level's controller and spawners have
// placed what they place. False when a scene is refused.
bool enterScene(engine::World& world, int scene, int difficulty, double seconds);

// Draws the world's current scene (its active objects) and writes `pngFile`.
MapResult drawMap(engine::World& world, const std::string& pngFile, const MapOptions& options);

}  // namespace app
