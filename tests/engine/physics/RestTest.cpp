// Bodies at rest: static colliders and sleeping bodies skip the narrow phase between them, yet
// every event a player relies on still comes: a trigger put or moved around a sleeping body
// is entered, a sleeping body keeps touching what it lies on, the ground taken away from under
// it lets it fall, a teleported sleeper is where it was put.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

using namespace phystest;

namespace {

// A crate asleep on the floor, with a logger on it.
struct Sleeper : PhysicsFixture {
    SceneObject& floorObj = floor();
    SceneObject& crate = box("Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    Rigidbody& rb = crate.addComponent<Rigidbody>();
    Sleeper() {
        crate.addComponent<PhysicsLog>();
        steps(200);
        take();
    }
};

struct NearSleeper {
    const char* name;
    // Does something near the sleeping crate; the steps follow.
    std::function<void(Sleeper&)> act;
    const char* expected;   // a journal line the next steps must contain
    bool wakes;             // the crate is awake afterwards
};

void PrintTo(const NearSleeper& n, std::ostream* os) { *os << n.name; }

class AtRest : public ::testing::TestWithParam<NearSleeper> {};

TEST_P(AtRest, EventsStillCome) {
    Sleeper s;
    ASSERT_TRUE(s.rb.isSleeping());
    GetParam().act(s);
    s.steps(3);
    const auto j = take();
    EXPECT_FALSE(only(j, GetParam().expected).empty()) << GetParam().name;
    EXPECT_EQ(s.rb.isSleeping(), !GetParam().wakes) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    physicsRest, AtRest,
    ::testing::Values(
        NearSleeper{"it keeps touching the floor", [](Sleeper&) {}, "Crate.collisionStay:Floor", false},
        NearSleeper{"a trigger made around it is entered",
                    [](Sleeper& s) { s.box("Zone", Vec3(0, 0.5f, 0), Vec3(3, 3, 3), 0, true); }, "Crate.triggerEnter:Zone", false},
        NearSleeper{"a trigger switched on around it is entered",
                    [](Sleeper& s) {
                        SceneObject& z = s.box("Zone", Vec3(0, 0.5f, 0), Vec3(3, 3, 3), 0, true);
                        z.setActive(false);
                        s.steps(5);
                        z.setActive(true);
                    },
                    "Crate.triggerEnter:Zone", false},
        NearSleeper{"a trigger whose parent carries it over the crate is entered",
                    [](Sleeper& s) {
                        SceneObject& holder = s.object("Holder", Vec3(10, 0, 0));
                        SceneObject& z = s.world.createObject("Zone", &holder);
                        z.transform().setLocalPosition(Vec3(0, 0.5f, 0));
                        z.addComponent<BoxCollider>().isTrigger = true;
                        s.steps(5);
                        holder.transform().setLocalPosition(Vec3(0, 0, 0));
                    },
                    "Crate.triggerEnter:Zone", true},
        NearSleeper{"the floor taken away lets it fall",
                    [](Sleeper& s) { s.floorObj.getComponent<BoxCollider>()->setEnabled(false); }, "Crate.collisionExit:Floor", true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(physicsRest, ASleeperMovedByItsTransformIsWhereItWasPut) {
    Sleeper s;
    ASSERT_TRUE(s.rb.isSleeping());
    s.crate.transform().setPosition(Vec3(5, 0.5f, 2));
    s.steps(1);
    EXPECT_NEAR(s.crate.transform().position().x, 5, 1e-3f);
    EXPECT_NEAR(s.crate.transform().position().z, 2, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(s.physics.raycast(Vec3(5, 5, 2), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.object.get(), &s.crate);
    s.steps(100);
    EXPECT_NEAR(s.crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(s.crate.transform().position().x, 5, 0.02f);
}

TEST(physicsRest, ATriggerCarriedByAKinematicBodyMeetsTheWallsItIsTakenTo) {
    PhysicsFixture f;
    f.box("Wall", Vec3(0, 1.5f, 0), Vec3(8, 3, 0.2f));
    SceneObject& carrier = f.object("Carrier", Vec3(0, 1.5f, -5));
    carrier.addComponent<Rigidbody>().isKinematic = true;
    SceneObject& zone = f.world.createObject("Zone", &carrier);
    zone.transform().setLocalPosition(Vec3(0, 0, 0.6f));
    zone.addComponent<BoxCollider>().isTrigger = true;
    zone.addComponent<PhysicsLog>();
    f.steps(100);  // long enough for anything that sleeps to be asleep
    take();
    carrier.transform().setPosition(Vec3(0, 1.5f, -0.6f));  // teleported: the zone now touches the wall
    f.steps(3);
    const auto j = take();
    EXPECT_FALSE(only(j, "Zone.triggerEnter:Wall").empty());
    EXPECT_FALSE(only(j, "Zone.triggerStay:Wall").empty());
}

TEST(physicsRest, AStaticColliderMovedThroughItsParentIsHitWhereItIsNow) {
    PhysicsFixture f;
    SceneObject& holder = f.object("Holder", Vec3(0, 0, 0));
    SceneObject& grand = f.world.createObject("Arm", &holder);
    SceneObject& wall = f.world.createObject("Wall", &grand);
    wall.addComponent<BoxCollider>().size = Vec3(1, 4, 4);
    f.steps(2);
    RaycastHit hit;
    ASSERT_TRUE(f.physics.raycast(Vec3(-5, 1, 0), Vec3(1, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    // The grandparent moves and turns; the wall, two levels down, follows it.
    holder.transform().setLocalPosition(Vec3(3, 0, 0));
    holder.transform().setLocalEulerAngles(Vec3(0, 90, 0));
    f.steps(1);
    ASSERT_TRUE(f.physics.raycast(Vec3(-5, 1, 0), Vec3(1, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f);  // turned a quarter: 4 m wide along x now, centred on 3
    // Nothing moves: the wall stays where it is.
    f.steps(3);
    ASSERT_TRUE(f.physics.raycast(Vec3(-5, 1, 0), Vec3(1, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f);
}

// ---- kinematic bodies at rest ----

// A kinematic gate standing still on the floor, with a logger on it.
struct StillGate : PhysicsFixture {
    SceneObject& floorObj = floor();
    SceneObject& gate = box("Gate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    Rigidbody& rb = gate.addComponent<Rigidbody>();
    StillGate() {
        rb.isKinematic = true;
        gate.addComponent<PhysicsLog>();
        steps(5);
        take();
    }
};

struct NearStillGate {
    const char* name;
    std::function<void(StillGate&)> act;  // the steps follow
    const char* expected;                 // a journal line the next steps must contain
    bool wakes;                           // the gate is awake afterwards
};

void PrintTo(const NearStillGate& n, std::ostream* os) { *os << n.name; }

class KinematicAtRest : public ::testing::TestWithParam<NearStillGate> {};

TEST_P(KinematicAtRest, SleepsAndEventsStillCome) {
    StillGate s;
    EXPECT_TRUE(s.rb.isSleeping()) << "a kinematic body standing still sleeps";
    GetParam().act(s);
    s.steps(1);
    EXPECT_EQ(s.rb.isSleeping(), !GetParam().wakes) << GetParam().name;
    s.steps(2);
    const auto j = take();
    EXPECT_FALSE(only(j, GetParam().expected).empty()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    physicsRest, KinematicAtRest,
    ::testing::Values(
        NearStillGate{"it keeps touching the floor", [](StillGate&) {}, "Gate.collisionStay:Floor", false},
        NearStillGate{"a trigger made around it is entered",
                      [](StillGate& s) { s.box("Zone", Vec3(0, 0.5f, 0), Vec3(3, 3, 3), 0, true); }, "Gate.triggerEnter:Zone", false},
        NearStillGate{"a trigger moved around it is entered and wakes it",
                      [](StillGate& s) {
                          SceneObject& z = s.box("Zone", Vec3(10, 0.5f, 0), Vec3(3, 3, 3), 0, true);
                          s.steps(5);
                          z.transform().setPosition(Vec3(0, 0.5f, 0));
                      },
                      "Gate.triggerEnter:Zone", true},
        NearStillGate{"moved into a trigger it enters it",
                      [](StillGate& s) {
                          s.box("Zone", Vec3(10, 0.5f, 0), Vec3(3, 3, 3), 0, true);
                          s.steps(5);
                          s.gate.transform().setPosition(Vec3(10, 0.5f, 0));
                      },
                      "Gate.triggerEnter:Zone", true},
        NearStillGate{"a ball dropped on it hits it", [](StillGate& s) {
                          s.sphere("Ball", Vec3(0, 1.202f, 0), 0.2f).addComponent<Rigidbody>();
                      },
                      "Gate.collisionEnter:Ball", false}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(physicsRest, AKinematicBodyThatStopsReadsStillAndWhatRestsOnItFallsWhenItGoes) {
    StillGate s;
    SceneObject& crate = s.box("Crate", Vec3(0, 1.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
    Rigidbody& crateBody = crate.addComponent<Rigidbody>();
    s.steps(300);
    ASSERT_TRUE(s.rb.isSleeping());
    EXPECT_TRUE(crateBody.isSleeping()) << "a crate lying on a still kinematic body sleeps";
    // Slid along, then stopped: its speed is its motion's, then none.
    for (int i = 1; i <= 5; ++i) {
        s.gate.transform().setPosition(Vec3(0.01f * float(i), 0.5f, 0));
        s.steps(1);
    }
    EXPECT_NEAR(s.rb.velocity.x, 0.5f, 0.01f);
    s.steps(1);
    EXPECT_NEAR(glm::length(s.rb.velocity), 0, 1e-4f);
    s.steps(200);
    ASSERT_TRUE(s.rb.isSleeping());
    // Taken away from under the sleeping crate, far: the crate falls to the floor.
    s.gate.transform().setPosition(Vec3(20, 0.5f, 0));
    s.steps(100);
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.05f);
}

// Contacts of two colliders neither of which is a dynamic body are worked out only while one
// of the two objects has a component that hears them; whoever listens hears them all.
TEST(physicsRest, ContactsNoOneIsPushedByAreHeardByWhoeverListens) {
    PhysicsFixture f;
    SceneObject& floorObj = f.floor();
    floorObj.addComponent<PhysicsLog>();
    SceneObject& gate = f.box("Gate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    gate.addComponent<Rigidbody>().isKinematic = true;
    SceneObject& zone = f.box("Zone", Vec3(0, 0.5f, 0), Vec3(3, 3, 3), 0, true);
    f.steps(3);
    auto j = take();
    EXPECT_FALSE(only(j, "Floor.collisionEnter:Gate").empty());
    EXPECT_FALSE(only(j, "Floor.collisionStay:Gate").empty());
    // The gate and the zone hear nothing yet; given an ear, the gate hears both.
    gate.addComponent<PhysicsLog>();
    zone.addComponent<PhysicsLog>();
    f.steps(3);
    j = take();
    EXPECT_FALSE(only(j, "Gate.collisionStay:Floor").empty());
    EXPECT_FALSE(only(j, "Gate.trigger").empty());
    EXPECT_FALSE(only(j, "Zone.triggerStay:Gate").empty());
    // Moved off the floor and out of the zone: every listener hears it leave.
    gate.transform().setPosition(Vec3(10, 3, 0));
    f.steps(2);
    j = take();
    EXPECT_FALSE(only(j, "Gate.collisionExit:Floor").empty());
    EXPECT_FALSE(only(j, "Floor.collisionExit:Gate").empty());
    EXPECT_FALSE(only(j, "Zone.triggerExit:Gate").empty());
}

}  // namespace
