/*
 * Trigger volumes and small helpers around the monsters. The volumes react to the tag of the
 * collider that enters or leaves: the doorway switches an effect, while the two holes turn
 * collision off and on between that collider and a chosen obstacle through the physics world. The
 * test listener instead polls a shared noise source each frame and steers its agent. The
 * registration at the end exposes their fields by name.
 */
#include "game/enemies/EnemWaypoint.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/interaction/ListenSaund.h"

namespace game {

namespace {

bool isPlayerOrEnemy(const engine::Collider& c) { return c.compareTag("Player") || c.compareTag("Enemy"); }

}  // namespace

// Runs before the triggers matter: it finds the audio source on the same object and hides the
// particles, so the doorway starts quiet whatever the scene had set.
void DoorProhod::onStart() {
    _asurs = getComponent<engine::AudioSource>();
    if (engine::SceneObject* p = _particle.get()) p->setActive(false);
}

void DoorProhod::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Enemy")) return;
    // Sound and particles are independent: a doorway with no source or no clip still shows its
    // particles.
    if (engine::AudioSource* s = _asurs.get(); s && _aclip) s->PlayOneShot(_aclip);
    if (engine::SceneObject* p = _particle.get()) p->setActive(true);
}

void DoorProhod::onTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Enemy")) return;
    if (engine::SceneObject* p = _particle.get()) p->setActive(false);
}

void ObjHole::onTriggerEnter(engine::Collider& other) {
    if (!isPlayerOrEnemy(other)) return;
    engine::SceneObject* o = _gobjCollider.get();
    engine::PhysicsWorld* p = engine::physics(world());
    if (!o || !p) return;
    // Collision is switched off per pair, so other bodies still hit the obstacle. An object may
    // carry several colliders, and one left out would still block the way.
    for (engine::Collider* c : o->getComponents<engine::Collider>()) p->ignoreCollision(other, *c, true);
}

void ObjHole::onTriggerExit(engine::Collider& other) {
    // A monster keeps passing through: only the player gets the collider back.
    if (!other.compareTag("Player")) return;
    engine::SceneObject* o = _gobjCollider.get();
    engine::PhysicsWorld* p = engine::physics(world());
    if (!o || !p) return;
    // Undoes the pairs set on entry, which is why it walks the same object's colliders.
    for (engine::Collider* c : o->getComponents<engine::Collider>()) p->ignoreCollision(other, *c, false);
}

void TerrainHole::onTriggerEnter(engine::Collider& other) {
    // Cleared and searched again at each entry, so a reference to ground from before is not
    // reused; without tagged ground it stays empty and both handlers do nothing more.
    tCollider = {};
    if (engine::SceneObject* ground = world().findWithTag("Terrain")) tCollider = ground->getComponent<engine::Collider>();
    engine::Collider* g = tCollider.get();
    if (!g || !isPlayerOrEnemy(other)) return;
    if (engine::PhysicsWorld* p = engine::physics(world())) p->ignoreCollision(other, *g, true);
}

void TerrainHole::onTriggerExit(engine::Collider& other) {
    // Uses the collider stored at entry instead of searching again, so the pair restored here is
    // the one that was switched off. Unlike ObjHole, monsters get their collision back too.
    engine::Collider* g = tCollider.get();
    if (!g || !isPlayerOrEnemy(other)) return;
    if (engine::PhysicsWorld* p = engine::physics(world())) p->ignoreCollision(other, *g, false);
}

// Both world searches happen once here; a listener source that is absent leaves its reference
// empty, which onUpdate treats as no noise.
void EnemSaundTest::onStart() {
    _aMixer = world().findObjectOfType<AudioManager>();
    navagent = getComponent<engine::NavMeshAgent>();
    _lsaund = world().findObjectOfType<ListenSaund>();
}

void EnemSaundTest::onUpdate() {
    const ListenSaund* l = _lsaund.get();
    _testbool = l && l->_oksaund;
    // The point is copied while the bulletin is live and kept afterwards, so the agent goes on
    // towards the last noise once the source falls silent.
    if (_testbool) _saundpoint = l->_positionSuain;
    _distans = glm::distance(transform().position(), _saundpoint);
    // The distance is measured anew each frame from the agent's current position: a noise 5 m away
    // sets the destination, one 9 m away leaves the agent's course as it was.
    if (_distans <= 7)
        if (engine::NavMeshAgent* n = navagent.get()) n->setDestination(_saundpoint);
}

// Called from registerEnemies. The strings are the names the registry knows these members by; they
// are separate from the C++ names, so renaming a member does not rename its entry.
void describeEnemyWorld(engine::Registry& r) {
    r.type<EnemWaypoint>("EnemWaypoint", [](engine::TypeBuilder<EnemWaypoint>& t) {
        t.field("_enemySpountPoint", &EnemWaypoint::_enemySpountPoint);
    });
    r.type<DoorProhod>("DoorProhod", [](engine::TypeBuilder<DoorProhod>& t) {
        t.field("_aclip", &DoorProhod::_aclip).field("_asurs", &DoorProhod::_asurs).field("_particle", &DoorProhod::_particle);
    });
    r.type<ObjHole>("ObjHole", [](engine::TypeBuilder<ObjHole>& t) { t.field("_gobjCollider", &ObjHole::_gobjCollider); });
    r.type<TerrainHole>("TerrainHole", [](engine::TypeBuilder<TerrainHole>& t) { t.field("tCollider", &TerrainHole::tCollider); });
    r.type<AudioManager>("AudioManager", [](engine::TypeBuilder<AudioManager>& t) { t.field("_audioMixer", &AudioManager::_audioMixer); });
    r.type<EnemSaundTest>("EnemSaundTest", [](engine::TypeBuilder<EnemSaundTest>& t) {
        t.field("navagent", &EnemSaundTest::navagent)
            .field("_point", &EnemSaundTest::_point)
            .field("_aMixer", &EnemSaundTest::_aMixer)
            .field("_lsaund", &EnemSaundTest::_lsaund)
            .field("_ssaundListen", &EnemSaundTest::_ssaundListen)
            .field("_saundpoint", &EnemSaundTest::_saundpoint)
            .field("_testbool", &EnemSaundTest::_testbool)
            .field("_distans", &EnemSaundTest::_distans);
    });
}

}  // namespace game
