// The bot's play. Every decision is made from what the world shows this frame; every action is
// input: keys held or tapped, mouse motion for the look, pointer presses on the menus.
#include "autoplay/Bot.h"
#include "autoplay/Climb.h"
#include "autoplay/Interactions.h"
#include "autoplay/Survival.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiService.h"
#include "game/Links.h"
#include "game/enemies/EnemyCore.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/interaction/Item.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/interaction/BoxHaveClock.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/player/DamagOnTrig.h"
#include "game/player/Fonarik.h"
#include "game/player/PlayerHide.h"
#include "game/enemies/EnemySmallHiha.h"
#include "game/enemies/WMEnemyAI.h"
#include "game/state/AllScore.h"

namespace autoplay {

using engine::Key;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kReach = 1.5f;        // m: where it stops to take or use something
constexpr float kCornerDone = 0.35f;  // m: a path corner this close is passed
// He goes where a player goes: up ladders and through teleporters too.
constexpr engine::NavRoute kRoute = engine::NavRoute::Climbing;

float wrap180(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

float flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool isUnder(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

std::string pathOf(const SceneObject& o) {
    std::string p = o.name();
    for (const SceneObject* q = o.parent(); q; q = q->parent()) p = q->name() + "/" + p;
    return p;
}

}  // namespace

// What the bot is doing now.
enum class Act { Take, Use, Deliver, Drop };

struct Goal {
    Ref<SceneObject> target;
    Act act = Act::Take;
    std::string why;
};

struct Bot::Impl {
    Bot& bot;
    engine::World& w;
    BotOptions o;
    std::ostream& out;

    // ---- the menus ----
    int menuStep = 0;
    float menuWait = 0;

    // ---- the level ----
    int scene = -1;          // the level being played
    double levelStart = 0;
    bool levelDone = false;
    Goal goal;
    float replan = 0;
    int tries = 0;           // presses at the current goal
    float pressWait = 0;     // after a press, time for the game to answer
    float aimWait = 0;       // s spent aiming at a thing to take
    int deliverSide = 0;     // which side of the receptacle it throws from
    int takeSide = 0;        // 0: the nearest way; 1-8: a side of the thing to take it from
    int lastCarried = -1;
    struct GivenUp {
        Ref<SceneObject> object;
        double until;
    };
    std::vector<GivenUp> given;  // goals given up on for a while
    float still = 0;         // s without progress while walking
    float unstick = 0;       // s of the current way out of a corner
    engine::NavPath path;    // the way to the goal
    float pathAge = 0;
    Vec3 pathGoal{0, 0, 0};
    float bestLeft = 1e9f;   // the shortest way left to the goal so far
    Vec3 lastGoalAt{0, 0, 0};
    int unstickSide = 1;
    bool wasDead = false;
    int lastDelivered = -1;
    float lightHold = 0;     // s the flashlight stays on after the small creature is gone
    float hidden = 0;        // s in the wardrobe
    float fleeing = 0;       // s running from a monster
    bool hidePressed = false;
    float fleeAge = 0;
    Vec3 fleeFrom{0, 0, 0};  // where he stood at the last check of the flight
    float fleeCheck = 0;
    bool blockedWay = false;
    Vec3 blockedDir{0, 0, 0};
    Vec3 fleeTarget{0, 0, 0};
    int gameOvers = 0;
    float idle = 0;          // s without a goal
    float waited = 0;        // s waited for a monster to look away
    float watched = 0;       // s stood waiting for a watched goal to clear
    double committedUntil = 0;  // going for the goal now, watched or not
    std::optional<Vec3> waitingFor;  // the place a wardrobe's wait is for
    Ref<engine::Component> lastThreat;  // the monster last after him
    float threatMemory = 0;  // s it still counts after it was last seen noticing
    double chosenAt = 0;     // when the level was chosen on the level choice
    std::array<bool, size_t(Key::Count)> keyDown{};  // what the bot holds down
    std::vector<Key> tapped;  // keys pressed last frame, released now
    std::vector<std::pair<Key, int>> held;  // keys held down, frames left
    float doorWas = 0, doorStill = 0;  // the opening of the door pressed, and how long it has not moved
    interactions::Tracks tracks;  // the traps that run on a track, timed before a crossing
    bool debug = std::getenv("MORVANETH_BOT_DEBUG") != nullptr;
    float debugT = 0;
    // ---- the monsters' walks foreseen (Survival.h) ----
    Foresight sight;
    double sightAt = -1;
    std::optional<Vec3> coverAt;  // where he waits out of a noticing monster's sight
    float covered = 0;            // s waited there
    Witness witness;              // what the monsters did about him, told at a death
    std::string doing;            // what he is about this frame, for the death's lesson
    std::string lastDoing;        // and the last frame he was about something (a death stops him)
    std::map<std::string, float> timeDoing;  // debugging: game seconds spent at each

    Impl(Bot& b, engine::World& world, BotOptions opt, std::ostream& os) : bot(b), w(world), o(opt), out(os), sight(world) {
        installLinks(w);  // ladders and teleporters on his way (the levels load later)
    }

    engine::Input& in() { return engine::input(w); }

    // The level's monsters, looked for again every two seconds and as soon as one known is
    // gone (a death removes them all and the spawners place new ones): the scene is scanned
    // whole for them, which costs more than the rest of the bot's frame.
    std::vector<Ref<engine::Component>> monsterRefs;
    std::vector<game::EnemyCore*> monsterList;
    double monstersAt = -1;
    std::vector<game::EnemyCore*> monsters() {
        monsterList.clear();
        bool gone = false;
        for (const auto& r : monsterRefs)
            if (auto* e = dynamic_cast<game::EnemyCore*>(r.get())) monsterList.push_back(e);
            else gone = true;
        if (gone || monstersAt < 0 || w.time().time - monstersAt > 2 || w.time().time < monstersAt) {
            monstersAt = w.time().time;
            monsterRefs.clear();
            monsterList = w.findObjectsOfType<game::EnemyCore>();
            for (auto* e : monsterList) monsterRefs.emplace_back(e);
        }
        return monsterList;
    }
    // The level controller, looked for again only when the one known is gone (a scene loaded).
    Ref<engine::Component> controller;
    int controllerLook = 0;
    bool inLevel() {
        if (controller.get()) return true;
        if (controllerLook-- > 0) return false;
        controllerLook = 15;
        if (auto* c = w.findObjectOfType<game::ZadanieEchLevelNewVar>()) controller = Ref<engine::Component>(c), controllerLook = 0;
        return controller.get() != nullptr;
    }

    // The scene's components of one kind (doors, wardrobes, deadly zones), looked for again
    // every two seconds, in a new scene, and as soon as one known is gone: a scan of the whole
    // scene costs more than the rest of the bot's frame, and these do not come and go.
    template <class T>
    struct Listed {
        std::vector<Ref<T>> refs;
        std::vector<T*> now;
        double at = -1;
        int scene = -1;
    };
    template <class T>
    const std::vector<T*>& listed(Listed<T>& c) {
        const double t = w.time().time;
        bool gone = false;
        c.now.clear();
        for (const auto& r : c.refs)
            if (T* x = r.get()) c.now.push_back(x);
            else gone = true;
        if (gone || c.at < 0 || t - c.at > 2 || t < c.at || c.scene != w.activeScene()) {
            c.at = t;
            c.scene = w.activeScene();
            c.now = w.findObjectsOfType<T>();
            c.refs.assign(c.now.begin(), c.now.end());
        }
        return c.now;
    }
    Listed<game::SkaffDoorOpen> doorList;
    Listed<game::SkafHide> wardrobeList;
    Listed<game::DamagOnTrig> zoneList;
    const std::vector<game::SkaffDoorOpen*>& doors() { return listed(doorList); }
    const std::vector<game::SkafHide*>& wardrobes() { return listed(wardrobeList); }
    Listed<game::Item> itemList;  // keys, switches, the flashlight (a dropped one is found within 2 s)
    const std::vector<game::Item*>& items() { return listed(itemList); }

    // The shut doors' and gates' solid boxes, read again twice a second: the flight, the cover
    // and the wardrobes are sought on this side of them.
    std::vector<engine::NavMesh::Box> closedList;
    double closedAt = -1;
    const std::vector<engine::NavMesh::Box>& closed() {
        if (closedAt < 0 || w.time().time - closedAt > 0.5 || w.time().time < closedAt) {
            closedAt = w.time().time;
            closedList.clear();
            for (const Door& d : shutDoors()) closedList.insert(closedList.end(), d.boxes.begin(), d.boxes.end());
        }
        return closedList;
    }
    // A key down or up as a player's finger: a change only, never a second press of a held key.
    void key(Key k, bool down) {
        if (keyDown[size_t(k)] == down) return;
        keyDown[size_t(k)] = down;
        in().setKey(k, down);
    }
    // Keys the game let go of (a scene load releases every key) are up for the bot too.
    void syncKeys() {
        for (size_t k = 0; k < keyDown.size(); ++k)
            if (keyDown[k] && !in().getKey(Key(k))) keyDown[k] = false;
    }
    void tap(Key k) {
        in().setKey(k, true);  // a press of its own, also right after the last one
        keyDown[size_t(k)] = true;
        tapped.push_back(k);
    }
    void releaseTaps() {
        for (Key k : tapped) key(k, false);
        tapped.clear();
        for (auto it = held.begin(); it != held.end();) {
            if (--it->second <= 0) {
                key(it->first, false);
                it = held.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Holds a key down for some frames, as a press that doors and switches take.
    void hold(Key k, int frames) {
        key(k, true);
        held.emplace_back(k, frames);
    }
    void stopMoving() {
        key(Key::W, false);
        key(Key::A, false);
        key(Key::D, false);
        key(Key::S, false);
        key(Key::Space, false);
    }

    void event(const std::string& what) {
        const int lvl = scene;
        const auto& got = *game::AllScore::_leveldetaleGet;
        const auto& need = *game::AllScore::_levelDatalNeed;
        out << "autoplay: t=" << std::fixed << std::setprecision(1) << w.time().time << "s level " << lvl << " details "
            << (lvl >= 0 && lvl < int(got.size()) ? got[size_t(lvl)] : 0) << "/"
            << (lvl >= 0 && lvl < int(need.size()) ? need[size_t(lvl)] : 0) << " crystals "
            << game::AllScore::CurentPlayerHelth << " deaths " << (bot.results_.empty() ? 0 : bot.results_.back().deaths)
            << ": " << what << "\n";
    }

    void finish(bool ok, const std::string& why) {
        stopMoving();
        releaseTaps();
        bot.done_ = true;
        bot.succeeded_ = ok;
        bot.reason_ = why;
        event(ok ? "finished: " + why : "FAILED: " + why);
        if (debug)
            for (const auto& [what, secs] : timeDoing) out << "  " << std::setw(7) << secs << " s " << (what.empty() ? "(other)" : what) << "\n";
    }

    // ---- pointer presses on laid-out objects, as a finger or the mouse would ----
    bool press(const std::string& path) {
        SceneObject* obj = w.find(path);
        if (!obj || !obj->activeInHierarchy()) return false;
        auto& ui = engine::ui(w);
        const auto c = ui.centerOf(*obj);
        if (!c) return false;
        ui.pointerDown(*c);
        ui.pointerUp(*c);
        return true;
    }
    bool canvasOn(const std::string& path) {
        SceneObject* obj = w.find(path);
        if (!obj || !obj->activeInHierarchy()) return false;
        auto* c = obj->getComponent<engine::Canvas>();
        return !c || c->enabled();
    }

    // The menu: privacy notice, difficulty, New Game, the story.
    void menu(float dt) {
        menuWait -= dt;
        if (menuWait > 0) return;
        menuWait = 0.25f;
        if (press("All MENU/Privacy_Policy_Canvas/Panel/Ok")) return;
        auto* dd = w.find("All MENU/START_MENU/Settings/DifficultyDropdown");
        auto* drop = dd ? dd->getComponent<engine::Dropdown>() : nullptr;
        if (menuStep == 0 && drop && canvasOn("All MENU/START_MENU")) {
            if (!drop->expanded()) {
                press("All MENU/START_MENU/Settings/DifficultyDropdown");
                return;
            }
            if (size_t(o.difficulty) < drop->itemRects.size()) {
                const auto& r = drop->itemRects[size_t(o.difficulty)];
                auto& ui = engine::ui(w);
                const engine::Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
                ui.pointerDown(c);
                ui.pointerUp(c);
            }
            menuStep = 1;
            return;
        }
        // The level given, from the level choice.
        if (menuStep == 2 && !o.wholeGame && canvasOn("All MENU/ChousLevelCanvas") && w.time().time - chosenAt > 4)
            bot.noLevelButton_ = true;  // pressed, and nothing came of it: the level is locked
        if (menuStep == 1 && !o.wholeGame && canvasOn("All MENU/ChousLevelCanvas")) {
            chosenAt = w.time().time;
            if (press("All MENU/ChousLevelCanvas/Levels/Level" + std::to_string(o.level))) {
                event("chooses level " + std::to_string(o.level));
                menuStep = 2;
            } else {
                bot.noLevelButton_ = true;  // not on the level choice (yet)
            }
            return;
        }
        if (menuStep == 1 && canvasOn("All MENU/START_MENU")) {
            if (game::AllScore::DifficultLevel != o.difficulty) {
                menuStep = 0;  // the choice did not take: choose again
                return;
            }
            if (!o.wholeGame) {
                press("All MENU/START_MENU/Buttons/SelectLocation");
                return;
            }
            if (press("All MENU/START_MENU/Buttons/NewGame")) {
                event("New Game");
                menuStep = 2;
            }
            return;
        }
        if (press("All MENU/UP_Convas/Start_NewGame_Panel/Yes")) return;
        if (canvasOn("All MENU/ZADANIE_Canvas") && press("All MENU/ZADANIE_Canvas/Continue")) {
            event("the story read");
            menuWait = 2;
        }
    }

    // ---- looking ----
    game::CameraFPS* look() {
        SceneObject* p = w.findWithTag("Player");
        return p ? p->getComponent<game::CameraFPS>() : nullptr;
    }
    Vec3 eye() {
        SceneObject* p = w.findWithTag("Player");
        if (!p) return {0, 0, 0};
        if (engine::Camera* c = game::links::mainCameraOf(*p)) return c->transform().position();
        return p->transform().position() + Vec3(0, 1.6f, 0);
    }
    // Turns the view toward a point with mouse motion; true when it looks there.
    bool lookAt(const Vec3& at, bool pitchToo, float tolerance = 4) {
        game::CameraFPS* c = look();
        if (!c) return false;
        const Vec3 e = eye();
        const Vec3 d = at - e;
        const float yaw = float(std::atan2(d.x, d.z) * 180 / M_PI);
        const float pitch = pitchToo ? float(std::atan2(-d.y, std::hypot(d.x, d.z)) * 180 / M_PI) : 0;
        const float dy = wrap180(yaw - c->_Playerfinal.y);
        const float dp = pitch - c->camFinel.x;
        // Degrees of turn per pixel of mouse motion, as the look reads it.
        const float perPixel = std::max(1e-3f, c->speed * in().mouseAxisScale * std::clamp(c->smooth, 0.05f, 1.0f));
        auto step = [&](float deg) { return std::clamp(deg / perPixel, -400.0f, 400.0f); };
        // Mouse up (positive) looks up, which lowers the pitch.
        in().addMouseDelta({step(dy), -step(dp)});
        return std::abs(dy) < tolerance && std::abs(dp) < tolerance * 1.5f;
    }

    // ---- the level's state ----
    game::DragDropKey* hands() {
        SceneObject* p = w.findWithTag("Player");
        return p ? p->getComponent<game::DragDropKey>() : nullptr;
    }
    int carried(bool detailsOnly) {
        int n = 0;
        if (auto* h = hands())
            for (const auto& s : h->_objInventar)
                if (SceneObject* so = s.get(); so && (!detailsOnly || so->tag() == "KeyNight")) ++n;
        return n;
    }
    bool keyHeld(int k) {
        const auto& keys = game::InventDoorKeys::keys;
        if (k <= 0 || (keys && k < int(keys->size()) && (*keys)[size_t(k)])) return true;
        // A key carried in a slot opens its lock once selected (a wardrobe put it away).
        if (auto* h = hands())
            for (const auto& s : h->_objInventar)
                if (SceneObject* so = s.get())
                    if (auto* it = so->getComponent<game::Item>(); it && it->KeyIndex == k && so->tag() != "KeyNight") return true;
        return false;
    }
    int delivered() {
        const auto& got = *game::AllScore::_leveldetaleGet;
        return scene >= 0 && scene < int(got.size()) ? got[size_t(scene)] : 0;
    }
    int needed() {
        const auto& need = *game::AllScore::_levelDatalNeed;
        return scene >= 0 && scene < int(need.size()) ? need[size_t(scene)] : 0;
    }

    // Doors that are shut now, as boxes the mesh is closed at.
    struct Door {
        SceneObject* object;
        game::SkaffDoorOpen* door;  // null for a gate that its padlock opens
        std::vector<engine::NavMesh::Box> boxes;
        SceneObject* padlock = nullptr;
        int key = 0;               // the key it takes (the padlock's for a gate)
        bool unlocked() const { return door ? door->doorActiv : false; }
        // What is pressed to open it: the door, or the gate's padlock.
        SceneObject* handle() const { return door ? object : padlock; }
    };
    std::vector<Door> shutDoors() {
        std::vector<Door> out;
        for (auto* d : doors()) {
            // Ajar counts as shut: a door stopped early on its way (something touched it)
            // leaves no room to pass; E closes it, and E again opens it wide.
            if (!d->_door || interactions::passable(*d)) continue;
            Door door{&d->object(), d, {}, nullptr, std::max(0, d->ZamokIndex)};
            for (auto* c : d->object().getComponentsInChildren<engine::Collider>()) {
                if (c->isTrigger || !c->inWorld()) continue;
                const engine::Bounds b = c->bounds();
                door.boxes.push_back({b.min, b.max});
            }
            if (!door.boxes.empty()) out.push_back(std::move(door));
        }
        for (const auto& g : gates()) out.push_back({g.object, nullptr, g.boxes, g.padlock, g.key});
        return out;
    }
    // The shut gates, read again every second (or when one is gone): finding them scans the
    // scene's gates and its items.
    std::vector<interactions::Gate> gateList;
    std::vector<Ref<SceneObject>> gateRefs;
    double gatesAt = -1;
    const std::vector<interactions::Gate>& gates() {
        bool gone = false;
        for (const auto& r : gateRefs) gone = gone || !r.get();
        const double t = w.time().time;
        if (gone || gatesAt < 0 || t - gatesAt > 1 || t < gatesAt) {
            gatesAt = t;
            gateList = interactions::shutGates(w);
            gateRefs.clear();
            for (const auto& g : gateList) {
                gateRefs.emplace_back(g.object);
                if (g.padlock) gateRefs.emplace_back(g.padlock);
            }
        }
        return gateList;
    }

    bool reachable(const Vec3& at, const std::vector<Door>& shut, const Door* except = nullptr) {
        engine::NavMesh* nav = engine::navMesh(w);
        SceneObject* p = w.findWithTag("Player");
        if (!nav || !p || !nav->hasMesh()) return false;
        std::vector<engine::NavMesh::Box> closed;
        for (const Door& d : shut)
            if (&d != except) closed.insert(closed.end(), d.boxes.begin(), d.boxes.end());
        if (!nav->reachableFrom(p->transform().position(), closed, {at}, kReach, kRoute)[0]) return false;
        // The mesh's doorway may slip past a leaf's box: the way itself must not pass one.
        if (closed.empty()) return true;
        engine::NavPath way;
        if (!nav->calculatePathAvoiding(p->transform().position(), at, closed, way, kRoute) || way.corners.empty())
            if (!nav->calculatePath(p->transform().position(), at, way, kRoute) || way.corners.empty()) return true;
        return !interactions::crosses(way.corners, closed);
    }
    // Reachable to take: walkable up to a spot from which no wall stands between the hand and
    // the thing (the mesh's reach passes through a wall a step thick).
    bool reachableToTake(const SceneObject& thing, const std::vector<Door>& shut, const Door* except = nullptr) {
        const Vec3 at = thing.transform().position();
        if (!reachable(at, shut, except)) return false;
        engine::NavMesh* nav = engine::navMesh(w);
        SceneObject* p = w.findWithTag("Player");
        std::vector<engine::NavMesh::Box> closed;
        for (const Door& d : shut)
            if (&d != except) closed.insert(closed.end(), d.boxes.begin(), d.boxes.end());
        engine::NavPath way;
        const bool found = nav->calculatePathAvoiding(p->transform().position(), at, closed, way, kRoute) && !way.corners.empty();
        if (debug && interactions::drawerHolding(thing))
            out << "    take " << pathOf(thing) << " found " << found << " end " << (found ? way.corners.back().x : 0) << ", " << (found ? way.corners.back().z : 0)
                << " hand " << (found && interactions::withinHand(w, way.corners.back(), thing)) << "\n";
        if (!found) return true;
        return interactions::withinHand(w, way.corners.back(), thing);
    }
    float walkLength(const Vec3& at) {
        engine::NavMesh* nav = engine::navMesh(w);
        SceneObject* p = w.findWithTag("Player");
        engine::NavPath path;
        if (!nav || !p || !nav->calculatePath(p->transform().position(), at, path, kRoute) || path.corners.empty())
            return flat(p ? p->transform().position() : at, at) * 3;
        return path.length() + flat(path.corners.back(), at);
    }
    // The walk from one place to another on the mesh (a monster's way to him).
    float walkBetween(const Vec3& from, const Vec3& to) {
        engine::NavMesh* nav = engine::navMesh(w);
        engine::NavPath p;
        if (!nav || !nav->calculatePath(from, to, p) || p.corners.empty()) return flat(from, to) * 3;
        return p.length() + flat(p.corners.back(), to);
    }
    bool givenUp(const SceneObject& s) {
        for (const auto& g : given)
            if (g.object.get() == &s && w.time().time < g.until) return true;
        return false;
    }

    // The way to a target behind a shut door: the door when it can be opened now, else the key
    // or the switch it needs.
    Goal unblock(SceneObject& target, const std::vector<Door>& shut, bool full, int depth = 0) {
        SceneObject* player = w.findWithTag("Player");
        if (!player) return {};
        for (const Door& d : shut) {
            const Vec3 t = target.transform().position();
            if (!(target.tag() == "KeyNight" ? reachableToTake(target, shut, &d) : reachable(t, shut, &d))) continue;
            const int k = d.key;
            if (keyHeld(k) || d.unlocked()) {
                SceneObject* h = d.handle();
                // Its own leaf closes the mesh about it (a narrow tunnel's whole floor): it is
                // reached without it.
                if (h && !givenUp(*h) && reachable(h->transform().position(), shut, &d))
                    return {Ref<SceneObject>(h), Act::Use, "open " + (h == d.object ? d.object->name() : h->name() + " of " + d.object->name())};
                continue;
            }
            for (auto* it : items()) {
                if (it->KeyIndex != k || isUnder(it->object(), *player) || givenUp(it->object())) continue;
                const bool carriedKey = it->_choseMove == game::ChouseMove::_dragDropKey;
                if (carriedKey && full) continue;
                if (!reachableToTake(it->object(), shut)) {
                    // The key behind a door of its own: that door's key first, as the keys lead on.
                    if (depth < 3)
                        if (Goal g = unblock(it->object(), shut, full, depth + 1); g.target.get()) return g;
                    continue;
                }
                // A key in a shut drawer: the drawer first.
                if (SceneObject* drawer = interactions::shutDrawerOver(it->object()); drawer && carriedKey)
                    return {Ref<SceneObject>(drawer), Act::Use, "the drawer with the key for " + d.object->name()};
                return {Ref<SceneObject>(&it->object()), carriedKey ? Act::Take : Act::Use,
                        (carriedKey ? "the key for " : "the switch for ") + d.object->name()};
            }
        }
        // Behind more than one shut door (every door shut again after a death): the doors he
        // can open now count as open, and the first of them on the way is opened first, as a
        // player opens one door after the other.
        if (depth == 0) {
            std::vector<Door> locked;
            for (const Door& d : shut)
                if (!keyHeld(d.key) && !d.unlocked()) locked.push_back(d);
            if (locked.size() == shut.size()) return {};
            const Vec3 t = target.transform().position();
            if (target.tag() == "KeyNight" ? reachableToTake(target, locked) : reachable(t, locked)) return firstDoorOnWay(t, locked, shut);
            Goal g = unblock(target, locked, full, depth + 1);
            SceneObject* x = g.target.get();
            // Within reach with the doors as they are (no wall between his hand and it).
            if (!x || reachableToTake(*x, shut)) return g;
            return firstDoorOnWay(x->transform().position(), locked, shut);
        }
        return {};
    }
    // The first of the shut doors he can open (those of `shut` not in `locked`) on the way to
    // `at` round the `locked` ones.
    Goal firstDoorOnWay(const Vec3& at, const std::vector<Door>& locked, const std::vector<Door>& shut) {
        engine::NavMesh* nav = engine::navMesh(w);
        SceneObject* player = w.findWithTag("Player");
        if (!nav || !player) return {};
        std::vector<engine::NavMesh::Box> closed;
        for (const Door& d : locked) closed.insert(closed.end(), d.boxes.begin(), d.boxes.end());
        engine::NavPath way;
        if (!nav->calculatePathAvoiding(player->transform().position(), at, closed, way)) return {};
        for (size_t i = 1; i < way.corners.size(); ++i)
            for (const Door& d : shut) {
                if (std::any_of(locked.begin(), locked.end(), [&](const Door& l) { return l.object == d.object; })) continue;
                if (!interactions::crosses({way.corners[i - 1], way.corners[i]}, d.boxes)) continue;
                SceneObject* h = d.handle();
                if (h && !givenUp(*h) && reachable(h->transform().position(), shut, &d))
                    return {Ref<SceneObject>(h), Act::Use, "open " + (h == d.object ? d.object->name() : h->name() + " of " + d.object->name())};
            }
        return {};
    }

    // The volumes that kill or hurt whoever steps in (pits, traps), a little larger.
    std::vector<engine::NavMesh::Box> deadly() {
        std::vector<engine::NavMesh::Box> out;
        for (auto* z : listed(zoneList)) {
            if (!z->isActiveAndEnabled() || interactions::moves(*z)) continue;  // timed, not walked round
            for (auto* c : z->object().getComponents<engine::Collider>())
                if (c->inWorld()) {
                    const engine::Bounds b = c->bounds();
                    out.push_back({b.min - Vec3(0.5f, 0.5f, 0.5f), b.max + Vec3(0.5f, 0.5f, 0.5f)});
                }
        }
        return out;
    }
    static bool inside(const std::vector<engine::NavMesh::Box>& boxes, const Vec3& p) {
        for (const auto& b : boxes)
            if (p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z) return true;
        return false;
    }

    // Metres of way a place is worth avoiding for: the monsters that can kill him there, near
    // it or looking at it from across the yard (its walk foreseen a moment on).
    float danger(const Vec3& at) {
        float extra = 0;
        for (auto* e : monsters()) {
            if (o.difficulty == 0 && !dynamic_cast<game::WMEnemyAI*>(e)) continue;
            // The small creature runs from the light: with the flashlight it is driven off.
            const bool drivenOff = game::AllScore::Fanaric != 0 && dynamic_cast<game::EnemySmallHiha*>(e);
            const Vec3 q = e->transform().position();
            if (flat(q, at) < 6 && std::abs(q.y - at.y) < 2.5f) extra += drivenOff ? 15 : 40;  // on his floor
        }
        if (sight.sees(at, 0, false)) extra += 20;  // in its view
        return extra;
    }
    bool crouched() {
        SceneObject* p = w.findWithTag("Player");
        auto* ctl = p ? p->getComponent<game::FPSCharControlerPlayer>() : nullptr;
        return ctl && ctl->ssit;
    }
    // Crouched he is silent and low; he crouches while a monster is near enough to hear him
    // (never while he runs: a crouch is a walk).
    void crouch(bool on) { key(game::AllScore::_сrouCtr ? Key::C : Key::LeftControl, on); }

    // Picks what to do next, as a player who knows the level would.
    Goal plan() {
        SceneObject* player = w.findWithTag("Player");
        if (!player) return {};
        const auto shut = shutDoors();
        auto nearest = [&](const std::vector<SceneObject*>& list) -> SceneObject* {
            SceneObject* best = nullptr;
            float bestLen = std::numeric_limits<float>::max();
            for (SceneObject* s : list) {
                if (givenUp(*s)) continue;
                // A detail beside a monster waits: a player takes the others first.
                const float len = walkLength(s->transform().position()) + danger(s->transform().position());
                if (len < bestLen) bestLen = len, best = s;
            }
            return best;
        };
        // The flashlight first: the monsters are met with it.
        if (game::AllScore::Fanaric == 0)
            for (auto* it : items())
                if (it->_choseMove == game::ChouseMove::_Fanarik && !givenUp(it->object()) &&
                    reachable(it->object().transform().position(), shut))
                    return {Ref<SceneObject>(&it->object()), Act::Use, "the flashlight"};

        // Loose clock details within reach of the walk.
        std::vector<SceneObject*> free, blocked;
        w.forEachObject([&](SceneObject& s) {
            if (!s.activeInHierarchy() || s.tag() != "KeyNight" || isUnder(s, *player)) return;
            if (s.parent() && s.parent()->tag() == "KeyNight") return;
            (reachableToTake(s, shut) ? free : blocked).push_back(&s);
        });
        SceneObject* receptacle = nullptr;
        if (auto* r = w.findObjectOfType<game::BoxHaveClock>()) receptacle = &r->object();
        const int inHand = carried(true);
        const int slots = hands() ? hands()->slotCount() : 3;
        const bool full = carried(false) >= slots;
        // A key carried for a door that is open now only takes a slot.
        if (auto* h = hands())
            for (const auto& s : h->_objInventar)
                if (SceneObject* so = s.get(); so && so->tag() != "KeyNight") {
                    auto* it = so->getComponent<game::Item>();
                    bool wanted = false;
                    for (const Door& d : shut) wanted = wanted || (it && d.key == it->KeyIndex);
                    if (!wanted && (full || free.empty())) return {Ref<SceneObject>(so), Act::Drop, "a key no longer needed"};
                }
        if (receptacle && inHand > 0 && (inHand >= 3 || full || (free.empty() && blocked.empty()) ||
                                         (free.empty() && inHand + delivered() >= needed()))) {
            // Shut in (a door closed behind him): out first.
            if (!reachable(receptacle->transform().position(), shut))
                if (Goal g = unblock(*receptacle, shut, full); g.target.get()) return g;
            return {Ref<SceneObject>(receptacle), Act::Deliver, "deliver " + std::to_string(inHand)};
        }
        if (!full)
            if (SceneObject* d = nearest(free)) {
                if (SceneObject* drawer = interactions::shutDrawerOver(*d)) return {Ref<SceneObject>(drawer), Act::Use, "the drawer with a clock detail"};
                return {Ref<SceneObject>(d), Act::Take, "a clock detail"};
            }
        // Nothing within reach: a door in the way, and the key or switch it needs.
        for (SceneObject* target : blocked)
            if (Goal g = unblock(*target, shut, full); g.target.get()) return g;
        if (receptacle && inHand > 0) return {Ref<SceneObject>(receptacle), Act::Deliver, "deliver " + std::to_string(inHand)};
        return {};
    }

    // Why the details left cannot be reached: the shut door each waits behind and what that
    // door needs, and where the bot stands.
    std::string blockReport() {
        SceneObject* player = w.findWithTag("Player");
        if (!player) return "no player";
        const auto shut = shutDoors();
        std::vector<SceneObject*> details;
        w.forEachObject([&](SceneObject& d) {
            if (d.activeInHierarchy() && d.tag() == "KeyNight" && !isUnder(d, *player) && !(d.parent() && d.parent()->tag() == "KeyNight"))
                details.push_back(&d);
        });
        auto at = [](const Vec3& p) {
            std::ostringstream o;
            o << std::fixed << std::setprecision(1) << "(" << p.x << ", " << p.z << ")";
            return o.str();
        };
        std::ostringstream r;
        const int missing = needed() - delivered();
        if (int(details.size()) < missing)
            r << "only " << details.size() << " clock details left in the level for " << missing << " still needed; ";
        struct Behind {
            const Door* door;
            int count;
        };
        std::vector<Behind> behind;
        int nowhere = 0;
        Vec3 firstNowhere{0, 0, 0};
        for (SceneObject* d : details) {
            if (reachableToTake(*d, shut)) continue;
            const Door* by = nullptr;
            for (const Door& door : shut)
                if (reachableToTake(*d, shut, &door)) {
                    by = &door;
                    break;
                }
            if (!by) {
                if (nowhere++ == 0) firstNowhere = d->transform().position();
                continue;
            }
            auto it = std::find_if(behind.begin(), behind.end(), [&](const Behind& b) { return b.door == by; });
            if (it == behind.end()) behind.push_back({by, 1});
            else ++it->count;
        }
        for (const Behind& b : behind) {
            const int k = b.door->key;
            r << b.count << " clock detail" << (b.count == 1 ? "" : "s") << " behind " << pathOf(*b.door->object) << " at "
              << at(b.door->object->transform().position()) << ", shut";
            if (k > 0 && !keyHeld(k)) {
                bool keyExists = false;
                for (auto* it : items())
                    if (it->KeyIndex == k && it->_choseMove == game::ChouseMove::_dragDropKey && it->object().activeInHierarchy())
                        keyExists = keyExists || reachable(it->object().transform().position(), shut);
                r << ", which needs key " << k << (keyExists ? " (it can be reached, but the door did not open)" : ", and no key " + std::to_string(k) + " can be reached");
            } else if (!b.door->door && !b.door->padlock) {
                r << ", a gate that no padlock opens";
            } else if (b.door->door && !b.door->door->doorActiv) {
                r << ", and it does not open (no power, no switch reached)";
            } else {
                r << ", and it did not open to E";
            }
            r << "; ";
        }
        if (nowhere > 0) r << nowhere << " clock detail" << (nowhere == 1 ? "" : "s") << " off the walkable ground, the first at " << at(firstNowhere) << "; ";
        r << "standing at " << at(player->transform().position());
        return r.str();
    }

    // ---- walking ----
    // Walking (not running for his life), he waits where no monster will see him before he
    // steps into one's view, as a player waits for the watcher to turn away; not for ever.
    bool holdBack(const Vec3& pos, const Vec3& next, float dt) {
        bool near = false;
        for (auto* e : monsters())
            if (o.difficulty > 0 || dynamic_cast<game::WMEnemyAI*>(e)) near = near || flat(e->transform().position(), pos) < 14;
        crouch(near);
        std::vector<Vec3> route{pos};
        for (size_t i = 1; i < path.corners.size(); ++i)
            if (route.size() > 1 || flat(path.corners[i], next) < 1e-3f) route.push_back(path.corners[i]);
        if (route.size() == 1) route.push_back(next);
        const bool low = crouched();
        // Seen from far off he is outrun (and hides); seen from near he is caught: only a way
        // that comes into a monster's sight from near is waited for.
        constexpr float kCaughtFrom = 8;
        if (sight.exposure(route, 4, 2.5f, 4, low, nullptr, kCaughtFrom) < 0) {
            waited = std::max(0.0f, waited - dt);
            return false;
        }
        // Where he stands is not watched itself: he waits there.
        if (waited < 12 && !sight.sees(pos, 0, low, kCaughtFrom) && !sight.sees(pos, 1.5f, low, kCaughtFrom)) {
            waited += dt;
            doing = "waiting for a watcher to look away";
            stopMoving();
            lookAt(Vec3(next.x, eye().y, next.z), false, 30);
            return true;
        }
        // Watched where he stands too: back out of its way, behind the nearest cover.
        if (retreatLook <= 0 || (retreatTo && flat(pos, *retreatTo) < 0.4f)) {
            retreatLook = 0.5f;
            retreatTo = sight.cover(pos, 4, 2, 9, low);
        }
        retreatLook -= dt;
        if (retreatTo && flat(pos, *retreatTo) > 0.4f) {
            doing = "backing into cover";
            walkTo(*retreatTo, dt, true);
            return true;
        }
        return false;
    }
    std::optional<Vec3> retreatTo;
    float retreatLook = 0;
    // The crossing of a ladder or a teleporter on the way; the way is planned again after it.
    Climb climb;
    bool climbing(SceneObject& player, float dt) {
        auto* ctl = player.getComponent<game::FPSCharControlerPlayer>();
        const ClimbControls c{[this](Key k, bool down) { key(k, down); }, [this](const Vec3& at) { return lookAt(at, false, 6); }};
        const bool on = climb.busy(player.transform().position(), ctl && ctl->_lestnicaVert, dt, c);
        if (climb.ended()) pathAge = 0, still = 0, bestLeft = 1e9f;
        return on;
    }
    // `hurry`: running for his life, he moves while he turns.
    void walkTo(const Vec3& at, float dt, bool hurry = false) {
        SceneObject* player = w.findWithTag("Player");
        engine::NavMesh* nav = engine::navMesh(w);
        if (!player) return;
        const Vec3 pos = player->transform().position();
        // Up or down a ladder, into a teleporter: the crossing holds the keys until it is over.
        if (climbing(*player, dt)) return;
        Vec3 next = at;
        // The way, planned again four times a second or when the goal moves. Open doors' leaves
        // stand where the mesh was built without them: the way goes round them.
        pathAge -= dt;
        if (pathAge <= 0 || flat(at, pathGoal) > 0.3f || path.corners.empty()) {
            pathAge = 0.25f;
            pathGoal = at;
            bool found = false;
            if (nav) {
                std::vector<engine::NavMesh::Box> leaves;
                for (auto* d : doors()) {
                    if (!d->_open) continue;
                    for (auto* c : d->object().getComponentsInChildren<engine::Collider>())
                        if (!c->isTrigger && c->inWorld() && flat(c->bounds().center(), pos) < 6) {
                            const engine::Bounds b = c->bounds();
                            leaves.push_back({b.min - Vec3(0.2f, 0, 0.2f), b.max + Vec3(0.2f, 0, 0.2f)});
                        }
                }
                for (const auto& b : interactions::openGateLeaves(w))
                    if (flat((b.min + b.max) * 0.5f, pos) < 6) leaves.push_back({b.min - Vec3(0.2f, 0, 0.2f), b.max + Vec3(0.2f, 0, 0.2f)});
                // Never through a pit or a trap, nor through a shut door but the one he goes to.
                std::vector<engine::NavMesh::Box> hard = deadly();
                for (const Door& d : shutDoors())
                    if (d.object != goal.target.get() && d.padlock != goal.target.get()) hard.insert(hard.end(), d.boxes.begin(), d.boxes.end());
                // Round the leaves only when that way gets there: a leaf beside a doorway may
                // close the whole doorway to the mesh, and the way through it is free. Then
                // the way round the shut doors and the pits alone, and the plain way only when
                // neither gets nearer (his goal beside a shut leaf).
                std::vector<engine::NavMesh::Box> both = hard;
                both.insert(both.end(), leaves.begin(), leaves.end());
                auto gap = [&](const engine::NavPath& p) { return p.corners.empty() ? 1e9f : flat(p.corners.back(), at); };
                if (!both.empty()) found = nav->calculatePathAvoiding(pos, at, both, path, kRoute) && !path.corners.empty();
                if (!leaves.empty() && !hard.empty() && (!found || gap(path) > 1.0f)) {
                    engine::NavPath round;
                    if (nav->calculatePathAvoiding(pos, at, hard, round, kRoute) && gap(round) < (found ? gap(path) : 1e9f)) path = round, found = true;
                }
                if (!found || gap(path) > 1.0f) {
                    engine::NavPath plain;
                    if (nav->calculatePath(pos, at, plain, kRoute) && gap(plain) + 0.5f < (found ? gap(path) : 1e9f)) path = plain, found = true;
                }
                leaves = std::move(both);
                // A corner beside an open leaf is moved off it: the mesh does not know the
                // leaf, and his body does not pass between it and the frame.
                for (size_t i = 1; found && i < path.corners.size(); ++i)
                    for (const auto& b : leaves) {
                        Vec3& c = path.corners[i];
                        const float nx = std::clamp(c.x, b.min.x + 0.2f, b.max.x - 0.2f), nz = std::clamp(c.z, b.min.z + 0.2f, b.max.z - 0.2f);
                        const float d = std::hypot(c.x - nx, c.z - nz);
                        if (d > 1e-3f && d < 0.65f) {
                            c.x += (c.x - nx) / d * (0.65f - d);
                            c.z += (c.z - nz) / d * (0.65f - d);
                        }
                    }
            }
            if (!found) path.corners.clear();
        }
        if (climb.begin(path, pos)) {
            event(climb.what());
            if (climbing(*player, dt)) return;
        }
        // The first corner is where the way was planned from, behind him by now.
        for (size_t i = 1; i < path.corners.size(); ++i)
            if (flat(path.corners[i], pos) > kCornerDone) {
                next = path.corners[i];
                break;
            }
        if (!hurry && holdBack(pos, next, dt)) return;
        // An open leaf between him and the next corner: round its free end.
        bool leafNear = false;  // (the leaf's round is worked out only beside an open door)
        for (auto* d : doors()) leafNear = leafNear || (d->_door && d->_open && flat(d->object().transform().position(), pos) <= 3);
        if (leafNear)
            if (auto round = interactions::roundLeaf(w, pos, next)) next = *round;
        // A trap on its track is crossed while it is away, as a player who watches it does.
        {
            std::vector<Vec3> ahead;
            for (size_t i = 1; i < path.corners.size(); ++i)
                if (!ahead.empty() || flat(path.corners[i], pos) > kCornerDone) ahead.push_back(path.corners[i]);
            if (ahead.empty()) ahead.push_back(at);
            auto* ctl = player->getComponent<game::FPSCharControlerPlayer>();
            if (tracks.waitBefore(w, pos, ahead, ctl ? (hurry ? ctl->RunSpeed : ctl->walkspeed) : 4.0f)) {
                stopMoving();
                lookAt(Vec3(next.x, eye().y, next.z), false, 30);
                still = 0;
                bestLeft = 1e9f;
                return;
            }
        }
        const bool facing = lookAt(Vec3(next.x, eye().y, next.z), false, hurry ? 75 : 30);

        key(Key::W, facing);
        // Stuck against something: step aside and jump, then go on.
        // Stuck is not getting nearer: sliding along a door that the mesh does not know moves
        // the player but brings him no closer.
        const float left = path.corners.empty() ? flat(pos, at) : path.length() + flat(path.corners.back(), at);
        if (left < bestLeft - 0.3f || flat(at, lastGoalAt) > 0.5f) {
            bestLeft = left;
            still = 0;
        } else {
            still += dt;
        }
        lastGoalAt = at;
        if (still > 1.5f && unstick <= 0) {
            still = 0;
            bestLeft = left;
            // Twice stuck: something the mesh does not know (an open door, a crate) stands in
            // the way; walk straight to the free spot nearby that leaves the shortest way on.
            unstick = 1.2f;
            unstickSide = -unstickSide;
        }
        if (unstick > 0) {
            // Out of a corner as a player gets out: a step back, then aside with a hop.
            unstick -= dt;
            const bool back = unstick > 0.7f;
            key(Key::W, !back && facing);
            key(Key::S, back);
            key(unstickSide > 0 ? Key::D : Key::A, !back);
            key(unstickSide > 0 ? Key::A : Key::D, false);
            if (!back && unstick < 0.35f && unstick > 0.3f) tap(Key::Space);
        } else {
            key(Key::S, false);
            key(Key::A, false);
            key(Key::D, false);
        }
    }

    // Where to look to take or use an object: the middle of its collider, else its origin.
    Vec3 aimPoint(SceneObject& s) {
        for (auto* c : s.getComponentsInChildren<engine::Collider>())
            if (c->inWorld()) return c->bounds().center();
        return s.transform().position();
    }

    void giveUp(const std::string& why) {
        if (SceneObject* s = goal.target.get()) {
            given.push_back({Ref<SceneObject>(s), w.time().time + 20});
            event("gave up on " + pathOf(*s) + ": " + why);
        }
        goal = {};
        tries = 0;
        takeSide = 0;
    }

    // The slot is selected and its copy shows in the hand: hiding puts the copy away, and its
    // slot key brings it back (pressed again, it would put it away once more).
    static bool inHand(const game::DragDropKey& h, int slot) {
        const engine::SceneObject* copy = h._GrabOB.get();
        return h._activobjNamber == slot && copy && copy->activeSelf();
    }

    // Close to the goal: look at it and press what it needs.
    void interact(float dt) {
        SceneObject* s = goal.target.get();
        if (!s) return;
        if (goal.act == Act::Use && interactions::opened(*s)) {  // done: on to what it opened
            goal = {};
            replan = 0;
            return;
        }
        stopMoving();
        doing = "at it";
        if (pressWait > 0) {
            pressWait -= dt;
            return;
        }
        if (goal.act == Act::Drop) {
            // Select the key's slot, then drop it.
            if (auto* h = hands())
                for (size_t i = 0; i < h->_objInventar.size(); ++i)
                    if (h->_objInventar[i].get() == s) {
                        if (!inHand(*h, int(i))) tap(Key(int(Key::Alpha1) + int(i)));
                        else tap(Key::F);
                        pressWait = 0.3f;
                        if (++tries > 6) giveUp("it would not drop");
                        return;
                    }
            goal = {};
            return;
        }
        if (goal.act == Act::Deliver) {
            auto* h = hands();
            if (!h) return;
            crouch(false);  // crouched, the hand is below the receptacle's rim
            int slot = -1;
            for (size_t i = 0; i < h->_objInventar.size(); ++i)
                if (SceneObject* so = h->_objInventar[i].get(); so && so->tag() == "KeyNight") slot = int(i);
            if (slot < 0) {
                goal = {};
                return;
            }
            // Level with the receptacle, as a player throws: looking down at it puts the hand
            // into it, where nothing may be dropped.
            const bool looking = lookAt(aimPoint(*s), false);
            if (!looking) return;
            if (!inHand(*h, slot)) {
                tap(Key(int(Key::Alpha1) + slot));
                pressWait = 0.2f;
                return;
            }
            // A drop refused here (the hand in the way of something) is tried from another side.
            const int before = carried(true);
            if (before == lastCarried && tries > 0 && tries % 2 == 0) ++deliverSide;
            lastCarried = before;
            tap(Key::F);
            pressWait = 0.6f;
            if (++tries > 12) giveUp("the details would not go in");
            return;
        }
        const bool aimed = lookAt(aimPoint(*s), true, 3);
        if (goal.act == Act::Take) {
            // F with nothing in sight would drop what is carried: take only while the game
            // shows that the thing is in sight (the take prompt). Crouched, a thing on a
            // table is out of sight: he stands up to take it.
            crouch(false);
            auto* h = hands();
            aimWait += dt;
            if (h && h->LookItem && aimed) {
                tap(Key::F);
                pressWait = 0.4f;
                aimWait = 0;
                if (++tries > 5) giveUp("it could not be taken");
            } else if (aimWait > 2.5f) {
                // Something stands between: look from another side before giving up.
                aimWait = 0;
                if (++takeSide > 8) giveUp("it never came into sight");
            }
            return;
        }
        if (auto* d = s->getComponent<game::SkaffDoorOpen>(); d && d->_door) {
            SceneObject* player = w.findWithTag("Player");
            if (player && (flat(player->transform().position(), aimPoint(*s)) < 0.9f ||
                           (!d->_open && interactions::inSwing(*s, player->transform().position())))) {
                key(Key::S, true);  // in the swing: a step back first
                return;
            }
        }
        if (!aimed) return;
        // A door on its way: let it finish (E now would turn it back).
        // One that stopped on its way (it reports moving, and does not move) takes E again.
        if (auto* d = s->getComponent<game::SkaffDoorOpen>(); d && d->_opennow) {
            if (std::abs(d->i - doorWas) > 1e-3f) doorStill = 0;
            doorWas = d->i;
            if ((doorStill += dt) < 0.8f) return;
            doorStill = 0;
        }
        // A lock (a locked door, a padlock) opens to the key in the hand: select the key's slot first.
        if (const int lock = interactions::lockKey(*s); lock > 0)
            if (auto* h = hands())
                for (size_t i = 0; i < h->_objInventar.size(); ++i)
                    if (SceneObject* so = h->_objInventar[i].get())
                        if (auto* it = so->getComponent<game::Item>(); it && it->KeyIndex == lock && h->_activobjNamber != int(i)) {
                            tap(Key(int(Key::Alpha1) + int(i)));
                            pressWait = 0.2f;
                            return;
                        }
        if (debug) {
            SceneObject* player = w.findWithTag("Player");
            engine::Camera* cam = player ? game::links::mainCameraOf(*player) : nullptr;
            engine::RaycastHit hit;
            std::string what = "nothing";
            if (cam && engine::physics(w) &&
                engine::physics(w)->raycast(cam->transform().position(), cam->transform().forward(), hit, 2.5f))
                what = hit.object.get() ? pathOf(*hit.object.get()) + " at " + std::to_string(hit.distance) : "?";
            out << "    E on " << pathOf(*s) << ": the eye meets " << what << "\n";
        }
        hold(Key::E, 3);
        pressWait = 0.6f;
        if (++tries > 5) giveUp("it did not answer");
    }

    // ---- staying alive ----
    // A monster that has noticed the player (it sees him, its notice grows, or it chases):
    // the small creature is driven off with the flashlight; from the others he runs, to the
    // nearest wardrobe when it is nearer than they are, else away out of their sight until
    // they give up.
    struct Threat {
        game::EnemyCore* enemy = nullptr;
        float distance = 1e9f;
        bool small = false;
    };
    Threat threat(float dt) {
        Threat t;
        SceneObject* player = w.findWithTag("Player");
        if (!player) return t;
        const Vec3 pos = player->transform().position();
        for (auto* e : monsters()) {
            if (!e->enabled() || !e->object().activeInHierarchy()) continue;
            // In Ghost mode only the Watchmaker sees him.
            if (o.difficulty == 0 && !dynamic_cast<game::WMEnemyAI*>(e)) continue;
            const float d = flat(e->transform().position(), pos);
            // Seen this frame, or chased (the notice time of some kinds stays up after they
            // lose him, so it is not read).
            // One that only begins to notice him is hidden from (takeCover), not run from; the
            // small creature is met with the light at once.
            const bool small = dynamic_cast<game::EnemySmallHiha*>(e) != nullptr;
            const bool noticed = e->_Playeractiv || (e->ok && (small || o.difficulty == 0));
            // Near and coming: a monster that walks up to his steps sees him next.
            const bool near = d < 7 && e->_enemylisten;
            if ((noticed || near) && d < t.distance) t = {e, d, dynamic_cast<game::EnemySmallHiha*>(e) != nullptr};
        }
        // One whose walk comes right to him catches him unseeing: out of its way at once.
        if (!t.enemy)
            if (game::EnemyCore* e = sight.closeBy(pos, 1.5f))
                t = {e, flat(e->transform().position(), pos), dynamic_cast<game::EnemySmallHiha*>(e) != nullptr};
        // A monster that saw him a moment ago is still after him, seen or not this frame.
        if (t.enemy) {
            lastThreat = Ref<engine::Component>(t.enemy);
            threatMemory = 2.5f;
        } else if (threatMemory > 0) {
            threatMemory -= dt;
            if (auto* e = dynamic_cast<game::EnemyCore*>(lastThreat.get()))
                t = {e, flat(e->transform().position(), pos), dynamic_cast<game::EnemySmallHiha*>(e) != nullptr};
        }
        return t;
    }
    game::PlayerHide* hiding() {
        SceneObject* p = w.findWithTag("Player");
        return p ? p->getComponent<game::PlayerHide>() : nullptr;
    }
    // The wardrobe he gets into soonest before the monster: the margin is how many seconds
    // earlier he is there running than the monster, which runs slower but may stand nearer.
    SceneObject* bestWardrobe(const Vec3& monster, float& margin, const game::EnemyCore* chaser = nullptr) {
        SceneObject* best = nullptr;
        margin = -1e9f;
        std::vector<game::SkafHide*> hides;
        std::vector<Vec3> spots;
        for (auto* h : wardrobes())
            if (h->object().activeInHierarchy()) hides.push_back(h), spots.push_back(hideSpot(h->object()));
        // Not one behind a shut door.
        std::vector<bool> open(spots.size(), true);
        SceneObject* me = w.findWithTag("Player");
        if (engine::NavMesh* nav = engine::navMesh(w); nav && me && !closed().empty())
            open = nav->reachableFrom(me->transform().position(), closed(), spots, 0.6f);
        for (size_t i = 0; i < hides.size(); ++i) {
            game::SkafHide* h = hides[i];
            if (!open[i]) continue;
            const Vec3 spot = spots[i];
            // Not past another monster on the way.
            engine::NavPath way;
            SceneObject* player = w.findWithTag("Player");
            engine::NavMesh* nav = engine::navMesh(w);
            if (player && nav && nav->calculatePath(player->transform().position(), spot, way) &&
                sight.meets(way.corners, 7, chaser))
                continue;
            const float mine = walkLength(spot) / 7.0f;
            const float theirs = std::max(0.0f, walkBetween(monster, spot) - 2.0f) / 5.5f;
            if (theirs - mine > margin) margin = theirs - mine, best = &h->object();
        }
        return best;
    }
    // Where to stand to hide: inside the volume, on the mesh.
    Vec3 hideSpot(SceneObject& volume) {
        Vec3 c = volume.transform().position();
        engine::NavHit hit;
        if (engine::NavMesh* nav = engine::navMesh(w); nav && nav->samplePosition(c, 1.0f, hit)) c = hit.position;
        return c;
    }
    // A place to run to: on the mesh, some way off, the farthest from the monster, not the way
    // that was found blocked.
    Vec3 fleeSpot(const Vec3& from, const Vec3& monster, const game::EnemyCore* fleeing = nullptr) {
        engine::NavMesh* nav = engine::navMesh(w);
        const auto pits = deadly();
        Vec3 best = from;
        float bestScore = -1e9f;
        std::vector<std::pair<Vec3, float>> spots;  // where, and how far out it was sought
        for (int i = 0; i < 16; ++i) {
            const float a = float(i) * float(M_PI) / 8;
            const Vec3 dir(std::sin(a), 0, std::cos(a));
            if (blockedWay && dir.x * blockedDir.x + dir.z * blockedDir.z > 0.7f) continue;
            for (float r : {6.0f, 10.0f}) {
                engine::NavHit hit;
                if (!nav || !nav->samplePosition(from + dir * r, 1.0f, hit) || inside(pits, hit.position)) continue;
                bool throughPit = false;
                for (float k = 0.1f; k <= 1.0f && !throughPit; k += 0.1f) throughPit = inside(pits, from + (hit.position - from) * k);
                if (!throughPit) spots.emplace_back(hit.position, r);
            }
        }
        // Not beyond a shut door or gate, where the flight would end against it.
        std::vector<bool> open(spots.size(), true);
        if (nav && !closed().empty()) {
            std::vector<Vec3> points;
            for (const auto& s : spots) points.push_back(s.first);
            open = nav->reachableFrom(from, closed(), points, 0.5f);
        }
        for (size_t i = 0; i < spots.size(); ++i) {
            if (!open[i]) continue;
            {
                const auto [at, r] = spots[i];
                engine::NavHit hit;
                hit.position = at;
                const float len = walkLength(hit.position);
                if (len > r * 1.8f) continue;  // behind a wall: a long way round
                // Where he is there soonest before the monster: no corner it cuts him off in.
                float score = walkBetween(monster, hit.position) / 5.5f - len / 7.0f;
                // Not into another one's view.
                if (sight.sees(hit.position, len / 7.0f, false)) score -= 3;
                if (sight.closeBy(hit.position, len / 7.0f + 1)) score -= 10;
                if (sight.meets({from, hit.position}, 7, fleeing)) score -= 10;
                if (score > bestScore) bestScore = score, best = hit.position;
            }
        }
        return best;
    }
    Ref<SceneObject> wardrobeRef;  // the wardrobe the flight goes for, and how much sooner he is there
    Ref<engine::Component> wardrobeFrom;
    float wardrobeMargin = 0;
    double wardrobeAt = -1;
    bool wardrobeHad = false;
    bool lit() {
        SceneObject* p = w.findWithTag("Player");
        auto* light = p ? p->getComponentInChildren<game::Fonarik>() : nullptr;
        return light && light->_fonarik_light;
    }

    // True when staying alive takes this frame.
    bool survive(float dt) {
        SceneObject* player = w.findWithTag("Player");
        game::PlayerHide* hide = hiding();
        if (!player) return false;
        const Vec3 pos = player->transform().position();
        if (hidden < 0) {
            hidden += dt;  // the press is being answered
            stopMoving();
            return true;
        }
        if (hide && hide->_hide) {
            // Hidden: out again once no monster chases and none stands near.
            stopMoving();
            hidden += dt;
            doing = waitingFor ? "waiting in a wardrobe for the way to clear" : "hidden in a wardrobe";
            // Out once none chases and none is near or looking this way from close by.
            bool clear = true;
            for (auto* e : monsters()) {
                if (o.difficulty == 0 && !dynamic_cast<game::WMEnemyAI*>(e)) continue;
                const float d = flat(e->transform().position(), pos);
                const Vec3 f = e->transform().forward();
                const bool facing = (f.x * (pos.x - e->transform().position().x) + f.z * (pos.z - e->transform().position().z)) > 0;
                if (e->_Playeractiv || e->_enemylisten || d < 9 || (facing && d < 16)) clear = false;
            }
            // Waiting for a place to clear: out as soon as no monster watches it, and then on
            // to it without waiting again.
            // Out only where no monster will see him step out, nor stands beside the door.
            bool outSafe = true;
            for (auto* e : monsters())
                if (o.difficulty > 0 || dynamic_cast<game::WMEnemyAI*>(e)) outSafe = outSafe && flat(e->transform().position(), pos) > 6;
            if (const game::EnemyCore* by = sight.sees(pos, 1, false)) outSafe = outSafe && flat(by->transform().position(), pos) > 9;
            if (debug && std::fmod(hidden, 2.0f) < dt) {
                const game::EnemyCore* by = sight.sees(pos, 0, false);
                const game::EnemyCore* by2 = sight.sees(pos, 2, false);
                out << "  hidden " << hidden << " outSafe " << outSafe << " clear " << clear << " seen by " << (by ? by->object().name() : "-") << "/"
                    << (by2 ? by2->object().name() : "-") << " target danger " << (waitingFor ? danger(*waitingFor) : -1) << "\n";
                for (auto* e : monsters()) {
                    const Vec3 q = e->transform().position();
                    out << "    monster " << e->object().name() << " at (" << q.x << ", " << q.z << ") range " << e->Raydistans << " chase "
                        << e->_Playeractiv << " listen " << e->_enemylisten << " wp " << e->wayPointIndex << "\n";
                }
            }
            bool leave = (hidden > 45 && outSafe) || hidden > 120 || (clear && hidden > 4 && !waitingFor);
            // A place watched this long is left for later, as a player turns to the rest of the
            // level; the receptacle cannot wait: he goes at it, ready to run.
            if (waitingFor && hidden > 30 && outSafe) {
                leave = true;
                if (SceneObject* g = goal.target.get(); g && goal.act != Act::Deliver) {
                    given.push_back({Ref<SceneObject>(g), w.time().time + 60});
                    event("leaves " + pathOf(*g) + " for later: too well watched");
                    goal = {};
                } else {
                    committedUntil = w.time().time + 10;
                }
            }
            if (waitingFor && hidden > 1.5f && outSafe && danger(*waitingFor) < 40) {
                bool chased = false;
                for (auto* e : monsters()) chased = chased || e->_Playeractiv;
                if (!chased) leave = true, committedUntil = w.time().time + 10;
            }
            if (hidden > 0 && leave) {
                waitingFor.reset();
                tap(Key::H);
                hidden = 0;
                threatMemory = 0;  // he looked: none is after him
                event("leaves the wardrobe");
            }
            return true;
        }
        const Threat t = threat(dt);
        if (!t.enemy) {
            fleeing = 0;
            lightHold -= dt;
            if (lit() && lightHold <= 0) tap(Key::Mouse1);
            key(Key::LeftShift, false);
            return false;
        }
        const Vec3 m = t.enemy->transform().position();
        // Not with a scarecrow in the beam behind it: the light holds the scarecrow, turns it
        // to him and lengthens its sight.
        bool beamClear = true;
        {
            const Vec3 d = m - pos;
            const float n = std::max(0.1f, std::hypot(d.x, d.z));
            for (auto* e : monsters()) {
                if (e == t.enemy || dynamic_cast<game::EnemySmallHiha*>(e)) continue;
                const Vec3 q = e->transform().position() - pos;
                const float qn = std::hypot(q.x, q.z);
                if (qn < 20 && qn > 0.1f && (q.x * d.x + q.z * d.z) / (qn * n) > 0.85f) beamClear = false;
            }
        }
        if (t.small && beamClear && game::AllScore::Fanaric != 0 && t.distance < 14) {  // within the light's sweep
            // The small creature flees the light: face it with the flashlight on.
            lightHold = 3;
            doing = "lighting " + t.enemy->object().name();
            stopMoving();
            lookAt(m + Vec3(0, 0.4f, 0), true, 8);
            if (!lit()) tap(Key::Mouse1);
            return true;
        }
        if (fleeing <= 0) {
            event("runs from " + t.enemy->object().name());
            fleeFrom = pos;
            fleeCheck = 0;
            blockedWay = false;
        }
        fleeing += dt;
        doing = "getting away from " + t.enemy->object().name();
        // Run only from one that chases: running is heard far off and draws the others; out of
        // the way of one that has not seen him he steals away crouched, unheard.
        const bool chased = t.enemy->_Playeractiv;
        crouch(!chased);
        key(Key::LeftShift, chased);
        // Not getting away (a crate, a corner): another way, not that one.
        fleeCheck += dt;
        if (fleeCheck > 0.6f) {
            if (flat(pos, fleeFrom) < 1.2f) {
                blockedWay = true;
                blockedDir = fleeTarget - pos;
                const float n = std::max(0.01f, std::hypot(blockedDir.x, blockedDir.z));
                blockedDir = Vec3(blockedDir.x / n, 0, blockedDir.z / n);
                fleeAge = 0;
            }
            fleeCheck = 0;
            fleeFrom = pos;
        }
        if (debug) {
            debugT -= dt;
            if (debugT <= 0) {
                debugT = 0.25f;
                out << "  flee at (" << pos.x << ", " << pos.z << ") from " << t.enemy->object().name() << " at (" << m.x << ", " << m.z
                    << ") d " << t.distance << " chase " << t.enemy->_Playeractiv << " to (" << fleeTarget.x << ", " << fleeTarget.z << ")\n";
            }
        }
        float margin = 0;
        // The choice looked at again five times a second, not every frame.
        if (w.time().time - wardrobeAt > 0.2 || w.time().time < wardrobeAt || wardrobeFrom.get() != t.enemy ||
            (wardrobeRef.get() == nullptr && wardrobeHad)) {
            wardrobeAt = w.time().time;
            wardrobeFrom = Ref<engine::Component>(t.enemy);
            SceneObject* best = bestWardrobe(m, wardrobeMargin, t.enemy);
            wardrobeRef = Ref<SceneObject>(best);
            wardrobeHad = best != nullptr;
        }
        SceneObject* wardrobe = wardrobeRef.get();
        margin = wardrobeMargin;
        if (wardrobe && hide && hide->_shkhideCam.get() && margin > -1.0f) {
            // In the wardrobe's doorway: one still frame first (hidden while walking, he
            // would still be heard), then H.
            stopMoving();
            if (!hidePressed) {
                hidePressed = true;
                return true;
            }
            tap(Key::H);
            hidePressed = false;
            hidden = -0.5f;  // the press takes a frame: no second press meanwhile
            event("hides in " + (wardrobe->parent() ? wardrobe->parent()->name() : wardrobe->name()));
            return true;
        }
        // A wardrobe is worth it when the monster is close and he is there before it; from one
        // far off he runs out of its sight.
        if (wardrobe && margin > 0.5f) {
            doing = "running from " + t.enemy->object().name() + " to a wardrobe";
            walkTo(hideSpot(*wardrobe), dt, true);
            return true;
        }
        fleeAge -= dt;
        if (fleeAge <= 0 || flat(pos, fleeTarget) < 1.5f) {
            fleeAge = 0.5f;
            fleeTarget = fleeSpot(pos, m, t.enemy);
        }
        walkTo(fleeTarget, dt, true);
        return true;
    }

    // A monster begins to notice him: out of its sight before its notice is full (behind a
    // corner, a wall, a door), and there he waits until it has turned away.
    float coverLook = 0, clearFor = 0;
    bool takeCover(float dt) {
        SceneObject* player = w.findWithTag("Player");
        const Vec3 pos = player->transform().position();
        game::EnemyCore* e = sight.noticing(pos);
        // The small creature is not hidden from while he has the flashlight: it is let come
        // near enough to light, and it runs from the light.
        if (e && game::AllScore::Fanaric != 0 && dynamic_cast<game::EnemySmallHiha*>(e)) e = nullptr;
        if (!e) {
            if (!coverAt) return false;
            clearFor += dt;  // a moment more, then on
            if (clearFor > 0.8f) coverAt.reset();
            doing = "waiting in cover";
            stopMoving();
            return true;
        }
        clearFor = 0;
        coverLook -= dt;
        if (!coverAt || (coverLook <= 0 && sight.sees(*coverAt, 0, crouched()))) {
            coverLook = 0.5f;
            const bool first = !coverAt;
            coverAt = sight.cover(pos, 7, 2, 9, false);
            if (!coverAt) return false;  // nowhere near: the flight decides once it chases
            if (first) {
                covered = 0;
                event("steps out of the sight of " + e->object().name());
            }
        }
        covered += dt;
        doing = "stepping out of the sight of " + e->object().name();
        if (covered > 20) {
            coverAt.reset();
            return false;
        }
        if (flat(pos, *coverAt) > 0.4f) {
            crouch(false);
            walkTo(*coverAt, dt, true);
            return true;
        }
        stopMoving();
        key(Key::LeftShift, false);
        crouch(true);
        doing = "in cover from " + e->object().name();
        return true;
    }

    // Where to stand to use a door or a drawer (looked for again each second): of its sides the
    // one he can walk to now, the nearer when both.
    Ref<SceneObject> standFor;
    std::optional<Vec3> standAt;
    double standWhen = -1;
    std::optional<Vec3> standToUse(SceneObject& s) {
        if (standFor.get() == &s && w.time().time - standWhen < 1 && w.time().time >= standWhen) return standAt;
        standFor = Ref<SceneObject>(&s);
        standWhen = w.time().time;
        standAt.reset();
        const auto shut = shutDoors();
        float best = 1e9f;
        for (const bool side : {true, false})
            if (const auto c = interactions::useStand(w, s, side); c && reachable(*c, shut))
                if (const float len = walkLength(*c); len < best) best = len, standAt = c;
        return standAt;
    }

    void level(float dt) {
        SceneObject* player = w.findWithTag("Player");
        auto* ctl = player ? player->getComponent<game::FPSCharControlerPlayer>() : nullptr;
        if (!ctl) return;
        LevelResult& r = bot.results_.back();
        r.delivered = delivered();
        r.needed = needed();
        r.seconds = w.time().time - levelStart;
        if (delivered() != lastDelivered) {
            if (lastDelivered >= 0) event("delivered");
            lastDelivered = delivered();
        }
        if (needed() > 0 && delivered() >= needed()) {
            if (!levelDone) event("level complete");
            levelDone = true;
            r.finished = true;
            stopMoving();
            return;
        }
        if (game::FPSCharControlerPlayer::_playerdead) {
            if (!wasDead) {
                ++r.deaths;
                // Who killed him and how it came to it: for the log, and for a player's lesson.
                event(witness.death(monsters(), player->transform().position(), lastDoing + (goal.target.get() ? ", going for " + goal.why : "")));
            }
            wasDead = true;
            stopMoving();
            goal = {};
            return;
        }
        if (wasDead) {
            wasDead = false;
            event("revived");
        }
        witness.update(monsters(), player->transform().position(), dt);
        // Hidden in a wardrobe, the controller is off: he waits there, then leaves.
        if (game::PlayerHide* hide = hiding(); hide && hide->_hide) {
            survive(dt);
            return;
        }
        if (w.time().time - sightAt > 0.25 || w.time().time < sightAt) {
            sightAt = w.time().time;
            sight.update(monsters(), o.difficulty == 0);
            sight.setClosed(closed());
        }
        if (!ctl->enabled()) return;  // the level's start, a cut, a fade
        doing = "walking";
        // Driven off the goal, he comes at it afresh (from its side, the presses counted anew).
        if (survive(dt) || takeCover(dt)) {
            tries = 0;
            return;
        }
        key(Key::LeftShift, false);
        replan -= dt;
        // A goal is kept until it is reached, gone or given up: a player does not turn back
        // for every detail that becomes a little nearer.
        if (!goal.target.get() || replan <= 0) {
            Goal next = plan();
            // Another detail only when it is clearly the better way now (a monster came to
            // this one): no turning back and forth as the monsters move.
            if (goal.target.get() && next.target.get() && next.act == goal.act && next.act == Act::Take && next.target.get() != goal.target.get() &&
                !givenUp(*goal.target.get()) && goal.target->activeInHierarchy() && !isUnder(*goal.target.get(), *player)) {
                const Vec3 a = goal.target->transform().position(), b = next.target->transform().position();
                if (walkLength(b) + danger(b) > walkLength(a) + danger(a) - 15 || danger(a) < 30) next = goal;
            }
            if (next.target.get() != goal.target.get() || next.act != goal.act) {
                tries = 0;
                takeSide = 0;
                aimWait = 0;
                if (next.target.get()) event("goes for " + next.why + " (" + pathOf(*next.target.get()) + ")");
            }
            goal = next;
            replan = 1.0f;
        }
        SceneObject* s = goal.target.get();
        if (debug) {
            debugT -= dt;
            if (debugT <= 0) {
                debugT = 2;
                const Vec3 p = player->transform().position();
                out << "  at (" << p.x << ", " << p.y << ", " << p.z << ") goal " << (s ? pathOf(*s) : "-") << " act " << int(goal.act)
                    << " tries " << tries << " carried " << carried(false) << " doing " << doing << "\n";
                if (auto* dd = s ? s->getComponent<game::SkaffDoorOpen>() : nullptr)
                    out << "    door i " << dd->i << " open " << dd->_open << " now " << dd->_opennow << " active " << dd->doorActiv << " lock " << dd->ZamokIndex << "\n";
                out << "    way";
                for (const Vec3& c : path.corners) out << " (" << c.x << ", " << c.z << ")";
                out << "\n    shut";
                for (const Door& d : shutDoors()) out << " " << pathOf(*d.object);
                out << "\n";
                for (auto* e : monsters()) {
                    const Vec3 q = e->transform().position();
                    out << "    monster " << e->object().name() << " at (" << q.x << ", " << q.z << ") chase " << e->_Playeractiv << " ok " << e->ok
                        << " listen " << e->_enemylisten << " held " << e->_fonaricHelth << "\n";
                }
            }
        }
        if (!s) {
            stopMoving();
            idle += dt;
            // Nothing to do for a while, nothing in hand and the level not complete: what
            // blocks it is reported, and the level is not completable.
            // A goal given up on for a while comes back: wait for it first.
            bool later = false;
            for (const auto& g : given) later = later || (g.object.get() && w.time().time < g.until);
            if (idle > 5 && !later && carried(true) == 0 && delivered() < needed()) finish(false, "not completable: " + blockReport());
            return;
        }
        idle = 0;
        // Distances are to the thing's body (a door's panel, not its hinge).
        Vec3 at = goal.act == Act::Deliver ? s->transform().position() : aimPoint(*s);
        // A place a monster stands by or watches is gone to when it looks away, as a careful
        // player times a patrol: from the wardrobe nearest to it, or from where he stands.
        if (w.time().time > committedUntil && goal.act != Act::Drop &&
            flat(player->transform().position(), at) > 3 && danger(at) >= 40) {
            SceneObject* nearest = nullptr;
            float best = 10;
            for (auto* h : wardrobes())
                if (h->object().activeInHierarchy())
                    if (const float d = flat(h->object().transform().position(), at); d < best) best = d, nearest = &h->object();
            if (nearest && walkLength(hideSpot(*nearest)) < walkLength(at) + 6) {
                game::PlayerHide* hide = hiding();
                if (hide && hide->_shkhideCam.get()) {
                    stopMoving();
                    if (!hidePressed) {
                        hidePressed = true;
                        return;
                    }
                    tap(Key::H);
                    hidePressed = false;
                    hidden = -0.5f;
                    waitingFor = at;
                    event("waits in " + (nearest->parent() ? nearest->parent()->name() : nearest->name()) + " for the way to clear");
                    return;
                }
                doing = "going to wait in a wardrobe";
                return walkTo(hideSpot(*nearest), dt);
            }
            if (danger(player->transform().position()) < 20 && watched < 20) {
                watched += dt;
                doing = "waiting for the goal to clear";
                stopMoving();
                return;
            }
            // Waited long enough: he goes at it now, ready to run, and does not stop again
            // on the way.
            if (watched >= 20) committedUntil = w.time().time + 15;
        }
        watched = 0;
        // A door is used from a step away, out of its swing (a leaf that touches him stops).
        float reach = goal.act == Act::Drop ? 1e9f : s->getComponent<game::SkaffDoorOpen>() ? 1.5f : kReach;
        // A door that swings towards him is opened from beyond its swing.
        if (auto* d = s->getComponent<game::SkaffDoorOpen>(); d && d->_door && interactions::swingsTowards(*s, player->transform().position()))
            reach = 2.2f;
        if (goal.act == Act::Deliver) {
            // Stand beside the receptacle, on one of its four sides.
            static const Vec3 sides[4] = {{-1.15f, 0, 0}, {0, 0, -1.15f}, {1.15f, 0, 0}, {0, 0, 1.15f}};
            const Vec3 stand = at + sides[size_t(deliverSide % 4)];
            engine::NavHit hit;
            if (engine::navMesh(w) && engine::navMesh(w)->samplePosition(stand, 0.6f, hit)) {
                if (flat(player->transform().position(), stand) > 0.35f && tries == 0) return walkTo(stand, dt);
            } else if (tries == 0) {
                ++deliverSide;
                return;
            }
            reach = 1.6f;
        }
        if (goal.act == Act::Take && takeSide > 0) {
            const float a = float(takeSide) * float(M_PI) / 4;
            const Vec3 stand = at + Vec3(std::sin(a), 0, std::cos(a)) * 1.0f;
            if (!engine::navMesh(w)->isOnMesh(stand + Vec3(0, 0.3f, 0), 1.2f)) {
                if (++takeSide > 8) giveUp("it never came into sight");
                return;
            }
            if (flat(player->transform().position(), stand) > 0.3f) return walkTo(stand, dt);
            return interact(dt);
        }
        // A door is opened from square before its doorway, on the side he can walk to, and a
        // drawer from before its front.
        if (goal.act == Act::Use && s->getComponent<game::SkaffDoorOpen>() && flat(player->transform().position(), at) < 4)
            if (const auto stand = standToUse(*s)) {
                if (flat(player->transform().position(), *stand) > 0.45f) return walkTo(*stand, dt);
                return interact(dt);
            }
        if (flat(player->transform().position(), at) <= reach && std::abs(player->transform().position().y - at.y) < 2.6f)
            interact(dt);
        else
            walkTo(at, dt);
    }
};

Bot::Bot(engine::World& world, BotOptions options, std::ostream& out)
    : impl_(std::make_unique<Impl>(*this, world, options, out)) {}
Bot::~Bot() = default;

void Bot::timeUp() {
    if (done_) return;
    Impl& m = *impl_;
    std::string why = "out of time after " + std::to_string(int(m.o.gameSecondsLimit)) + " s";
    if (SceneObject* p = m.w.findWithTag("Player")) {
        const Vec3 at = p->transform().position();
        why += " standing at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
    }
    if (!reason_.empty()) why += "; " + reason_;
    if (m.goal.target.get()) why += "; going for " + m.goal.why;
    m.finish(false, why);
}

void Bot::act(float dt) {
    if (done_) return;
    Impl& m = *impl_;
    m.syncKeys();
    m.releaseTaps();
    engine::World& w = m.w;
    if (w.time().time > m.o.gameSecondsLimit) {
        timeUp();
        return;
    }
    const int active = w.activeScene();
    const bool isLevel = m.inLevel();
    if (active != m.scene && isLevel) {
        if (!m.o.wholeGame && m.scene >= 0 && m.levelDone) {
            m.finish(true, "level " + std::to_string(m.scene) + " complete, scene " + std::to_string(active) + " begins");
            return;
        }
        m.scene = active;
        m.levelStart = w.time().time;
        m.levelDone = false;
        m.goal = {};
        m.lastDelivered = -1;
        results_.push_back({active, 0, 0, 0, 0, false});
        m.event("entered");
    }
    if (m.levelDone && !m.o.wholeGame && (active != m.scene || !isLevel || m.canvasOn("All MENU/GAME_END"))) {
        m.finish(true, "level " + std::to_string(m.scene) + " complete, " +
                           (active != m.scene ? "scene " + std::to_string(active) + " begins" : std::string("the game end shows")));
        return;
    }
    // The game end: its canvas after the last level, or an ending scene.
    if (m.levelDone && m.o.wholeGame && (m.canvasOn("All MENU/GAME_END") || (!isLevel && active != 0))) {
        m.finish(true, "the game end");
        return;
    }
    // The game over: the level again, as a player presses "Restart".
    if (isLevel && m.canvasOn("All MENU/GAME_OVER")) {
        m.stopMoving();
        m.menuWait -= dt;
        if (m.menuWait <= 0 && m.press("All MENU/GAME_OVER/Restart")) {
            m.menuWait = 3;
            ++m.gameOvers;
            m.goal = {};
            m.event("game over: the level again");
        }
        return;
    }
    if (isLevel && active == m.scene) {
        m.doing.clear();
        m.level(dt);
        if (m.debug) m.timeDoing[m.doing] += dt;
        if (!m.doing.empty()) m.lastDoing = m.doing;
    }
    else if (active == 0) m.menu(dt);
}

bool Bot::difficultyChosen() const { return impl_->menuStep >= 1 && game::AllScore::DifficultLevel == impl_->o.difficulty; }
bool Bot::needsLevelEntered() const { return noLevelButton_ && difficultyChosen(); }

void Bot::printSummary(std::ostream& out) const {
    out << "autoplay summary\n  level  delivered  deaths  game time  finished\n";
    for (const auto& r : results_)
        out << "  " << std::setw(5) << r.scene << "  " << std::setw(4) << r.delivered << "/" << std::left << std::setw(4)
            << r.needed << std::right << "  " << std::setw(6) << r.deaths << "  " << std::setw(8) << std::fixed
            << std::setprecision(1) << r.seconds << "s  " << (r.finished ? "yes" : "no") << "\n";
    out << "  result: " << (succeeded_ ? "finished" : "not finished") << (reason_.empty() ? "" : " (" + reason_ + ")") << "\n";
}

}  // namespace autoplay
