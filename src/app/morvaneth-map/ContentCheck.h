// The content check: what a level needs to be playable and fair, checked on the real scenes
// as the game enters them (each level in each difficulty):
//   - entering the scene logs no error or warning (a link a component looks up by path, tag or
//     type and does not find is logged once by the game: here it is a finding);
//   - every spawn point, detail, key, hiding place and the receptacle lies on the navigation
//     mesh and can be walked to from the player's spawn, through the doors that the level's keys
//     open, in an order that works (keys picked up as they become reachable);
//   - every locked door's key can be reached before the door;
//   - every interactable has its texts (an info text or a name);
//   - every registered component type is placed in some scene or template, or named in the
//     short list of types that only tests place.
// Each finding names the file, the object and the fix.
#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

struct Finding {
    std::string file;     // the scene or template file
    std::string where;    // the object's path, or "" for the whole file
    std::string problem;  // what is wrong
    std::string fix;      // how to mend it
    bool warning = false; // reported, but does not fail the check (yet)
    std::string text() const;
};

struct CheckReport {
    std::vector<Finding> findings;
    int scenesChecked = 0;  // scene entries (a level counts once per difficulty)
    int pointsChecked = 0;
    int errors() const;
};

// Checks scene `scene` entered in `difficulty` (0 Ghost, 1 easy, 2 hard; ignored for scene 0)
// in a world made for the game; adds what it finds to `report`.
void checkScene(engine::World& world, int scene, int difficulty, CheckReport& report);

// Checks that every registered component type appears in some scene or template of the project
// in `contentDir` (or is placed only by tests).
void checkPlacedTypes(const std::string& contentDir, CheckReport& report);

// Component types that only tests place (engine fixtures, test doubles): exempt from the
// placement rule.
const std::vector<std::string>& typesPlacedOnlyByTests();

}  // namespace app
