// Doors and drawers: opening times and end positions, reversing, blocking, key and electric
// locks, the first-unlock event, and the noise the doors post on the bulletin.
#include "InteractionFixture.h"
#include "engine/core/TypeInfo.h"

using namespace itest;

namespace {

// Builds on the interaction world: each test makes one door or drawer within reach of the camera
// and works it with the take button.
class Doors : public InteractionFixture {
protected:
    // The object hangs at front(), 1.2 m before the camera, where the player's look meets it. One
    // frame runs before it is returned, so whatever a test sets on it afterwards reaches a
    // component that is already running.
    game::SkaffDoorOpen& door(bool hinged = true) {
        SceneObject& d = w->createObject(hinged ? "Door" : "Drawer");
        d.transform().setPosition(front());
        d.transform().setLocalScale({0.8f, 0.8f, 0.2f});
        d.addComponent<BoxCollider>();
        auto& src = d.addComponent<AudioSource>();
        src.playOnAwake = false;
        auto& s = d.addComponent<game::SkaffDoorOpen>();
        s._door = hinged;
        s._audioClip = {ClipRef{"door_squeak_close"}, ClipRef{"door_squeak_open"}};
        frames(1);
        return s;
    }
};

// The times follow from the default speed of 125: a hinged door turns 90 degrees in 90 / 125 =
// 0.72 s, and a drawer covers 0.5 m in 0.4 s, which is 1.25 m/s, a hundredth of that figure.
struct OpenCase {
    const char* name;
    bool hinged;
    bool invert;
    float seconds;  // about how long the opening takes
    float end;      // degrees or metres at the end
};

class Openings : public Doors, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(Openings, ReachTheirEndInTime) {
    const OpenCase& c = GetParam();
    auto& d = door(c.hinged);
    d._invertDoor = c.invert;
    // The expected times hold only for this default, so a changed speed fails here first instead
    // of as a puzzling timing error.
    EXPECT_FLOAT_EQ(d._speed, 125);
    take->Pressed = true;
    frames(1);
    take->Pressed = false;
    // The checks sit about 0.1 s on either side of the expected end. For the hinged door that is
    // 38 frames (0.63 s) and then 50 frames (0.83 s), around an end at 0.72 s.
    seconds(c.seconds - 0.1f);
    EXPECT_TRUE(d._opennow) << "still moving shortly before the end";
    seconds(0.2f);
    EXPECT_FALSE(d._opennow);
    EXPECT_TRUE(d._open);
    EXPECT_FLOAT_EQ(d.i, c.end);
    // The turn is compared with its sign, so the inverted door must reach -90. The drawer starts
    // at front() yet must end at local z 0.5, so its opening sets z outright and does not add to
    // the starting place.
    if (c.hinged) EXPECT_NEAR(deltaAngle(0, d.transform().localEulerAngles().y), c.invert ? -c.end : c.end, 1e-3f);
    else EXPECT_NEAR(d.transform().localPosition().z, c.end, 1e-5f);
    EXPECT_TRUE(bulletin->_oksaund) << "opening makes a noise";
    EXPECT_FLOAT_EQ(bulletin->_distansSaund, 15);
}

INSTANTIATE_TEST_SUITE_P(Door, Openings,
                         ::testing::Values(OpenCase{"Hinged", true, false, 0.72f, 90},
                                           OpenCase{"HingedInverted", true, true, 0.72f, 90},
                                           OpenCase{"Drawer", false, false, 0.4f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Doors, PressingAgainReversesFromWhereItIs) {
    auto& d = door();
    touch(take, 1);
    // With the two frames of the touch this makes 20 frames, or about 42 degrees at 125 a second,
    // so the second press comes in the middle of the swing.
    seconds(0.3f);
    const float mid = d.i;
    ASSERT_GT(mid, 20);
    ASSERT_LT(mid, 80);
    touch(take, 1);
    frames(2);
    EXPECT_LT(d.i, mid);
    EXPECT_FALSE(d._open);
    seconds(1);
    EXPECT_FLOAT_EQ(d.i, 0);
    EXPECT_NEAR(d.transform().localEulerAngles().y, 0, 1e-3f);
}

TEST_F(Doors, SomethingInTheWayStopsItButNotIgnoredTags) {
    auto& d = door();
    touch(take, 1);
    seconds(0.2f);
    SceneObject& ghost = w->createObject("Scarecrow");
    ghost.setTag("ScrimPugalo");
    // Far from the door, so the physics reports no contact of its own and the direct call below is
    // the only one the door gets.
    ghost.transform().setPosition({10, 0, 10});
    auto& ghostCol = ghost.addComponent<BoxCollider>();
    d.onTriggerEnter(ghostCol);
    const float passing = d.i;
    frames(3);
    EXPECT_GT(d.i, passing) << "an ignored tag does not stop it";
    // The player's controller serves as a collider whose tag is not ignored.
    d.onTriggerEnter(*player->getComponent<CharacterController>());
    const float stopped = d.i;
    seconds(0.3f);
    EXPECT_FLOAT_EQ(d.i, stopped);
    touch(take, 1);  // the next press moves it on (closing, since it was opening)
    seconds(0.1f);
    EXPECT_LT(d.i, stopped);
}

struct LockCase {
    const char* name;
    bool electric;
};

// Runs the same steps for both kinds of lock; they part only at the last press, made after the
// flag has been withdrawn.
class Locks : public Doors, public ::testing::WithParamInterface<LockCase> {};

TEST_P(Locks, OpenOnlyWithTheirFlag) {
    const LockCase& c = GetParam();
    auto& d = door();
    d.ZamokIndex = 4;
    // An electric lock is a door whose linked Item is of the electric kind with the same index; a
    // key lock has the index alone.
    if (c.electric) {
        Item& it = d.object().addComponent<Item>();
        it._choseMove = ChouseMove::Electr_zamok;
        it.ZamokIndex = 4;
        d._item = &it;
    }
    take->Pressed = true;
    // The hint flag is read while the button is still down, before the release can change it.
    frames(2);
    EXPECT_TRUE(c.electric ? ActivHand::_BoolZamokEL : ActivHand::_BoolZamok);
    take->Pressed = false;
    seconds(1);
    EXPECT_FLOAT_EQ(d.i, 0) << "locked: it does not move";
    // Both kinds read the same flag array, so setting entry 4 stands for holding the key or for
    // having the power on.
    InventDoorKeys::setKey(4, true);
    touch(take, 1);
    seconds(1);
    EXPECT_FLOAT_EQ(d.i, 90);
    InventDoorKeys::setKey(4, false);
    touch(take, 1);
    seconds(1);
    // A key lock needs its key once; an electric lock follows the power at every press.
    EXPECT_FLOAT_EQ(d.i, c.electric ? 90 : 0);
}

INSTANTIATE_TEST_SUITE_P(Door, Locks, ::testing::Values(LockCase{"Key", false}, LockCase{"Electric", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Doors, NotCloseShowsNoHandOnceOpen) {
    auto& d = door();
    d._notClose = true;
    touch(take, 1);
    seconds(1);
    ASSERT_TRUE(d._open);
    EXPECT_FALSE(ActivHand::_BoolHActive);
    // A full second would be enough to swing shut, so staying at 90 shows that the press was
    // ignored.
    touch(take, 1);
    seconds(1);
    EXPECT_FLOAT_EQ(d.i, 90);
}

TEST_F(Doors, TheFirstUnlockFiresTheEventAndOpensInTheSamePress) {
    auto& d = door();
    d._useEvent = true;
    auto& counter = w->createObject("Counter").addComponent<EventCounter>();
    // The action names its target object, the component type, the operation and an empty argument.
    // The type and "Hit" are found through the registry, where the fixture has registered them.
    d._event.actions.push_back({&counter.object(), registry().findType("EventCounter"), registry().findType("EventCounter")->op("Hit"), Value()});
    touch(take, 1);
    seconds(1);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FLOAT_EQ(d.i, 90);
    touch(take, 1);
    seconds(1);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FLOAT_EQ(d.i, 0);
}

// The checks fall 0.9 s and 1.1 s after the first noise. The second noise moves the position but
// does not extend the time; had it restarted the second, the bulletin would stay live until 1.5 s.
TEST_F(InteractionFixture, TwoNoisesHalfASecondApartKeepTheBulletinLiveForOneSecond) {
    bulletin->ChangPosition({1, 0, 0}, 10);
    seconds(0.5f);
    bulletin->ChangPosition({2, 0, 0}, 10);
    seconds(0.4f);
    EXPECT_TRUE(bulletin->_oksaund);
    EXPECT_EQ(bulletin->_positionSuain, Vec3(2, 0, 0));
    seconds(0.2f);
    EXPECT_FALSE(bulletin->_oksaund);
}

TEST_F(InteractionFixture, ABoxThatFallsOnTheFloorMakesANoiseButNotOnThePlayer) {
    Ref<SceneObject> box = placed("ClockDetail", Vec3(3, 1, 3));
    // placed() turns gravity off so that items hang still; the fall begins only here, 3 m to the
    // side and ahead of the player.
    box->getComponent<Rigidbody>()->useGravity = true;
    seconds(1);
    auto* v = box->getComponent<game::VolumeDropBox>();
    EXPECT_TRUE(v->_Testeee);
    EXPECT_EQ(count("metal_hit"), 1);
    EXPECT_NEAR(bulletin->_positionSuain.x, 3, 0.05f);

    Ref<SceneObject> onPlayer = placed("ClockDetail", Vec3(0, 2.4f, 0));
    onPlayer->getComponent<Rigidbody>()->useGravity = true;
    auto* v2 = onPlayer->getComponent<game::VolumeDropBox>();
    // In 25 frames (0.42 s) a free fall covers about 0.85 m, far less than the 2.4 m down to the
    // floor.
    frames(25);  // long enough to land on the player's head, not yet on the floor
    EXPECT_FALSE(v2->_Testeee);
}

}  // namespace
