/*
 * Places enemies, clock details, ghost crystals, keys and screamers on spawn points at random. A
 * spawner uses its listed points or collects them by tag below a named zone, then draws random
 * indexes into that list. Enemies and items of a zone are placed by routines spread over time;
 * keys, screamers and the enemy waves after a death are placed within one call. GetChildsWithTag
 * and drawDistinct are shared tools, and the random source is the world's own.
 */
#include "game/level/Spawners.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemWaypoint.h"
#include "game/interaction/Item.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"

namespace game {

namespace {

// A lost draw costs this time as well: 3 details with one repeated draw take 4 draws, so the last
// appears about 0.3 s after the first.
constexpr float kDetailPace = 0.1f;  // s between two draws of the detail spawners

// The starting object is not tested for being active, only its children are; callers that need an
// active zone ask activeZone. An inactive child cuts off its whole branch.
void gather(engine::SceneObject& o, const std::string& tag, PointList& out) {
    if (o.tag() == tag) out.emplace_back(&o);
    for (engine::SceneObject* c : o.transform().children())
        if (c->activeInHierarchy()) gather(*c, tag, out);
}

// The zone, only when an active object of that name exists.
engine::SceneObject* activeZone(engine::World& w, const std::string& name) {
    engine::SceneObject* z = name.empty() ? nullptr : w.find(name);
    return z && z->activeInHierarchy() ? z : nullptr;
}

engine::SceneObject* pointAt(const PointList& points, int i) { return points[size_t(i)].get(); }

// The Item may sit on the key itself or deeper in the template; the key's own one wins. A key
// without an Item is left unnumbered.
void setKeyNumber(engine::SceneObject* key, int number) {
    if (!key) return;
    if (Item* item = key->getComponent<Item>()) item->KeyIndex = number;
    else if (Item* inner = key->getComponentInChildren<Item>(true)) inner->KeyIndex = number;
}

// One key on a random point of `points`, as a child of that point.
engine::SceneObject* placeOne(engine::World& w, const engine::TemplateRef& t, const PointList& points, int keyIndex) {
    if (points.empty()) return nullptr;
    engine::SceneObject* p = pointAt(points, w.random().range(0, int(points.size())));
    if (!p) return nullptr;
    engine::SceneObject* key = w.instantiate(t, p->transform().position(), p->transform().rotation(), p);
    setKeyNumber(key, keyIndex);
    return key;
}

}  // namespace

PointList GetChildsWithTag(engine::SceneObject* parent, const std::string& tag) {
    PointList out;
    if (parent) gather(*parent, tag, out);
    return out;
}

// Draws until `wanted` different indexes are found and returns them in draw order. With 5 points,
// 3 wanted and the draws 2, 2, 4, 0 the result is 2, 4, 0 and *draws becomes 4. With nothing to
// draw it returns early and leaves *draws untouched.
std::vector<int> drawDistinct(engine::Random& random, int points, int wanted, int* draws) {
    std::vector<int> chosen;
    if (points <= 0 || wanted <= 0) return chosen;
    // Without this cap the loop could not end, as only `points` different values exist.
    if (wanted > points) wanted = points;
    std::vector<bool> used(size_t(points), false);
    int n = 0;
    while (int(chosen.size()) < wanted) {
        const int i = random.range(0, points);
        ++n;
        if (used[size_t(i)]) continue;  // a repeated draw is lost, not avoided
        used[size_t(i)] = true;
        chosen.push_back(i);
    }
    if (draws) *draws = n;
    return chosen;
}

// ---- enemies ----

void EnemySpoun::onStart() {
    if (_SpounPointEnemy.empty())
        if (engine::SceneObject* zone = world().find(_keyZonName)) _SpounPointEnemy = GetChildsWithTag(zone, _tag);
    SpounEnemy();
}

void EnemySpoun::SpounEnemy() {
    if (!activeZone(world(), _keyZonName) || _SpounPointEnemy.empty()) return;
    // The zone must be active to get here, even when the points were listed. The cap is written
    // back to _amtEnemy, so a later call starts from the lowered number.
    if (_amtEnemy > int(_SpounPointEnemy.size())) _amtEnemy = int(_SpounPointEnemy.size());
    startRoutine("SpounEnem", SpounEnem());
}

engine::Routine EnemySpoun::SpounEnem() {
    _sppointacup.assign(_SpounPointEnemy.size(), false);
    int placed = 0;
    for (;;) {
        // Tested before each draw, so an amount of zero or less places nothing and ends at once.
        if (placed >= _amtEnemy) {
            stopRoutines();
            co_return;
        }
        const int i = world().random().range(0, int(_SpounPointEnemy.size()));
        if (!_sppointacup[size_t(i)]) {
            if (engine::SceneObject* p = pointAt(_SpounPointEnemy, i)) {
                // The enemy becomes a sibling of the point, not its child, and its EnemWaypoint
                // receives the full list of points, not only its own.
                engine::SceneObject* e = world().instantiate(_EnemyPref, p->transform().position(), p->transform().rotation(),
                                                             p->transform().parent());
                if (e)
                    if (EnemWaypoint* w = e->getComponent<EnemWaypoint>()) w->_enemySpountPoint = _SpounPointEnemy;
            }
            // Also reached when the point's object is gone, so such a point counts as filled and
            // the loop can still end.
            _sppointacup[size_t(i)] = true;
            ++placed;
        }
        // Every draw, lost or not, costs a frame: the monsters appear one by one.
        co_await engine::nextFrame();
    }
}

// ---- details and ghost crystals ----

void ItemSpawner::onStart() {
    // Listed points go straight to placing, whatever the state of the zone; collected ones pass
    // through SpreadDetale, which asks for an active zone.
    if (!_detalSpounPoint.empty()) {
        startPlacing();
        return;
    }
    if (engine::SceneObject* zone = world().find(_keyZonName)) {
        _detalSpounPoint = GetChildsWithTag(zone, _tag);
        SpreadDetale();
    }
}

void ItemSpawner::SpreadDetale() {
    if (!activeZone(world(), _keyZonName) || _detalSpounPoint.empty()) return;
    startPlacing();
}

void ItemSpawner::startPlacing() {
    if (_amtDetale > int(_detalSpounPoint.size())) _amtDetale = int(_detalSpounPoint.size());
    startRoutine("Soundet", Soundet());
}

// Works like SpounEnem, but waits kDetailPace after each draw and makes the piece a child of its
// point.
engine::Routine ItemSpawner::Soundet() {
    _sppointacup.assign(_detalSpounPoint.size(), false);
    int placed = 0;
    for (;;) {
        if (placed >= _amtDetale) {
            stopRoutines();
            co_return;
        }
        const int i = world().random().range(0, int(_detalSpounPoint.size()));
        if (!_sppointacup[size_t(i)]) {
            if (engine::SceneObject* p = pointAt(_detalSpounPoint, i)) {
                engine::SceneObject* d = world().instantiate(_detalePref, p->transform().position(), p->transform().rotation(), p);
                // A kinematic body is not moved by gravity, so the detail stays where it was
                // placed.
                if (d)
                    if (auto* rb = d->getComponent<engine::Rigidbody>()) rb->isKinematic = true;
            }
            _sppointacup[size_t(i)] = true;
            ++placed;
        }
        co_await engine::seconds(kDetailPace);
    }
}

void GhostSpaun::onStart() {
    // Must come before the base onStart, which starts placing with this number. With 5 set and 2
    // in _ghostSpaunCritall, 3 are placed; a result of zero or less places none.
    _amtDetale -= AllScore::_ghostSpaunCritall;
    ItemSpawner::onStart();
}

// ---- keys ----

void LocalSpaunKeySerch::onStart() {
    if (_keySpounPoint.empty())
        if (engine::SceneObject* zone = world().find(_keyZonName)) _keySpounPoint = GetChildsWithTag(zone, _tag);
    SpounLocal();
}

void LocalSpaunKeySerch::SpounLocal() {
    // Without an active zone no key appears, even if the points were listed; LocalSpaunKEY has no
    // such condition.
    if (activeZone(world(), _keyZonName)) placeOne(world(), GoPrefab, _keySpounPoint, _keyIndex);
}

void LocalSpaunKEY::onStart() { placeOne(world(), GoPrefab, SpounPoint, _keyIndex); }

// ---- enemies again after every death ----

void LocalSpounEnemy::onStart() {
    // True means that a wave is still due. With fewer points than _enemColl it stays true after
    // the start, and onUpdate then has nothing to order.
    _spounready = true;
    if (int(_spEnemyPoint.size()) >= _enemColl) EnemySpounNight();
}

void LocalSpounEnemy::EnemySpounNight() {
    tm = 0;
    _spounready = false;
    if (_enemColl <= 0 || int(_spEnemyPoint.size()) < _enemColl) return;
    // The test above guarantees enough points, so exactly _enemColl different indexes come back.
    for (int i : drawDistinct(world().random(), int(_spEnemyPoint.size()), _enemColl)) {
        if (engine::SceneObject* p = pointAt(_spEnemyPoint, i)) world().instantiate(_prefEnemy, p->transform().position(), p->transform().rotation());
        ++tm;
    }
}

void LocalSpounEnemy::onUpdate() {
    if (FPSCharControlerPlayer::_playerdead && !_spounready) {
        // Set at once, so the frames during the 2 s wait do not order a second wave;
        // EnemySpounNight clears it when the wave comes.
        _spounready = true;
        if (int(_spEnemyPoint.size()) >= _enemColl) invoke("EnemySpounNight", 2);
    }
    _PPG = _spounready;
}

// ---- screamers ----

void ScrimerSpoun::onStart() {
    if (_SceemSpounPoint.empty()) {
        go = world().find(_ScemZonName);
        if (engine::SceneObject* zone = go.get()) _SceemSpounPoint = GetChildsWithTag(zone, _tag);
    }
    SpreadScrimer();
}

void ScrimerSpoun::SpreadScrimer() {
    if (!activeZone(world(), _ScemZonName) || _SceemSpounPoint.empty()) return;
    if (_amtScrim > int(_SceemSpounPoint.size())) _amtScrim = int(_SceemSpounPoint.size());
    // drawDistinct returns each index once, so no marks per point are kept here.
    for (int i : drawDistinct(world().random(), int(_SceemSpounPoint.size()), _amtScrim))
        if (engine::SceneObject* p = pointAt(_SceemSpounPoint, i))
            world().instantiate(_ScremPref, p->transform().position(), p->transform().rotation(), p);
}

// ---- registration ----

template <class T>
void describeItemSpawner(engine::TypeBuilder<T>& t) {
    using I = ItemSpawner;
    // The members belong to ItemSpawner, so one description serves DetalSpoun and GhostSpaun
    // alike.
    t.field("_keyZonName", &I::_keyZonName)
        .field("_tag", &I::_tag)
        .field("_detalePref", &I::_detalePref)
        .field("_amtDetale", &I::_amtDetale)
        .field("_remark", &I::_remark)
        .field("_detalSpounPoint", &I::_detalSpounPoint)
        .field("_spounOk", &I::_spounOk)
        .op("SpreadDetale", &I::SpreadDetale);
}

void describeSpawners(engine::Registry& r) {
    r.type<EnemySpoun>("EnemySpoun", [](engine::TypeBuilder<EnemySpoun>& t) {
        t.field("_keyZonName", &EnemySpoun::_keyZonName)
            .field("_tag", &EnemySpoun::_tag)
            .field("_EnemyPref", &EnemySpoun::_EnemyPref)
            .field("_amtEnemy", &EnemySpoun::_amtEnemy)
            .field("_remark", &EnemySpoun::_remark)
            .field("_SpounPointEnemy", &EnemySpoun::_SpounPointEnemy)
            .field("_HendPoint", &EnemySpoun::_HendPoint)
            .op("SpounEnemy", &EnemySpoun::SpounEnemy);
    });
    r.type<DetalSpoun>("DetalSpoun", [](engine::TypeBuilder<DetalSpoun>& t) { describeItemSpawner(t); });
    r.type<GhostSpaun>("GhostSpaun", [](engine::TypeBuilder<GhostSpaun>& t) { describeItemSpawner(t); });
    r.type<LocalSpaunKeySerch>("LocalSpaunKeySerch", [](engine::TypeBuilder<LocalSpaunKeySerch>& t) {
        t.field("_keyZonName", &LocalSpaunKeySerch::_keyZonName)
            .field("_tag", &LocalSpaunKeySerch::_tag)
            .field("GoPrefab", &LocalSpaunKeySerch::GoPrefab)
            .field("_keyIndex", &LocalSpaunKeySerch::_keyIndex)
            .field("_remark", &LocalSpaunKeySerch::_remark)
            .field("_keySpounPoint", &LocalSpaunKeySerch::_keySpounPoint)
            .op("SpounLocal", &LocalSpaunKeySerch::SpounLocal);
    });
    r.type<LocalSpaunKEY>("LocalSpaunKEY", [](engine::TypeBuilder<LocalSpaunKEY>& t) {
        t.field("GoPrefab", &LocalSpaunKEY::GoPrefab).field("_keyIndex", &LocalSpaunKEY::_keyIndex).field("SpounPoint", &LocalSpaunKEY::SpounPoint);
    });
    r.type<LocalSpounEnemy>("LocalSpounEnemy", [](engine::TypeBuilder<LocalSpounEnemy>& t) {
        t.field("_enemColl", &LocalSpounEnemy::_enemColl)
            .field("_prefEnemy", &LocalSpounEnemy::_prefEnemy)
            .field("_spEnemyPoint", &LocalSpounEnemy::_spEnemyPoint)
            .field("tm", &LocalSpounEnemy::tm)
            .field("_PPG", &LocalSpounEnemy::_PPG)
            .op("EnemySpounNight", &LocalSpounEnemy::EnemySpounNight);
    });
    r.type<ScrimerSpoun>("ScrimerSpoun", [](engine::TypeBuilder<ScrimerSpoun>& t) {
        t.field("_ScemZonName", &ScrimerSpoun::_ScemZonName)
            .field("_tag", &ScrimerSpoun::_tag)
            .field("_ScremPref", &ScrimerSpoun::_ScremPref)
            .field("_amtScrim", &ScrimerSpoun::_amtScrim)
            .field("_remark", &ScrimerSpoun::_remark)
            .field("_SceemSpounPoint", &ScrimerSpoun::_SceemSpounPoint)
            .op("SpreadScrimer", &ScrimerSpoun::SpreadScrimer);
    });
}

}  // namespace game
