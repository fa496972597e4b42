// Trigger enter/stay/exit and contact events: who gets them, in what order, and what happens
// when one side leaves mid-overlap.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace phystest;

namespace {

using Lines = std::vector<std::string>;

// The kinds of callback in `lines` for `who`, in order, with runs of stays counted.
struct Sequence {
    int enters = 0, stays = 0, exits = 0;
    bool ordered = true;  // every stay after the enter, the exit last
};

// Matches by the start of the line, "<who>.<family>Enter" and so on, whatever the other object is;
// callers that care about the partner filter the lines first. Lines of other objects or families
// are skipped.
Sequence sequenceOf(const Lines& lines, const std::string& who, const char* family) {
    Sequence s;
    const std::string enter = who + "." + family + "Enter", stay = who + "." + family + "Stay", exit = who + "." + family + "Exit";
    for (const auto& l : lines) {
        if (l.rfind(enter, 0) == 0) {
            // A second enter also counts as out of order, so leaving and coming back is not
            // mistaken for one clean pass.
            if (s.enters || s.stays || s.exits) s.ordered = false;
            ++s.enters;
        } else if (l.rfind(stay, 0) == 0) {
            if (!s.enters || s.exits) s.ordered = false;
            ++s.stays;
        } else if (l.rfind(exit, 0) == 0) {
            // A repeated exit leaves `ordered` true; it shows only in the count of exits.
            if (!s.enters) s.ordered = false;
            ++s.exits;
        }
    }
    return s;
}

// ---- a mover crossing a trigger zone ----

enum class Mover { DynamicBody, KinematicBody, Controller, StaticCollider };

struct CrossingCase {
    const char* name;
    Mover mover;
    bool events;
};

class TriggerCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(TriggerCrossing, EnterStaysExitOnBothSides) {
    const CrossingCase& c = GetParam();
    PhysicsFixture f;
    SceneObject& zone = f.box("Zone", Vec3(0, 1, 0), Vec3(2, 2, 2), 0, true);
    zone.addComponent<PhysicsLog>();
    SceneObject* mover = nullptr;
    CharacterController* cc = nullptr;
    if (c.mover == Mover::Controller) {
        cc = &f.controller("Mover", Vec3(-3, 0.1f, 0));
        mover = &cc->object();
    } else {
        mover = &f.sphere("Mover", Vec3(-3, 1, 0), 0.25f);
    }
    mover->addComponent<PhysicsLog>();
    if (c.mover == Mover::DynamicBody || c.mover == Mover::KinematicBody) {
        auto& rb = mover->addComponent<Rigidbody>();
        // There is no floor in this scene, so with gravity the dynamic ball would drop out of the
        // zone's path.
        rb.useGravity = false;
        rb.isKinematic = c.mover == Mover::KinematicBody;
        // The same 0.1 m per frame as `step` below, so every kind of mover makes the same trip: 60
        // frames, from x = -3 to about 3.
        rb.velocity = Vec3(5, 0, 0);
    }
    const Vec3 step(5 * 0.02f, 0, 0);
    for (int i = 0; i < 60; ++i) {
        // A dynamic body is carried by its velocity alone; the others are moved by hand, and
        // before the step, so that the step sees the new place.
        if (c.mover == Mover::Controller) cc->move(step);
        else if (c.mover != Mover::DynamicBody) mover->transform().translate(step);
        f.steps(1);
    }
    EXPECT_GT(mover->transform().position().x, 2.5f);  // it went right through
    const Lines lines = take();
    if (!c.events) {
        // The message after << is evaluated only when the check fails, and then there is a first
        // line to show.
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    for (const char* who : {"Zone", "Mover"}) {
        const Sequence s = sequenceOf(lines, who, "trigger");
        EXPECT_EQ(s.enters, 1) << who;
        EXPECT_EQ(s.exits, 1) << who;
        // The zone is 2 m wide and the ball 0.5 m, so at 0.1 m per frame they overlap for about 25
        // frames.
        EXPECT_GT(s.stays, 10) << who;
        EXPECT_TRUE(s.ordered) << who;
    }
    // The zone is told before the mover, for the enter and for the exit alike, so the journal
    // opens with the zone and closes with the mover.
    EXPECT_EQ(lines.front(), "Zone.triggerEnter:Mover");
    EXPECT_EQ(lines.back(), "Mover.triggerExit:Zone");
    EXPECT_TRUE(only(lines, "collision").empty());  // a trigger blocks nothing and makes no contact
}

INSTANTIATE_TEST_SUITE_P(physics, TriggerCrossing,
                         ::testing::Values(CrossingCase{"DynamicBody", Mover::DynamicBody, true},
                                           CrossingCase{"KinematicBody", Mover::KinematicBody, true},
                                           CrossingCase{"Controller", Mover::Controller, true},
                                           CrossingCase{"StaticColliderMakesNone", Mover::StaticCollider, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- one side goes away mid-overlap ----

struct Overlap {
    // Brings a still sphere and a trigger zone to a settled overlap. The body is kinematic so that
    // it stays in place with no floor under it. take() also empties the journal, so a test sees
    // only what happens after its own action.
    Overlap() {
        zone = &f.box("Zone", Vec3(0, 1, 0), Vec3(2, 2, 2), 0, true);
        zone->addComponent<PhysicsLog>();
        body = &f.sphere("Body", Vec3(0, 1, 0), 0.25f);
        body->addComponent<PhysicsLog>();
        auto& rb = body->addComponent<Rigidbody>();
        rb.isKinematic = true;
        f.steps(3);
        EXPECT_EQ(take().size(), 6u);  // enter, stay, stay on both sides
    }
    // Declared before the pointers: its world owns the objects they point to, and the constructor
    // body builds in it. After a test destroys one of them, its pointer must not be used again.
    PhysicsFixture f;
    SceneObject* zone;
    SceneObject* body;
};

struct LeaveCase {
    const char* name;
    // Runs between two frames, once the overlap is established.
    std::function<void(Overlap&)> action;
    Lines expected;  // over the next six frames
};

class LeavingMidOverlap : public ::testing::TestWithParam<LeaveCase> {};

// Compares the whole journal, so order and number count as well: a stay too many in the six frames
// fails as surely as a missing exit.
TEST_P(LeavingMidOverlap, ExitGoesOnlyToWhatStillExists) {
    Overlap o;
    GetParam().action(o);
    o.f.steps(6);
    EXPECT_EQ(take(), GetParam().expected);
}

const Lines kStayOnce = {"Zone.triggerStay:Body", "Body.triggerStay:Zone"};
const Lines kExitBoth = {"Zone.triggerExit:Body", "Body.triggerExit:Zone"};

// Disabling, deactivating and moving show in the very next frame. Destroying an object or a
// component shows one frame later, which is why those cases expect one last pair of stays, and the
// removed Rigidbody a pair of exits after it.
INSTANTIATE_TEST_SUITE_P(
    physics, LeavingMidOverlap,
    ::testing::Values(
        LeaveCase{"BodyColliderDisabled", [](Overlap& o) { o.body->getComponent<SphereCollider>()->setEnabled(false); }, kExitBoth},
        LeaveCase{"ZoneColliderDisabled", [](Overlap& o) { o.zone->getComponent<BoxCollider>()->setEnabled(false); }, kExitBoth},
        // An inactive object hears nothing; its partner still learns it left.
        LeaveCase{"BodyDeactivated", [](Overlap& o) { o.body->setActive(false); }, {"Zone.triggerExit:Body"}},
        // A removed object still counts in its last frame, then is gone without an exit.
        LeaveCase{"BodyDestroyed", [](Overlap& o) { o.f.world.destroy(*o.body); }, kStayOnce},
        LeaveCase{"ZoneDestroyed", [](Overlap& o) { o.f.world.destroy(*o.zone); }, kStayOnce},
        // Without its body the sphere is a static collider: static and trigger do not meet.
        LeaveCase{"BodyRigidbodyRemoved", [](Overlap& o) { o.f.world.destroy(*o.body->getComponent<Rigidbody>()); },
                  {"Zone.triggerStay:Body", "Body.triggerStay:Zone", "Zone.triggerExit:Body", "Body.triggerExit:Zone"}},
        LeaveCase{"BodyMovedOut", [](Overlap& o) { o.body->transform().setPosition(Vec3(5, 1, 0)); }, kExitBoth}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(physicsTriggers, DisabledColliderComingBackEntersAgain) {
    Overlap o;
    auto* c = o.body->getComponent<SphereCollider>();
    c->setEnabled(false);
    // This step has to run while the collider is off, since it is the one that reports the exit;
    // the next reports a new enter, not a stay.
    o.f.steps(1);
    c->setEnabled(true);
    o.f.steps(1);
    EXPECT_EQ(take(), (Lines{"Zone.triggerExit:Body", "Body.triggerExit:Zone", "Zone.triggerEnter:Body", "Body.triggerEnter:Zone"}));
}

// Three balls start inside the zone together, so the first step has several enters to deliver when
// the first callback destroys its ball and switches off the zone's own collider. The enters still
// due to the zone must then be dropped.
TEST(physicsTriggers, ACallbackThatDestroysAndDisablesDoesNotUpsetTheStep) {
    PhysicsFixture f;
    struct Destroyer : Component {
        void onTriggerEnter(Collider& other) override {
            world().destroy(other.object());
            // Takes effect within the step: with the collider off, the enters for the other two
            // balls no longer reach this component.
            if (auto* own = getComponent<BoxCollider>()) own->setEnabled(false);
            ++calls;
        }
        int calls = 0;
    };
    SceneObject& zone = f.box("Zone", Vec3(0, 1, 0), Vec3(2, 2, 2), 0, true);
    auto& d = zone.addComponent<Destroyer>();
    for (int i = 0; i < 3; ++i) {
        SceneObject& s = f.sphere("Ball" + std::to_string(i), Vec3(0, 1, float(i) * 0.1f), 0.2f);
        s.addComponent<Rigidbody>().isKinematic = true;
    }
    f.steps(3);
    EXPECT_EQ(d.calls, 1);  // the zone went out of the world at the first call
    EXPECT_EQ(f.world.find("Ball0"), nullptr);
    // The callback destroys just the ball it was called for, so the others remain.
    EXPECT_NE(f.world.find("Ball1"), nullptr);
}

// ---- contacts ----

struct ContactCase {
    const char* name;
    // Builds the scene in an empty world. Loggers are added afterwards to every object, so a case
    // need not add its own.
    std::function<void(PhysicsFixture&)> setup;
    const char* a;  // the objects expected to report a contact with each other; null: none
    const char* b;
};

class Contacts : public ::testing::TestWithParam<ContactCase> {};

TEST_P(Contacts, ReportedOnlyWithABodyOrAController) {
    const ContactCase& c = GetParam();
    PhysicsFixture f;
    c.setup(f);
    f.world.forEachObject([](SceneObject& o) { o.addComponent<PhysicsLog>(); });
    f.steps(60);
    const Lines lines = take();
    // With `a` null, `b` is not read and the journal must stay empty, triggers included.
    if (!c.a) {
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    const std::string a = c.a, b = c.b;
    // Filtered by partner first, then by who reports, so each sequence holds just the contact
    // between these two.
    const Sequence sa = sequenceOf(only(lines, ":" + b), a, "collision");
    const Sequence sb = sequenceOf(only(lines, ":" + a), b, "collision");
    EXPECT_EQ(sa.enters, 1);
    EXPECT_EQ(sb.enters, 1);
    EXPECT_GT(sa.stays, 5);
    EXPECT_TRUE(sa.ordered && sb.ordered);
    EXPECT_TRUE(only(lines, "trigger").empty());
}

INSTANTIATE_TEST_SUITE_P(
    physics, Contacts,
    ::testing::Values(
        ContactCase{"FallingBoxOnFloor",
                    [](PhysicsFixture& f) {
                        f.floor();
                        // The crate's underside is 0.75 m up and lands after about 0.4 s, some 20
                        // frames, which leaves about 40 of the 60 for stays.
                        f.box("Crate", Vec3(0, 1, 0), Vec3(0.5f, 0.5f, 0.5f)).addComponent<Rigidbody>();
                    },
                    "Crate", "Floor"},
        ContactCase{"ControllerOnFloor",
                    [](PhysicsFixture& f) {
                        f.floor();
                        // Nothing moves this controller; it stands 5 mm above the floor, and the
                        // contact has to come from the steps alone.
                        f.controller("Player", Vec3(0, 0.005f, 0));
                    },
                    "Player", "Floor"},
        ContactCase{"TwoStaticBoxesOverlapping",
                    [](PhysicsFixture& f) {
                        f.box("A", Vec3(0, 0, 0), Vec3(1, 1, 1));
                        // Overlaps A by half a metre, and yet no contact is due, since neither box
                        // has a body.
                        f.box("B", Vec3(0.5f, 0, 0), Vec3(1, 1, 1));
                    },
                    nullptr, nullptr},
        ContactCase{"StaticTriggerAroundStaticBox",
                    [](PhysicsFixture& f) {
                        f.box("Zone", Vec3(0, 0, 0), Vec3(3, 3, 3), 0, true);
                        f.box("B", Vec3(0, 0, 0), Vec3(1, 1, 1));
                    },
                    nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(physicsContacts, NormalAndVelocityFaceEachSideAndLiftingEndsTheContact) {
    PhysicsFixture f;
    auto& floorLog = f.floor().addComponent<PhysicsLog>();
    SceneObject& crate = f.box("Crate", Vec3(0, 2, 0), Vec3(0.5f, 0.5f, 0.5f));
    auto& crateLog = crate.addComponent<PhysicsLog>();
    crate.addComponent<Rigidbody>();
    // The crate falls 1.75 m in about 0.6 s, 30 frames, and hits at nearly 6 m/s, well beyond the
    // 1 m/s asked for below.
    f.steps(50);
    // One enter for each side. Taking the journal here also drops the stays, so the last check
    // sees nothing but the exits.
    EXPECT_EQ(only(take(), "Enter").size(), 2u);
    EXPECT_GT(crateLog.lastNormal.y, 0.9f);     // pushes the crate up
    EXPECT_LT(floorLog.lastNormal.y, -0.9f);    // and the floor down
    EXPECT_LT(crateLog.lastRelativeVelocity.y, -1.0f);  // the crate came down onto the floor
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.02f);
    crate.transform().setPosition(Vec3(0, 3, 0));  // picked up
    f.steps(1);
    EXPECT_EQ(take(), (Lines{"Floor.collisionExit:Crate", "Crate.collisionExit:Floor"}));
}

}  // namespace
