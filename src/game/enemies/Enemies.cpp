/*
 * Describes the monster types to the engine's registry, so their fields and operations can be
 * reached by name. Most state lives in the shared EnemyCore, and the templates here register
 * groups of its members on the builder of a concrete monster. registerEnemies combines those
 * groups per type, adding what a type has of its own, and finishes with the smaller components of
 * the monsters' world. The groups are cut where types differ in which members they expose or under
 * what name.
 */
#include "game/enemies/Enemies.h"

#include "engine/core/Registry.h"
#include "game/enemies/EnemWaypoint.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemySmallHiha.h"
#include "game/enemies/WMEnemyAI.h"
#include "game/interaction/ListenSaund.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace game {

namespace {

using C = EnemyCore;

// Turns a ray hit into readable text; a hit that refers to no object gives an empty string.
std::string hitName(const engine::RaycastHit& h) {
    const engine::SceneObject* o = h.object.get();
    return o ? o->name() : std::string();
}

// The basic monster's fields from the agent to the eye point (the Watchmaker shares them).
template <class T>
void fieldsToEyes(engine::TypeBuilder<T>& t) {
    // The member pointers belong to EnemyCore while the builder is for T, so T has to derive from
    // it. The group stops at the eye point because the camera that follows is registered under
    // different names: "_enemyCam" for the basic monsters, "_enemCamera" for the Watchmaker.
    t.field("navagent", &C::navagent)
        .field("_mask", &C::_mask)
        .field("_aSourse", &C::_aSourse)
        .field("_aClips", &C::_aClips)
        .field("_WayPoint", &C::_WayPoint)
        .field("anim", &C::anim)
        .field("animplayer", &C::animplayer)
        .field("_player", &C::_player)
        .field("Raydistans", &C::Raydistans)
        .field("_timerD", &C::_timerD)
        .field("_tReap", &C::_tReap)
        .field("wayPointIndex", &C::wayPointIndex)
        .field("PlayerDistans", &C::PlayerDistans)
        .field("_fitedistans", &C::_fitedistans)
        .field("t", &C::t)
        .field("AnglV", &C::AnglV)
        .field("_wateAgr", &C::_wateAgr)
        .field("_tagr", &C::_tagr)
        .field("_Playeractiv", &C::_Playeractiv)
        .field("_waypointActive", &C::_waypointActive)
        .field("timelost", &C::timelost)
        .field("ok", &C::ok)
        .field("_timerlost", &C::_timerlost)
        .field("TLtime", &C::TLtime)
        .field("_navspeed", &C::_navspeed)
        .field("navRunspeed", &C::navRunspeed)
        .field("_waitToPoint", &C::_waitToPoint)
        .field("_headpoint", &C::_headpoint);
}

template <class T>
void sightAndBody(engine::TypeBuilder<T>& t) {
    // The two ray hits are exposed as the name of the object hit, computed on each read. They are
    // read-only because a name cannot be turned back into a hit.
    t.field("_fonaricHelth", &C::_fonaricHelth)
        .field("vectUp", &C::vectUp)
        .field("vectDown", &C::vectDown)
        .field("_fildOfview", &C::_fildOfview)
        .field("fildtime", &C::fildtime)
        .readOnly("hitgolova", "string", [](const T& e) { return hitName(e.hitgolova); })
        .readOnly("hitsNogi", "string", [](const T& e) { return hitName(e.hitsNogi); })
        .field("_fpschar", &C::_fpschar)
        .field("_ptm", &C::_ptm)
        .field("_infoplayerDead", &C::_infoplayerDead);
}

template <class T>
void hearing(engine::TypeBuilder<T>& t) {
    // Kept apart from the sight group because the Watchmaker registers no hearing fields, while
    // the basic monsters and EnemySmallHiha do.
    t.field("_lsaund", &C::_lsaund)
        .field("_saundpoint", &C::_saundpoint)
        .field("_playerRunSaund", &C::_playerRunSaund)
        .field("_playerWalkSaund", &C::_playerWalkSaund)
        .field("_listenGameObj", &C::_listenGameObj)
        .field("_target", &C::_target)
        .field("_enemylisten", &C::_enemylisten);
}

template <class T>
void looks(engine::TypeBuilder<T>& t) {
    // TakeDamage is named through T, so a monster that declares its own version registers that
    // one, and one that does not gets the inherited version. The other operations are taken from
    // EnemyCore for all the monsters. These names are what links::callOp can look up on a monster.
    t.field("_stepClips", &C::_stepClips)
        .field("_stepLength", &C::_stepLength)
        .field("_killClip", &C::_killClip)
        .field("_head", &C::_head)
        .op("TakeDamage", &T::TakeDamage)
        .op("FlFonar", &C::FlFonar)
        .op("Distfalse", &C::Distfalse)
        .op("GameOver", &C::GameOver)
        .op("Appear", &C::Appear);
}

// EnemyAI and the two scarecrows.
template <class T>
void basicMonster(engine::TypeBuilder<T>& t) {
    // Declaring the base lets a search for "enemHealth" match the concrete monster, so code that
    // deals damage need not know which kind it hit. The template keyword is required because the
    // builder's type depends on T.
    t.template base<enemHealth>();
    fieldsToEyes(t);
    t.field("_enemyCam", &C::_enemyCam);
    sightAndBody(t);
    t.field("_rigbody", &C::_rigbody);
    hearing(t);
    t.field("_levdifficul", &C::_levdifficul).field("_galvnemu", &C::_galvnemu).field("_deficalGhost", &C::_deficalGhost);
    // Registered here and not inside looks, because EnemySmallHiha and the Watchmaker expose the
    // same member as "_lightHih" and "_lightFase".
    t.field("_faceLight", &C::_faceLight);
    looks(t);
}

}  // namespace

void registerEnemies(engine::Registry& r) {
    // The common base comes first, ahead of the monsters that name it as theirs; its one operation
    // is TakeDamage.
    r.type<enemHealth>("enemHealth", [](engine::TypeBuilder<enemHealth>& t) { t.op("TakeDamage", &enemHealth::TakeDamage); });
    r.type<EnemyAI>("EnemyAI", [](engine::TypeBuilder<EnemyAI>& t) { basicMonster(t); });
    r.type<EnemyAIPugalo>("EnemyAIPugalo", [](engine::TypeBuilder<EnemyAIPugalo>& t) {
        basicMonster(t);
        // Only what this scarecrow adds to the basic set; the members shared with EnemyAI are
        // already in place from basicMonster.
        t.field("_distanPlusCaratune", &EnemyAIPugalo::_distanPlusCaratune);
    });
    r.type<EnemyAIpugaloWight>("EnemyAIpugaloWight", [](engine::TypeBuilder<EnemyAIpugaloWight>& t) {
        basicMonster(t);
        // The flag and the operation belong to this class alone, so they are registered after the
        // shared set and not in a group.
        t.field("takeplayer", &EnemyAIpugaloWight::takeplayer).op("OtklTakePL", &EnemyAIpugaloWight::OtklTakePL);
    });
    r.type<EnemySmallHiha>("EnemySmallHiha", [](engine::TypeBuilder<EnemySmallHiha>& t) {
        using S = EnemySmallHiha;
        // Written out instead of using fieldsToEyes and sightAndBody, because the set differs:
        // "animplayer" is absent, its own members are mixed in, and some shared members have other
        // names. For example "_rbody" is EnemyCore's _rigbody, "_navRunspeed" is navRunspeed and
        // "_cameraHiha" is _enemyCam. Adding a field to those two groups therefore does not add it
        // here.
        t.base<enemHealth>();
        t.field("navagent", &C::navagent)
            .field("_rbody", &C::_rigbody)
            .field("timeHide", &S::timeHide)
            .field("TM", &S::TM)
            .field("_mask", &C::_mask)
            .field("_aSourse", &C::_aSourse)
            .field("_aClips", &C::_aClips)
            .field("_WayPoint", &C::_WayPoint)
            .field("anim", &C::anim)
            .field("_player", &C::_player)
            .field("Raydistans", &C::Raydistans)
            .field("_timerD", &C::_timerD)
            .field("wayPointIndex", &C::wayPointIndex)
            .field("_waitToPoint", &C::_waitToPoint)
            .field("_tReap", &C::_tReap)
            .field("Pointdistnce", &S::Pointdistnce)
            .field("PlayerDistans", &C::PlayerDistans)
            .field("_fitedistans", &C::_fitedistans)
            .field("t", &C::t)
            .field("AnglV", &C::AnglV)
            .field("_Playeractiv", &C::_Playeractiv)
            .field("_waypointActive", &C::_waypointActive)
            .field("timelost", &C::timelost)
            .field("ok", &C::ok)
            .field("_fonaricHelth", &C::_fonaricHelth)
            .field("_distansCheng", &S::_distansCheng)
            .field("_timerlost", &C::_timerlost)
            .field("TLtime", &C::TLtime)
            .field("_navspeed", &C::_navspeed)
            .field("_navRunspeed", &C::navRunspeed)
            .field("_hideSpeed", &S::_hideSpeed)
            .field("_camPlayer", &S::_camPlayer)
            .field("_headpoint", &C::_headpoint)
            .field("_cameraHiha", &C::_enemyCam)
            .field("vectUp", &C::vectUp)
            .field("vectDown", &C::vectDown)
            .field("_fildOfview", &C::_fildOfview)
            .field("fildtime", &C::fildtime)
            .field("_lightHih", &C::_faceLight)
            .field("_tagr", &C::_tagr)
            .field("_wateAgr", &C::_wateAgr)
            .readOnly("hitgolova", "string", [](const S& e) { return hitName(e.hitgolova); })
            .readOnly("hitsNogi", "string", [](const S& e) { return hitName(e.hitsNogi); })
            .field("_fpschar", &C::_fpschar)
            .field("_deadanimFin", &S::_deadanimFin)
            .field("_ptm", &C::_ptm)
            .field("_infoplayerDead", &C::_infoplayerDead)
            .field("_interval", &C::_interval)
            .field("_timerRaycast", &C::_timerRaycast);
        // From here the shared groups fit again, so a change to hearing or looks reaches this
        // monster as well.
        hearing(t);
        // Of the three members basicMonster registers together, just _galvnemu is exposed here;
        // _levdifficul and _deficalGhost are not. The two operations are this class's own.
        t.field("_galvnemu", &C::_galvnemu).op("EnemyHide", &S::EnemyHide).op("RessALL", &S::RessALL);
        looks(t);
    });
    r.type<WMEnemyAI>("WMEnemyAI", [](engine::TypeBuilder<WMEnemyAI>& t) {
        t.base<enemHealth>();
        // Takes the shared groups one by one instead of calling basicMonster, which would add the
        // hearing fields and register the camera and face light under the basic monsters' names.
        fieldsToEyes(t);
        t.field("_enemCamera", &C::_enemyCam).field("_lightFase", &C::_faceLight);
        sightAndBody(t);
        // The ray timing pair is exposed for this type and EnemySmallHiha; the basic monsters hold
        // the same EnemyCore members but do not register them.
        t.field("_rigbody", &C::_rigbody).field("_interval", &C::_interval).field("_timerRaycast", &C::_timerRaycast);
        looks(t);
    });
    // Adds the waypoint, doorway, hole and sound components, so registerTypes needs a single call
    // for the whole folder.
    describeEnemyWorld(r);
}

}  // namespace game
