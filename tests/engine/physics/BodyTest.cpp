// Rigid bodies (gravity, drag, forces, constraints, removal at run time), colliders leaving
// the world, static colliders following their objects, the layer matrix and scene data.
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Registry.h"
#include "engine/data/Content.h"

using namespace phystest;

namespace {

// Bodies and colliders are set up in a fresh PhysicsFixture, stepped a fixed number of times at
// 0.02 s, and then judged by their transforms, velocities or what a cast meets. Bounds come from
// the motion formulas, with room for the error of stepping. Changes to transforms, fields and
// lifetimes are mostly followed by a step before they are checked, since that is when bodies and
// static colliders take them up. The later tests turn to layer pairs from the project settings and
// to scene files, where the error texts matter as much as the result.
struct FallCase {
    const char* name;
    bool useGravity;
    float drag;
    bool kinematic;
    float minY, maxY;  // after 1 s from y = 10
};

class Falling : public ::testing::TestWithParam<FallCase> {};

TEST_P(Falling, UnderGravityAndDrag) {
    const FallCase& c = GetParam();
    PhysicsFixture f;
    SceneObject& ball = f.sphere("Ball", Vec3(0, 10, 0), 0.2f);
    auto& rb = ball.addComponent<Rigidbody>();
    rb.useGravity = c.useGravity;
    rb.drag = c.drag;
    rb.isKinematic = c.kinematic;
    // Fifty steps of 0.02 s make the one second that the bounds are meant for.
    f.steps(50);
    const float y = ball.transform().position().y;
    EXPECT_GE(y, c.minY);
    EXPECT_LE(y, c.maxY);
    // Only undamped free fall has a speed as simple as g times 1 s; the other rows are judged by
    // height alone.
    if (c.useGravity && !c.kinematic && c.drag == 0) {
        EXPECT_NEAR(rb.velocity.y, -9.81f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(physics, Falling,
                         ::testing::Values(FallCase{"FreeFall", true, 0, false, 4.9f, 5.1f},  // 10 - g/2
                                           FallCase{"NoGravity", false, 0, false, 10, 10},
                                           FallCase{"WithDrag", true, 2, false, 6.0f, 7.5f},
                                           FallCase{"Kinematic", true, 0, true, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one step, of 10 units along +x on a 2 kg body
};

class Forces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(Forces, ModesScaleByMassAndTime) {
    PhysicsFixture f;
    SceneObject& ball = f.sphere("Ball", Vec3(0, 0, 0), 0.2f);
    auto& rb = ball.addComponent<Rigidbody>();
    rb.mass = 2;
    rb.useGravity = false;
    rb.addForce(Vec3(10, 0, 0), GetParam().mode);
    f.steps(1);
    EXPECT_NEAR(rb.velocity.x, GetParam().expectedSpeed, 1e-3f);
    f.steps(1);  // a force acts for one step only
    EXPECT_NEAR(rb.velocity.x, GetParam().expectedSpeed, 1e-3f);
}

// With 10 units, 2 kg and a 0.02 s step: Force gives 10 / 2 * 0.02 = 0.1, Acceleration leaves out
// the mass for 0.2, Impulse leaves out the time for 5, and VelocityChange leaves out both for 10.
INSTANTIATE_TEST_SUITE_P(physics, Forces,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f}, ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5}, ForceCase{"VelocityChange", ForceMode::VelocityChange, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(physicsRigidbody, ConstraintsLockAxesAndFieldWritesTakeEffect) {
    PhysicsFixture f;
    SceneObject& a = f.box("Hover", Vec3(0, 5, 0), Vec3(1, 1, 1));
    auto& ra = a.addComponent<Rigidbody>();
    // Gravity stays on for this box, so only the lock can hold it at y = 5.
    ra.constraints.bits = RigidbodyConstraints::FreezePositionY;
    SceneObject& b = f.box("Spinner", Vec3(5, 5, 0), Vec3(1, 1, 1));
    auto& rb = b.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.freezeRotation = true;
    // The spin is set while rotation is frozen and must not turn the box during the first 25
    // steps.
    rb.angularVelocity = Vec3(0, 3, 0);
    f.steps(25);
    EXPECT_NEAR(a.transform().position().y, 5, 1e-4f);
    EXPECT_NEAR(glm::angle(b.transform().rotation()), 0, 1e-4f);
    // Lifting the locks at run time: the first falls, the second turns when spun.
    ra.constraints.bits = 0;
    rb.freezeRotation = false;
    // The spin is given afresh, so the decay checked below starts from exactly 3.
    rb.angularVelocity = Vec3(0, 3, 0);
    f.steps(25);
    // Half a second of free fall is about 1.2 m, which takes the box from 5 to below 4.
    EXPECT_LT(a.transform().position().y, 4);
    EXPECT_GT(glm::angle(b.transform().rotation()), 1);
    // Each step keeps 1 - 0.05 * 0.02 = 0.999 of the spin; after 25 steps that is 0.975, or about
    // 2.93 rad/s.
    EXPECT_NEAR(rb.angularVelocity.y, 3 * std::pow(1 - 0.05f * 0.02f, 25.0f), 0.01f);  // angular drag 0.05
}

TEST(physicsRigidbody, RemovedAtRunTimeLeavesAStaticColliderWhereItWas) {
    PhysicsFixture f;
    SceneObject& crate = f.box("Crate", Vec3(0, 10, 0), Vec3(1, 1, 1));
    auto& rb = crate.addComponent<Rigidbody>();
    f.steps(20);
    const float y = crate.transform().position().y;
    EXPECT_LT(y, 9.5f);
    f.world.destroy(rb);
    f.steps(1);  // removed at the end of this frame
    // Read after the step, because the body is still there during the frame in which it is
    // destroyed and may move once more.
    const float stopped = crate.transform().position().y;
    EXPECT_EQ(crate.getComponent<Rigidbody>(), nullptr);
    f.steps(20);
    // Equality is exact: a collider without a body must not drift at all.
    EXPECT_EQ(crate.transform().position().y, stopped);
    RaycastHit hit;
    ASSERT_TRUE(f.physics.raycast(Vec3(0, stopped + 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.object->name(), "Crate");
    // The box is 1 m tall, so its top is 0.5 above its centre. The hit shows that the collider
    // stayed, and at the place where the body stopped.
    EXPECT_NEAR(hit.point.y, stopped + 0.5f, 0.01f);
    // A new body makes it fall again.
    crate.addComponent<Rigidbody>();
    f.steps(10);
    // Ten steps are 0.2 s and a fall of about 0.2 m, twice what is asked for.
    EXPECT_LT(crate.transform().position().y, stopped - 0.1f);
}

TEST(physicsRigidbody, TeleportedBodyGoesOnFromWhereItWasPut) {
    PhysicsFixture f;
    f.floor();
    SceneObject& crate = f.box("Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    crate.addComponent<Rigidbody>();
    f.steps(5);
    // The transform is written from outside while a body drives it. The body must take over this
    // position instead of writing its old one back.
    crate.transform().setPosition(Vec3(10, 3, 0));
    f.steps(1);
    EXPECT_NEAR(crate.transform().position().x, 10, 1e-3f);
    EXPECT_LT(crate.transform().position().y, 3);
    // Falling 2.5 m takes about 0.7 s; the 2 s given here leave time to come to rest with the
    // centre half a box above the floor.
    f.steps(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST(physicsRigidbody, RestingBodySleepsAndWakesWhenPushed) {
    PhysicsFixture f;
    f.floor();
    SceneObject& crate = f.box("Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    auto& rb = crate.addComponent<Rigidbody>();
    f.steps(200);
    EXPECT_TRUE(rb.isSleeping());
    // Writing the field must be enough to wake the body; nothing else is called.
    rb.velocity = Vec3(2, 0, 0);
    f.steps(1);
    EXPECT_FALSE(rb.isSleeping());
    // At 2 m/s one step covers 0.04 m, so 0.01 leaves room for friction.
    EXPECT_GT(crate.transform().position().x, 0.01f);
}

TEST(physicsRigidbody, TheSameSceneStepsTheSameEveryTime) {
    // Each run builds its own world, so equal results mean that nothing depends on earlier runs or
    // on where objects lie in memory.
    auto run = [] {
        PhysicsFixture f;
        f.floor();
        std::vector<SceneObject*> crates;
        // Crates of 0.8 m start 1.1 m apart in height, with small shifts in x and z and masses
        // from 1 to 3. They land off centre on each other, so a change in the order of contacts
        // would soon show in the final poses.
        for (int i = 0; i < 12; ++i) {
            SceneObject& c = f.box("Crate" + std::to_string(i), Vec3(0.13f * float(i % 4), 0.6f + 1.1f * float(i), 0.07f * float(i % 3)),
                                   Vec3(0.8f, 0.8f, 0.8f));
            c.addComponent<Rigidbody>().mass = 1 + float(i % 3);
            crates.push_back(&c);
        }
        f.steps(150);
        std::vector<float> state;
        for (SceneObject* c : crates) {
            const Vec3 p = c->transform().position();
            const Quat q = c->transform().rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return state;
    };
    const auto first = run();
    // The poses are compared without a tolerance, since a small difference in a pile grows with
    // every further step.
    EXPECT_EQ(run(), first);
    EXPECT_EQ(run(), first);
}

// ---- colliders leave the world ----

struct LeaveCase {
    const char* name;
    // Receives the floor, and reaches its parent or its collider from there.
    std::function<void(SceneObject&)> leave;
    std::function<void(SceneObject&)> back;  // null: it is gone for good
};

class ColliderLeaves : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(ColliderLeaves, CastsAndBodiesPassWhereItWas) {
    const LeaveCase& c = GetParam();
    PhysicsFixture f;
    SceneObject& holder = f.object("Holder", Vec3(0, 0, 0));
    SceneObject& floor = f.box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    // The parent is there for the row that switches the parent off; the floor keeps its place
    // under it.
    floor.transform().setParent(&holder);
    SceneObject& crate = f.box("Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    crate.addComponent<Rigidbody>();
    f.steps(150);
    EXPECT_TRUE(crate.getComponent<Rigidbody>()->isSleeping());  // leaving must wake it
    RaycastHit hit;
    // At x = 3 the ray passes beside the crate, which covers x from -0.5 to 0.5, and can only meet
    // the floor.
    ASSERT_TRUE(f.physics.raycast(Vec3(3, 5, 0), Vec3(0, -1, 0), hit));
    c.leave(floor);
    // Destroyed objects go at the end of a frame, so the cast waits for steps to pass.
    f.steps(2);
    EXPECT_FALSE(f.physics.raycast(Vec3(3, 5, 0), Vec3(0, -1, 0), hit));
    f.steps(20);
    EXPECT_LT(crate.transform().position().y, 0);  // fell through
    if (!c.back) return;
    c.back(floor);
    // No step comes between: a collider that is switched on again must be seen by casts at once.
    EXPECT_TRUE(f.physics.raycast(Vec3(3, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.object->name(), "Floor");
}

INSTANTIATE_TEST_SUITE_P(
    physics, ColliderLeaves,
    ::testing::Values(
        LeaveCase{"Disabled", [](SceneObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); },
                  [](SceneObject& o) { o.getComponent<BoxCollider>()->setEnabled(true); }},
        LeaveCase{"ObjectDeactivated", [](SceneObject& o) { o.setActive(false); }, [](SceneObject& o) { o.setActive(true); }},
        LeaveCase{"ParentDeactivated", [](SceneObject& o) { o.parent()->setActive(false); },
                  [](SceneObject& o) { o.parent()->setActive(true); }},
        LeaveCase{"ObjectDestroyed", [](SceneObject& o) { o.world().destroy(o); }, nullptr},
        LeaveCase{"ColliderDestroyed", [](SceneObject& o) { o.world().destroy(*o.getComponent<BoxCollider>()); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(physicsStaticColliders, FollowTheirObjectAndParent) {
    PhysicsFixture f;
    SceneObject& door = f.object("Door", Vec3(0, 0, 5));
    SceneObject& leaf = f.box("Leaf", Vec3(0.5f, 1, 5), Vec3(1, 2, 0.1f));
    leaf.transform().setParent(&door);
    f.steps(1);
    RaycastHit hit;
    ASSERT_TRUE(f.physics.raycast(Vec3(0.5f, 1, 0), Vec3(0, 0, 1), hit));
    // The leaf is 0.1 thick around z = 5, so its face is at 4.95.
    EXPECT_NEAR(hit.distance, 4.95f, 0.01f);
    // The hinge turns 90 degrees: the leaf now points along z, out of the ray's way.
    door.transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    f.steps(1);
    // A turn of +90 degrees about y takes +x to -z. The leaf's centre goes from (0.5, 1, 5) to (0,
    // 1, 4.5), so it covers z from 4 to 5 at x = 0 and nothing at x = 0.5.
    EXPECT_FALSE(f.physics.raycast(Vec3(0.5f, 1, 0), Vec3(0, 0, 1), hit, 10));
    ASSERT_TRUE(f.physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 10));
    EXPECT_NEAR(hit.point.z, 4.0f, 0.01f);  // the leaf's end, now facing the ray
}

// ---- layers ----

TEST(physicsLayers, ProjectSettingsSayWhichLayersPassThroughEachOther) {
    Project p = testProject();
    // Each entry is a pair of layer names. This one joins layers 8 and 9, the numbers used for the
    // boxes below.
    p.settings = Value::Map{{"physics", Value::Map{{"ignoreLayerCollisions", Value::Array{Value::Array{"Player", "Enemy"}}}}}};
    PhysicsFixture f(p);
    EXPECT_FALSE(f.physics.layersCollide(8, 9));
    // Ignoring the pair must not touch collisions within one of its layers.
    EXPECT_TRUE(f.physics.layersCollide(8, 8));
    f.box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), 9);
    SceneObject& ghost = f.box("Ghost", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 8);
    ghost.addComponent<Rigidbody>();
    // The control: on layer 0 it rests on the same floor that the ghost falls through.
    SceneObject& crate = f.box("Crate", Vec3(3, 0.5f, 0), Vec3(1, 1, 1), 0);
    crate.addComponent<Rigidbody>();
    f.steps(30);
    EXPECT_LT(ghost.transform().position().y, -0.5f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    RaycastHit hit;  // casts still see both layers
    ASSERT_TRUE(f.physics.raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 20, f.physics.mask({"Enemy"})));
    EXPECT_EQ(hit.object->name(), "Floor");
}

struct BadSetting {
    const char* name;
    Value physics;
    const char* message;
};

class BadPhysicsSettings : public ::testing::TestWithParam<BadSetting> {};

TEST_P(BadPhysicsSettings, AreReportedWithFileAndPlace) {
    Project p = testProject();
    p.contentDir = "/game/content";
    p.settings = Value::Map{{"physics", GetParam().physics}};
    // Must stand before the fixture, whose construction reads the settings and logs what is wrong
    // with them.
    LogCapture logs;
    PhysicsFixture f(p);
    EXPECT_TRUE(logs.contains("/game/content/project.json: /settings/physics")) << logs.text();
    EXPECT_TRUE(logs.contains(GetParam().message)) << logs.text();
    // A refused setting changes nothing: Player and Enemy still collide, as they do without
    // settings.
    EXPECT_TRUE(f.physics.layersCollide(8, 9));
}

// The path in a message leads to the exact value: /0/1 is the second name of the first pair, where
// "Enemyy" stands.
INSTANTIATE_TEST_SUITE_P(
    physics, BadPhysicsSettings,
    ::testing::Values(
        BadSetting{"NotAnObject", Value(5), "expected an object"},
        BadSetting{"MisspelledKey", Value::Map{{"ignoreLayerColisions", Value::Array{}}}, "did you mean 'ignoreLayerCollisions'"},
        BadSetting{"UnknownLayer", Value::Map{{"ignoreLayerCollisions", Value::Array{Value::Array{"Player", "Enemyy"}}}},
                   "/ignoreLayerCollisions/0/1: unknown layer \"Enemyy\""},
        BadSetting{"NotAPair", Value::Map{{"ignoreLayerCollisions", Value::Array{Value("Player")}}}, "expected a pair of layer names"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- scene data ----

struct MaskHolder : Component {
    // Filled from a scene file, where the mask is a list of layer names.
    LayerMask mask;
};

// The constructor registers MaskHolder before a test calls build, since a scene file can only name
// component types that the registry knows. The fixture member is already constructed by then.
struct physicsSceneData : ::testing::Test {
    physicsSceneData() {
        registry().type<MaskHolder>("MaskHolder", [](TypeBuilder<MaskHolder>& t) { t.field("mask", &MaskHolder::mask); });
    }
    // Returns the last root built, or null when the file does not load, holds no root or its last
    // root is refused. Failure of an earlier root shows in `errors` alone, so a caller that
    // expects success checks both.
    SceneObject* build(const std::string& file, std::vector<std::string>& errors) {
        ContentLoader loader(f.world.project());
        SceneDesc desc;
        if (!loader.loadSceneFile(std::string(MORV_TEST_DIR) + "/engine/physics/fixtures/" + file, desc, errors)) return nullptr;
        SceneObject* last = nullptr;
        for (const auto& r : desc.roots) last = f.world.build(r, nullptr, errors);
        return last;
    }
    PhysicsFixture f;
};

TEST_F(physicsSceneData, PlacesCollidersAndBodiesWithTheirFields) {
    std::vector<std::string> errors;
    ASSERT_NE(build("crates.json", errors), nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front();
    SceneObject* crate = f.world.find("Crate");
    auto* rb = crate->getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_TRUE(rb->constraints.has(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX));
    EXPECT_FALSE(rb->constraints.has(RigidbodyConstraints::FreezePositionY));
    EXPECT_EQ(f.world.find("Log")->getComponent<CapsuleCollider>()->direction, Axis::X);
    EXPECT_EQ(f.world.find("Probe")->getComponent<MaskHolder>()->mask, f.physics.mask({"Wall", "Enemy"}));
    // build() goes past the services, so physics is told by hand that the scene is complete before
    // stepping.
    f.physics.sceneLoaded();
    f.steps(60);
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.02f);  // on the scaled floor
    RaycastHit hit;
    // The ray runs along x = 4, a metre from the capsule's middle at x = 3, so a capsule lying
    // along another axis could be missed. The distance puts its surface at z = -0.25.
    ASSERT_TRUE(f.physics.raycast(Vec3(4, 0.5f, -3), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.object->name(), "Log");  // the capsule lies along x, from 1.5 to 4.5
    EXPECT_NEAR(hit.distance, 2.75f, 0.02f);
}

TEST_F(physicsSceneData, BadFieldsAreErrorsNamingFileAndPlace) {
    std::vector<std::string> errors;
    EXPECT_EQ(build("bad_fields.json", errors), nullptr);
    // Joined into one text, so the checks depend on neither the order nor the number of the
    // errors.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("bad_fields.json: /objects/0/components/0/size: expected [x, y, z]"), std::string::npos) << all;
    EXPECT_NE(all.find("/objects/0/components/1/constraints: item 0: unknown constraint 'FreezeRotationW'"), std::string::npos) << all;
    EXPECT_NE(all.find("did you mean 'FreezeRotationX'"), std::string::npos) << all;
    EXPECT_NE(all.find("/objects/0/components/2/direction: unknown axis value 'W'"), std::string::npos) << all;
    EXPECT_NE(all.find("/objects/1/components/0/mask: item 0: unknown layer 'Wal'"), std::string::npos) << all;
    EXPECT_EQ(f.world.find("Crate"), nullptr);  // the tree is refused whole
    // Physics must hold no collider from the refused tree either.
    EXPECT_EQ(f.physics.stats().colliders, 0);
}

}  // namespace
