// The bot's play. Every decision is made from what the world shows this frame; every action is
// input: keys held or tapped, mouse motion for the look, pointer presses on the menus.
#include "autoplay/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <ostream>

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
#include "game/player/Fonarik.h"
#include "game/state/AllScore.h"

namespace autoplay {

using engine::Key;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kReach = 1.5f;        // m: where it stops to take or use something
constexpr float kCornerDone = 0.35f;  // m: a path corner this close is passed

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
    float lightHold = 0;     // s the flashlight stays on after a chase
    std::vector<Key> tapped;  // keys pressed last frame, released now
    std::vector<std::pair<Key, int>> held;  // keys held down, frames left
    bool debug = std::getenv("MORVANETH_BOT_DEBUG") != nullptr;
    float debugT = 0;

    Impl(Bot& b, engine::World& world, BotOptions opt, std::ostream& os) : bot(b), w(world), o(opt), out(os) {}

    engine::Input& in() { return engine::input(w); }

    void tap(Key k) {
        in().setKey(k, true);
        tapped.push_back(k);
    }
    void releaseTaps() {
        for (Key k : tapped) in().setKey(k, false);
        tapped.clear();
        for (auto it = held.begin(); it != held.end();) {
            if (--it->second <= 0) {
                in().setKey(it->first, false);
                it = held.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Holds a key down for some frames, as a press that doors and switches take.
    void hold(Key k, int frames) {
        in().setKey(k, true);
        held.emplace_back(k, frames);
    }
    void stopMoving() {
        in().setKey(Key::W, false);
        in().setKey(Key::A, false);
        in().setKey(Key::D, false);
        in().setKey(Key::S, false);
        in().setKey(Key::Space, false);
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
        if (menuStep == 1 && canvasOn("All MENU/START_MENU")) {
            if (game::AllScore::DifficultLevel != o.difficulty) {
                menuStep = 0;  // the choice did not take: choose again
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
        return k <= 0 || (keys && k < int(keys->size()) && (*keys)[size_t(k)]);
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
        game::SkaffDoorOpen* door;
        std::vector<engine::NavMesh::Box> boxes;
    };
    std::vector<Door> shutDoors() {
        std::vector<Door> out;
        for (auto* d : w.findObjectsOfType<game::SkaffDoorOpen>()) {
            if (!d->_door || d->_open) continue;
            Door door{&d->object(), d, {}};
            for (auto* c : d->object().getComponentsInChildren<engine::Collider>()) {
                if (c->isTrigger || !c->inWorld()) continue;
                const engine::Bounds b = c->bounds();
                door.boxes.push_back({b.min, b.max});
            }
            if (!door.boxes.empty()) out.push_back(std::move(door));
        }
        return out;
    }

    bool reachable(const Vec3& at, const std::vector<Door>& shut, const Door* except = nullptr) {
        engine::NavMesh* nav = engine::navMesh(w);
        SceneObject* p = w.findWithTag("Player");
        if (!nav || !p || !nav->hasMesh()) return false;
        std::vector<engine::NavMesh::Box> closed;
        for (const Door& d : shut)
            if (&d != except) closed.insert(closed.end(), d.boxes.begin(), d.boxes.end());
        return nav->reachableFrom(p->transform().position(), closed, {at}, kReach)[0];
    }
    float walkLength(const Vec3& at) {
        engine::NavMesh* nav = engine::navMesh(w);
        SceneObject* p = w.findWithTag("Player");
        engine::NavPath path;
        if (!nav || !p || !nav->calculatePath(p->transform().position(), at, path) || path.corners.empty())
            return flat(p ? p->transform().position() : at, at) * 3;
        return path.length() + flat(path.corners.back(), at);
    }
    bool givenUp(const SceneObject& s) {
        for (const auto& g : given)
            if (g.object.get() == &s && w.time().time < g.until) return true;
        return false;
    }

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
                const float len = walkLength(s->transform().position());
                if (len < bestLen) bestLen = len, best = s;
            }
            return best;
        };
        // The flashlight first: the monsters are met with it.
        if (game::AllScore::Fanaric == 0)
            for (auto* it : w.findObjectsOfType<game::Item>())
                if (it->_choseMove == game::ChouseMove::_Fanarik && !givenUp(it->object()) &&
                    reachable(it->object().transform().position(), shut))
                    return {Ref<SceneObject>(&it->object()), Act::Use, "the flashlight"};

        // Loose clock details within reach of the walk.
        std::vector<SceneObject*> free, blocked;
        w.forEachObject([&](SceneObject& s) {
            if (!s.activeInHierarchy() || s.tag() != "KeyNight" || isUnder(s, *player)) return;
            if (s.parent() && s.parent()->tag() == "KeyNight") return;
            (reachable(s.transform().position(), shut) ? free : blocked).push_back(&s);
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
                    for (const Door& d : shut) wanted = wanted || (it && d.door->ZamokIndex == it->KeyIndex);
                    if (!wanted && (full || free.empty())) return {Ref<SceneObject>(so), Act::Drop, "a key no longer needed"};
                }
        if (receptacle && inHand > 0 && (inHand >= 3 || full || (free.empty() && blocked.empty()) ||
                                         (free.empty() && inHand + delivered() >= needed())))
            return {Ref<SceneObject>(receptacle), Act::Deliver, "deliver " + std::to_string(inHand)};
        if (!full)
            if (SceneObject* d = nearest(free)) return {Ref<SceneObject>(d), Act::Take, "a clock detail"};
        // Nothing within reach: a door in the way, and the key or switch it needs.
        for (SceneObject* target : blocked) {
            for (const Door& d : shut) {
                if (!reachable(target->transform().position(), shut, &d)) continue;
                const int k = d.door->ZamokIndex;
                if (keyHeld(k) || d.door->doorActiv) {
                    if (!givenUp(*d.object) && reachable(d.object->transform().position(), shut))
                        return {Ref<SceneObject>(d.object), Act::Use, "open " + d.object->name()};
                    continue;
                }
                for (auto* it : w.findObjectsOfType<game::Item>()) {
                    if (it->KeyIndex != k || isUnder(it->object(), *player) || givenUp(it->object())) continue;
                    if (!reachable(it->object().transform().position(), shut)) continue;
                    const bool carriedKey = it->_choseMove == game::ChouseMove::_dragDropKey;
                    if (carriedKey && full) continue;
                    return {Ref<SceneObject>(&it->object()), carriedKey ? Act::Take : Act::Use,
                            (carriedKey ? "the key for " : "the switch for ") + d.object->name()};
                }
            }
        }
        if (receptacle && inHand > 0) return {Ref<SceneObject>(receptacle), Act::Deliver, "deliver " + std::to_string(inHand)};
        return {};
    }

    // ---- walking ----
    void walkTo(const Vec3& at, float dt) {
        SceneObject* player = w.findWithTag("Player");
        engine::NavMesh* nav = engine::navMesh(w);
        if (!player) return;
        const Vec3 pos = player->transform().position();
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
                for (auto* d : w.findObjectsOfType<game::SkaffDoorOpen>()) {
                    if (!d->_open) continue;
                    for (auto* c : d->object().getComponentsInChildren<engine::Collider>())
                        if (!c->isTrigger && c->inWorld() && flat(c->bounds().center(), pos) < 6) {
                            const engine::Bounds b = c->bounds();
                            leaves.push_back({b.min - Vec3(0.2f, 0, 0.2f), b.max + Vec3(0.2f, 0, 0.2f)});
                        }
                }
                if (!leaves.empty()) found = nav->calculatePathAvoiding(pos, at, leaves, path);
                if (!found) found = nav->calculatePath(pos, at, path);
            }
            if (!found) path.corners.clear();
        }
        for (const Vec3& c : path.corners)
                if (flat(c, pos) > kCornerDone) {
                    next = c;
                    break;
                }
        const bool facing = lookAt(Vec3(next.x, eye().y, next.z), false, 30);
        in().setKey(Key::W, facing);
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
            in().setKey(Key::W, !back && facing);
            in().setKey(Key::S, back);
            in().setKey(unstickSide > 0 ? Key::D : Key::A, !back);
            in().setKey(unstickSide > 0 ? Key::A : Key::D, false);
            if (!back && unstick < 0.35f && unstick > 0.3f) tap(Key::Space);
        } else {
            in().setKey(Key::S, false);
            in().setKey(Key::A, false);
            in().setKey(Key::D, false);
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

    // Close to the goal: look at it and press what it needs.
    void interact(float dt) {
        SceneObject* s = goal.target.get();
        if (!s) return;
        stopMoving();
        if (pressWait > 0) {
            pressWait -= dt;
            return;
        }
        if (goal.act == Act::Drop) {
            // Select the key's slot, then drop it.
            if (auto* h = hands())
                for (size_t i = 0; i < h->_objInventar.size(); ++i)
                    if (h->_objInventar[i].get() == s) {
                        if (h->_activobjNamber != int(i)) tap(Key(int(Key::Alpha1) + int(i)));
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
            if (h->_activobjNamber != slot) {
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
            // shows that the thing is in sight (the take prompt).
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
        if (!aimed) return;
        // A locked door opens to the key in the hand: select the key's slot first.
        if (auto* d = s->getComponent<game::SkaffDoorOpen>(); d && d->ZamokIndex > 0)
            if (auto* h = hands())
                for (size_t i = 0; i < h->_objInventar.size(); ++i)
                    if (SceneObject* so = h->_objInventar[i].get())
                        if (auto* it = so->getComponent<game::Item>(); it && it->KeyIndex == d->ZamokIndex && h->_activobjNamber != int(i)) {
                            tap(Key(int(Key::Alpha1) + int(i)));
                            pressWait = 0.2f;
                            return;
                        }
        hold(Key::E, 3);
        pressWait = 0.6f;
        if (++tries > 5) giveUp("it did not answer");
    }

    // A monster that chases: face it with the flashlight on.
    bool defend(float dt) {
        if (o.difficulty == 0 || game::AllScore::Fanaric == 0) return false;
        SceneObject* player = w.findWithTag("Player");
        if (!player) return false;
        game::EnemyCore* threat = nullptr;
        float best = 1e9f;
        for (auto* e : w.findObjectsOfType<game::EnemyCore>()) {
            if (!e->_Playeractiv && e->_tagr <= 0) continue;
            const float d = flat(e->transform().position(), player->transform().position());
            if (d < best) best = d, threat = e;
        }
        auto* light = player->getComponentInChildren<game::Fonarik>();
        const bool lit = light && light->_fonarik_light;
        if (!threat) {
            lightHold -= dt;
            if (lit && lightHold <= 0) tap(Key::Mouse1);
            return false;
        }
        lightHold = 3;
        stopMoving();
        lookAt(threat->transform().position() + Vec3(0, 1.2f, 0), true, 8);
        if (!lit) tap(Key::Mouse1);
        return true;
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
                event("died");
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
        if (!ctl->enabled()) return;  // the level's start, a cut, a fade
        if (defend(dt)) return;
        replan -= dt;
        // A goal is kept until it is reached, gone or given up: a player does not turn back
        // for every detail that becomes a little nearer.
        if (!goal.target.get() || replan <= 0) {
            Goal next = plan();
            if (goal.target.get() && next.act == goal.act && next.act == Act::Take && next.target.get() != goal.target.get() &&
                !givenUp(*goal.target.get()) && goal.target->activeInHierarchy() && !isUnder(*goal.target.get(), *player))
                next = goal;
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
                    << " tries " << tries << " carried " << carried(false) << "\n";
            }
        }
        if (!s) {
            stopMoving();
            if (w.time().time - levelStart > 30 && carried(true) == 0)
                bot.reason_ = "nothing left to do: no detail it can reach";
            return;
        }
        // Distances are to the thing's body (a door's panel, not its hinge).
        Vec3 at = goal.act == Act::Deliver ? s->transform().position() : aimPoint(*s);
        float reach = goal.act == Act::Drop ? 1e9f : s->getComponent<game::SkaffDoorOpen>() ? 0.9f : kReach;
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
        if (flat(player->transform().position(), at) <= reach && std::abs(player->transform().position().y - at.y) < 2.6f)
            interact(dt);
        else
            walkTo(at, dt);
    }
};

Bot::Bot(engine::World& world, BotOptions options, std::ostream& out)
    : impl_(std::make_unique<Impl>(*this, world, options, out)) {}
Bot::~Bot() = default;

void Bot::act(float dt) {
    if (done_) return;
    Impl& m = *impl_;
    m.releaseTaps();
    engine::World& w = m.w;
    if (w.time().time > m.o.gameSecondsLimit) {
        std::string why = "out of time after " + std::to_string(int(m.o.gameSecondsLimit)) + " s";
        if (SceneObject* p = w.findWithTag("Player")) {
            const Vec3 at = p->transform().position();
            why += " standing at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
        }
        if (!reason_.empty()) why += "; " + reason_;
        if (m.goal.target.get()) why += "; going for " + m.goal.why;
        m.finish(false, why);
        return;
    }
    const int active = w.activeScene();
    const bool isLevel = w.findObjectOfType<game::ZadanieEchLevelNewVar>() != nullptr;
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
    if (m.levelDone && (active != m.scene || !isLevel) && !m.o.wholeGame) {
        m.finish(true, "level " + std::to_string(m.scene) + " complete, scene " + std::to_string(active) + " begins");
        return;
    }
    // The game end: its canvas after the last level, or an ending scene.
    if (m.levelDone && m.o.wholeGame && (m.canvasOn("All MENU/GAME_END") || (!isLevel && active != 0))) {
        m.finish(true, "the game end");
        return;
    }
    if (isLevel && active == m.scene) m.level(dt);
    else if (active == 0) m.menu(dt);
}

void Bot::printSummary(std::ostream& out) const {
    out << "autoplay summary\n  level  delivered  deaths  game time  finished\n";
    for (const auto& r : results_)
        out << "  " << std::setw(5) << r.scene << "  " << std::setw(4) << r.delivered << "/" << std::left << std::setw(4)
            << r.needed << std::right << "  " << std::setw(6) << r.deaths << "  " << std::setw(8) << std::fixed
            << std::setprecision(1) << r.seconds << "s  " << (r.finished ? "yes" : "no") << "\n";
    out << "  result: " << (succeeded_ ? "finished" : "not finished") << (reason_.empty() ? "" : " (" + reason_ + ")") << "\n";
}

}  // namespace autoplay
