// The content check. A level is entered as a player enters it; what it logs, where its points
// lie on the navigation mesh and which doors its keys open are then read from the live world.
#include "app/morvaneth-map/ContentCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/morvaneth-map/MapDraw.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Item.h"
#include "game/interaction/SkaffDoorOpen.h"

namespace fs = std::filesystem;

namespace app {

using engine::Vec3;

// Loads one scene into the caller's world, gathers points, locked doors and key items from its
// active objects, and repeats a reachability query until no new key turns up; what stays out of
// reach becomes findings. checkScene appends to the caller's CheckReport, so one report can
// collect many scenes and difficulties before errors() and text() turn it into a count and
// printable lines. It leaves the world in the scene it entered. checkPlacedTypes needs no world:
// it compares the type registry with the "type" strings in the content's JSON files.
std::string Finding::text() const {
    std::string s = file;
    if (!where.empty()) s += ": object '" + where + "'";
    s += ": " + problem;
    if (!fix.empty()) s += "; " + fix;
    return (warning ? "warning: " : "error: ") + s;
}

// Warnings are left out, so a report that holds nothing else gives 0.
int CheckReport::errors() const {
    return int(std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return !f.warning; }));
}

const std::vector<std::string>& typesPlacedOnlyByTests() {
    // Kept short on purpose: a type here is one no player ever meets.
    static const std::vector<std::string> k = {};
    return k;
}

namespace {

// Puts the parents' names in front one by one: "Lock" under "Door" under "House" becomes
// "House/Door/Lock".
std::string pathOf(const engine::SceneObject& o) {
    std::string p = o.name();
    for (const engine::SceneObject* q = o.parent(); q; q = q->parent()) p = q->name() + "/" + p;
    return p;
}

// snprintf cuts the text to the buffer, so a huge coordinate shortens the message instead of
// overrunning b.
std::string at(const Vec3& p) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return b;
}

// A value other than 0 or 1 reads as "hard".
const char* difficultyName(int d) { return d == 0 ? "ghost" : d == 1 ? "easy" : "hard"; }

// The solid boxes of a door (its own colliders and its children's), as it stands closed now.
std::vector<engine::NavMesh::Box> doorBoxes(const engine::SceneObject& door) {
    std::vector<engine::NavMesh::Box> out;
    // An explicit stack visits the door and all its descendants, in no order that matters to the
    // result.
    std::vector<const engine::SceneObject*> stack{&door};
    while (!stack.empty()) {
        const engine::SceneObject* o = stack.back();
        stack.pop_back();
        for (auto* c : o->getComponents<engine::Collider>()) {
            // A trigger does not stop the player, so it must not close the way in the reachability
            // query.
            if (c->isTrigger || !c->inWorld()) continue;
            const engine::Bounds b = c->bounds();
            out.push_back({b.min, b.max});
        }
        for (const engine::SceneObject* c : o->transform().children()) stack.push_back(c);
    }
    return out;
}

// The object is borrowed from the world, so a Point must not outlive the loaded scene. The kind is
// the word used in the messages.
struct Point {
    const engine::SceneObject* object;
    std::string kind;
};

}  // namespace

void checkScene(engine::World& world, int scene, int difficulty, CheckReport& report) {
    const engine::Project& project = world.project();
    const std::string name = project.sceneFile(scene);
    const std::string file = name.empty() ? "?" : (fs::path(project.contentDir) / name).string();
    // The menu and the scenes outside the build list (the endings) are no levels.
    const bool level = scene > 0 && scene < world.sceneCount();
    const std::string label = level ? file + " (" + difficultyName(difficulty) + ")" : file;
    // Findings made here leave the warning flag at its default, so they count as errors; the two
    // warnings in this file are pushed directly.
    auto add = [&](std::string where, std::string problem, std::string fix) {
        report.findings.push_back({label, std::move(where), std::move(problem), std::move(fix)});
    };

    // Whatever entering the scene logs as a warning or an error is a finding: a missing link,
    // a refused value, a sound that cannot play.
    std::vector<std::string> logged;
    // The sink holds a reference to the local list above, so the previous sink must be back in
    // place before this function returns.
    engine::LogSink previous = engine::setLogSink([&](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Info) logged.emplace_back(text);
    });
    // One simulated second gives start-up code time to run and log. For a scene other than 0,
    // enterScene goes through scene 0 first, so what that one logs is counted against this scene
    // too.
    const bool entered = enterScene(world, scene, difficulty, 1.0);
    engine::setLogSink(previous);
    ++report.scenesChecked;
    // Written before the refusal is handled, so a refused scene still shows the lines it logged.
    for (const std::string& line : logged) add("", "entering the scene logs \"" + line + "\"", "mend what the line names");
    if (!entered) {
        add("", "the scene is refused", "run morvaneth --headless --scene " + std::to_string(scene) + " to see why");
        return;
    }
    if (!level) return;  // the menu and the endings have no level to walk

    engine::NavMesh* nav = engine::navMesh(world);
    if (!nav) return;
    if (!nav->hasMesh()) nav->rebuild();
    if (!nav->hasMesh()) {
        add("", "the level has no navigation mesh", "give it a floor of solid colliders");
        return;
    }

    // The level controller puts the player at "SpaunPlayerPoint".
    const engine::SceneObject* spawn = world.find("SpaunPlayerPoint");
    // The missing object is an error even if the player's own position can stand in for it; the
    // fallback just lets the remaining checks go on.
    if (!spawn) {
        add("", "the level has no \"SpaunPlayerPoint\", where the player starts and is revived",
            "add an object of that name on the floor where the player should start");
        spawn = world.findWithTag("Player");
        if (!spawn) return;
    }
    const Vec3 from = spawn->transform().position();
    // A start off the mesh is reported but does not end the check: the walk below still sets out
    // from it.
    if (!nav->isOnMesh(from, 2.0f)) {
        add(pathOf(*spawn), "the player's spawn " + at(from) + " is not on the navigation mesh",
            "move it onto a floor the player can walk");
    }

    // What must be walked to, and the doors and keys between.
    std::vector<Point> points;
    // The boxes are taken once, while the door is still shut. Opening it for the walk means
    // leaving its boxes out, not moving anything in the world.
    struct Door {
        const engine::SceneObject* object;
        int key;
        std::vector<engine::NavMesh::Box> boxes;
    };
    std::vector<Door> doors;
    struct Grant {
        const engine::SceneObject* object;
        int key;
    };
    std::vector<Grant> grants;
    static const std::vector<std::pair<std::string, std::string>> pointTags = {
        {"KeySpPoint", "detail/key spawn point"}, {"EnemLocal", "monster spawn point"}, {"Scrim_Point", "screamer point"},
        {"WayPoint", "waypoint"},                 {"KeyNight", "clock detail"},         {"Key Room", "key"},
        {"Hide_Skaf", "hiding place"}};
    world.forEachObject([&](engine::SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        // A tagged object directly under a parent with the same tag is skipped, so a point and its
        // model count once.
        for (const auto& [tag, kind] : pointTags)
            if (o.tag() == tag && !(o.parent() && o.parent()->tag() == tag)) points.push_back({&o, kind});
        // Following the base types lets a class derived from BoxHaveClock count as a receptacle
        // too.
        for (const auto& c : o.components())
            for (const engine::TypeInfo* t = &c->type(); t; t = t->base)
                if (t->name == "BoxHaveClock") points.push_back({&o, "receptacle"});
        // Only doors that are locked and still shut become obstacles; one with a ZamokIndex of 0
        // or less is left out of the walk.
        if (auto* d = o.getComponent<game::SkaffDoorOpen>(); d && d->_door && d->ZamokIndex > 0 && !d->doorActiv)
            doors.push_back({&o, d->ZamokIndex, doorBoxes(o)});
        if (auto* it = o.getComponent<game::Item>()) {
            if (it->KeyIndex > 0) grants.push_back({&o, it->KeyIndex});
            // Either text is enough: the warning comes when TextIndex is negative and _NameID_text
            // is 0 as well.
            if (it->_choseMove != game::ChouseMove::_NoMoved && it->TextIndex < 0 && it->_NameID_text == 0)
                report.findings.push_back({label, pathOf(o), "the interactable shows no text when looked at",
                                           "give it a TextIndex or a _NameID_text from the text tables", true});
        }
    });

    // Keys are picked up as they come within reach, which may open more of the level.
    std::set<int> held{0};
    std::vector<bool> reach;
    // The key items go into the query first and the points after them, so reach[i] belongs to
    // grant i and reach[grants.size() + j] to point j. Both loops below rely on this order.
    auto walk = [&] {
        std::vector<engine::NavMesh::Box> closed;
        for (const Door& d : doors)
            if (!held.count(d.key)) closed.insert(closed.end(), d.boxes.begin(), d.boxes.end());
        std::vector<Vec3> where;
        for (const Grant& g : grants) where.push_back(g.object->transform().position());
        for (const Point& p : points) where.push_back(p.object->transform().position());
        reach = nav->reachableFrom(from, closed, where, 1.6f);
    };
    // Repeats until a round finds no new key. With key 1 in the open and key 2 behind door 1, the
    // first round gains 1, the second gains 2 and the third gains nothing and stops. That last
    // walk used the final set of keys, so its reach holds for the points as well.
    for (;;) {
        walk();
        bool more = false;
        for (size_t i = 0; i < grants.size(); ++i)
            if (reach[i] && held.insert(grants[i].key).second) more = true;
        if (!more) break;
    }

    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        const Vec3 pos = p.object->transform().position();
        ++report.pointsChecked;
        if (reach[grants.size() + i]) continue;
        engine::NavHit hit;
        // Tells a point off the mesh from one that is cut off. The second try starts 1.5 lower for
        // points hung above the floor: at 2.5 m up the first try is too far away, the second is 1
        // m off.
        const bool near = nav->samplePosition(pos, 1.6f, hit) || nav->samplePosition(pos + Vec3(0, -1.5f, 0), 1.6f, hit);
        if (!near)
            add(pathOf(*p.object), "the " + p.kind + " at " + at(pos) + " is not on the navigation mesh",
                "move it onto a floor within 1.6 m of where the player can stand");
        else
            add(pathOf(*p.object), "the " + p.kind + " at " + at(pos) + " cannot be reached from the player's spawn",
                "open a way to it, or give the level the key of the door in front of it");
    }
    // A door still locked here has either no item with its key in the level or none that the walk
    // could reach; the list of items decides which message is given.
    for (const Door& d : doors) {
        if (held.count(d.key)) continue;
        std::string keys;
        for (const Grant& g : grants)
            if (g.key == d.key) keys += (keys.empty() ? "'" : ", '") + pathOf(*g.object) + "'";
        if (keys.empty())
            add(pathOf(*d.object), "the door needs key " + std::to_string(d.key) + " and nothing in the level gives it",
                "place the key (an Item with KeyIndex " + std::to_string(d.key) + ") where the player can reach it");
        else
            add(pathOf(*d.object),
                "the door needs key " + std::to_string(d.key) + ", which cannot be reached before it (" + keys +
                    " lies behind a locked door)",
                "move the key in front of the door");
    }
}

void checkPlacedTypes(const std::string& contentDir, CheckReport& report) {
    std::set<std::string> placed;
    // Works on the raw text without parsing the JSON, so a "type" key at any depth counts; group 1
    // is the name.
    const std::regex typeKey("\"type\"\\s*:\\s*\"([^\"]+)\"");
    std::error_code ec;
    // With the error code a missing directory does not throw: the loop is skipped and nothing
    // counts as placed.
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::ifstream in(it->path());
        std::stringstream s;
        s << in.rdbuf();
        // The text needs a variable of its own, because the regex iterator keeps pointing into it.
        const std::string text = s.str();
        for (std::sregex_iterator m(text.begin(), text.end(), typeKey), e; m != e; ++m) placed.insert((*m)[1]);
    }
    const auto& exempt = typesPlacedOnlyByTests();
    for (const std::string& name : engine::registry().typeNames()) {
        const engine::TypeInfo* t = engine::registry().findType(name);
        // Types without a create function are not held to the placement rule.
        if (!t || !t->create || placed.count(name)) continue;
        if (std::find(exempt.begin(), exempt.end(), name) != exempt.end()) continue;
        report.findings.push_back({contentDir, "", "the component type " + name + " is placed in no scene or template",
                                   "place it where a player meets it, or list it among the types only tests place", true});
    }
}

}  // namespace app
