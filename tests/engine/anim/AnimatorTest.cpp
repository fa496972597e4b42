/*
 * Builds small scenes from JSON text, steps them in 0.02 s frames and checks how an Animator's
 * parameters move the properties its tweens name. A test sets a parameter, runs the world and then
 * reads the property back, so expected values follow from elapsed time over the tween's duration.
 * The root stays null when a scene fails to load, which is why the tests assert it before fetching
 * components, while the data error cases expect exactly that null and look for the reason in the
 * captured log.
 */
#include "AnimTestSupport.h"
#include "engine/core/TypeInfo.h"

namespace animtest {
namespace {

// A door whose bool "OpenClose" turns its hinge 90 degrees in one second, linearly.
constexpr const char* kDoor = R"({"name": "Door", "components": [{"type": "Animator",
    "parameters": {"OpenClose": "bool", "VentilMove": "trigger", "Forward": "float", "RUN": "float"},
    "tweens": [{"parameter": "OpenClose", "target": "Hinge", "property": "Transform.localEulerAngles",
                "from": [0, 0, 0], "to": [0, 90, 0], "duration": 1}]}],
  "children": [{"name": "Hinge"}]})";

// Reads the hinge's turn about y in degrees. It dereferences the root and the child unchecked, so
// call it only on a loaded scene that has a child named Hinge, such as kDoor.
float hingeYaw(SceneWorld& s) { return s.root->findChild("Hinge")->transform().localEulerAngles().y; }

// One leg of a sequence played on a single door. The angle is what the door shows after this leg
// and all legs before it, since nothing is reset in between.
struct ToggleStep {
    bool open;      // the bool set before this step
    float seconds;  // how long to run
    float yaw;      // the hinge's angle after it
};

class animDoorToggle : public testing::TestWithParam<std::vector<ToggleStep>> {};

// Each sequence gets a fresh world, but its steps share that world, so a step starts from the
// angle the last one left. That is what lets a sequence reverse the door in mid-swing.
TEST_P(animDoorToggle, HingeFollowsTheBoolOverItsDuration) {
    SceneWorld s(kDoor);
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* anim = s.root->getComponent<Animator>();
    for (const auto& step : GetParam()) {
        anim->SetBool("OpenClose", step.open);
        s.run(step.seconds);
        EXPECT_NEAR(hingeYaw(s), step.yaw, 0.05f) << "after " << step.seconds << " s with OpenClose=" << step.open;
    }
}

// The door turns 90 degrees per second both ways. In the second sequence 0.6 s of opening gives
// 54, 0.2 s of closing takes off 18 and leaves 36, and the last 2 s are far more than the 0.4 s
// still needed, so the angle must stop at 0 and not run below it.
INSTANTIATE_TEST_SUITE_P(Sequences, animDoorToggle,
                         testing::Values(
                             // opening takes the whole second and then holds
                             std::vector<ToggleStep>{{true, 0.5f, 45}, {true, 0.5f, 90}, {true, 1.0f, 90}},
                             // closing half-way turns back from where it stands
                             std::vector<ToggleStep>{{true, 0.6f, 54}, {false, 0.2f, 36}, {false, 2.0f, 0}},
                             // a closed door stays closed
                             std::vector<ToggleStep>{{false, 1.0f, 0}}));

// Two triggers are set together, but only VentilMove has a tween. This separates a trigger that is
// used up by a tween from one that waits until it is reset by hand.
TEST(animAnimator, TriggerIsConsumedOnceAndReplaysFromTheStart) {
    SceneWorld s(R"({"name": "Valve", "components": [{"type": "Animator",
        "parameters": {"VentilMove": "trigger", "Unused": "trigger"},
        "tweens": [{"parameter": "VentilMove", "property": "Transform.localEulerAngles.z", "from": 0, "to": 180, "duration": 0.5}]}]})");
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* anim = s.root->getComponent<Animator>();
    anim->SetTrigger("VentilMove");
    anim->SetTrigger("Unused");
    // This has to be read before the first step, because the step is where the tween takes the
    // trigger and clears it. GetBool reads triggers as well as bools.
    EXPECT_TRUE(anim->GetBool("VentilMove"));
    // A fifth of the 0.5 s duration, so a fifth of 180 degrees: 36.
    s.run(0.1f);
    EXPECT_FALSE(anim->GetBool("VentilMove")) << "a trigger a tween used is consumed";
    EXPECT_TRUE(anim->GetBool("Unused")) << "a trigger nothing used stays set";
    EXPECT_NEAR(s.root->transform().localEulerAngles().z, 36, 0.1f);
    // Longer than the 0.4 s left, so the tween is finished and holding its end value when the
    // second trigger comes.
    s.run(1.0f);
    EXPECT_NEAR(s.root->transform().localEulerAngles().z, 180, 0.1f);
    anim->SetTrigger("VentilMove");
    // A single frame: 0.02 / 0.5 * 180 = 7.2 degrees. Had the replay gone on from the held end
    // value, the angle would still be near 180.
    s.run(0.02f);
    EXPECT_NEAR(s.root->transform().localEulerAngles().z, 7.2f, 0.1f) << "a second trigger replays from the start";
    anim->ResetTrigger("Unused");
    EXPECT_FALSE(anim->GetBool("Unused"));
}

// Covers three uses of a number: Forward sets how fast a looping tween runs, RUN switches a tween
// on while it equals 1, and Level picks a point in the tween directly.
TEST(animAnimator, FloatDrivesSpeedValueAndConditions) {
    SceneWorld s(R"({"name": "Monster", "components": [{"type": "Animator",
        "parameters": {"Forward": "float", "RUN": "float", "Level": "int"},
        "tweens": [
          {"parameter": "Forward", "drive": "speed", "wrap": "loop", "target": "Legs", "property": "Transform.localPosition.y", "from": 0, "to": 1, "duration": 1},
          {"parameter": "RUN", "equals": 1, "duration": 0, "target": "RunPose", "property": "SceneObject.active", "from": false, "to": true},
          {"parameter": "Level", "drive": "value", "range": [0, 4], "target": "Gauge", "property": "Transform.localScale.x", "from": 0, "to": 8, "duration": 0}]}],
      "children": [{"name": "Legs"}, {"name": "RunPose", "active": false}, {"name": "Gauge"}]})");
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* anim = s.root->getComponent<Animator>();
    auto legs = [&] { return s.root->findChild("Legs")->transform().localPosition().y; };

    s.run(0.5f);
    EXPECT_NEAR(legs(), 0, 1e-4f) << "speed 0 holds the walk cycle";
    anim->SetFloat("Forward", 0.5f);
    // At speed 0.5 one second covers half of the 1 s cycle, so the legs stand at 0.5.
    s.run(1.0f);
    EXPECT_NEAR(legs(), 0.5f, 1e-3f);
    anim->SetFloat("Forward", 1.0f);
    // The speed change keeps the phase: 0.5 from before plus 0.7 at full speed is 1.2 cycles, and
    // the loop drops the whole one to leave 0.2.
    s.run(0.7f);
    EXPECT_NEAR(legs(), 0.2f, 1e-3f) << "a loop starts over at its end";

    EXPECT_FALSE(s.root->findChild("RunPose")->activeSelf());
    anim->SetFloat("RUN", 1);
    // With a duration of 0 the tween has no in-between, so one frame is enough to switch the pose
    // on, and one more to switch it off again below.
    s.run(0.02f);
    EXPECT_TRUE(s.root->findChild("RunPose")->activeSelf());
    anim->SetFloat("RUN", 0);
    s.run(0.02f);
    EXPECT_FALSE(s.root->findChild("RunPose")->activeSelf());

    // The range maps 0 to 4 onto the whole tween, so 3 is three quarters of the way and the scale
    // becomes 0.75 * 8 = 6.
    anim->SetInteger("Level", 3);
    s.run(0.02f);
    EXPECT_NEAR(s.root->findChild("Gauge")->transform().localScale().x, 6, 1e-4f);
}

// Four tweens hang on one bool and differ in the kind of field they write: a color channel, the
// enabled flag, an eased float and an int.
TEST(animAnimator, DrivesFieldsOfAnyRegisteredComponent) {
    SceneWorld s(R"({"name": "Fade", "components": [
        {"type": "AnimProbe", "color": [0, 0, 0, 0.25]},
        {"type": "Animator", "parameters": {"ONOFF": "bool"},
         "tweens": [{"parameter": "ONOFF", "property": "AnimProbe.color.a", "to": 1, "duration": 0.5},
                    {"parameter": "ONOFF", "property": "AnimProbe.enabled", "from": false, "to": true, "duration": 1},
                    {"parameter": "ONOFF", "property": "AnimProbe.intensity", "from": 0, "to": 3, "duration": 1, "easing": "inQuad"},
                    {"parameter": "ONOFF", "property": "AnimProbe.level", "from": 0, "to": 10, "duration": 1}]}]})");
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* probe = s.root->getComponent<Probe>();
    auto* anim = s.root->getComponent<Animator>();
    // Run with the bool still off, to show the resting state: properties sit at their 'from', and
    // alpha, which has none, keeps the 0.25 given in the scene.
    s.run(0.1f);
    EXPECT_NEAR(probe->color.a, 0.25f, 1e-5f) << "an omitted 'from' is the value the property had";
    EXPECT_FALSE(probe->enabled()) << "a component's enabled flag is a property too";
    anim->SetBool("ONOFF", true);
    // Half a second completes the alpha tween but is only half way for the 1 s ones. Eased
    // intensity is 3 * 0.5 * 0.5 = 0.75, and level is 10 * 0.5 = 5.
    s.run(0.5f);
    EXPECT_NEAR(probe->color.a, 1.0f, 1e-4f);
    EXPECT_NEAR(probe->intensity, 3 * 0.25f, 1e-3f) << "in-quad at half way";
    EXPECT_EQ(probe->level, 5) << "int fields get whole numbers";
    EXPECT_FLOAT_EQ(probe->color.r, 0) << "other channels untouched";
    EXPECT_TRUE(probe->enabled()) << "switched on as soon as it moves towards 'to'";
}

// Once a tween has arrived it must stop writing, or game code could not move the same property.
TEST(animAnimator, PropertiesAtRestBelongToWhoeverSetsThem) {
    SceneWorld s(kDoor);
    ASSERT_TRUE(s.root) << s.allErrors();
    s.root->getComponent<Animator>()->SetBool("OpenClose", true);
    // Outlasts the 1 s swing, so the tween is at rest at 90 when the hinge is set by hand. The
    // bool stays true, and a tween that kept writing would pull the 30 back to 90.
    s.run(1.2f);
    SceneObject* hinge = s.root->findChild("Hinge");
    hinge->transform().setLocalEulerAngles({0, 30, 0});
    s.run(0.5f);
    EXPECT_NEAR(hingeYaw(s), 30, 0.01f);
}

// The world is still stepped while timeScale is 0; only the scaled time stands still.
TEST(animAnimator, PauseStopsItUnlessUnscaled) {
    SceneWorld s(kDoor);
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* anim = s.root->getComponent<Animator>();
    anim->SetBool("OpenClose", true);
    s.world->time().timeScale = 0;
    s.run(0.5f);
    EXPECT_NEAR(hingeYaw(s), 0, 1e-4f);
    // The bool was set before the pause and no progress was made in it, so the next half second
    // starts from 0 and reaches 45.
    anim->unscaledTime = true;
    s.run(0.5f);
    EXPECT_NEAR(hingeYaw(s), 45, 0.05f);
}

// A scene event can pass just one argument, so Set packs name and value into one "name=value"
// string, with spaces around the sign allowed.
TEST(animAnimator, SceneEventsSetParametersWithOneArgument) {
    SceneWorld s(kDoor);
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* anim = s.root->getComponent<Animator>();
    // Looks the operation up by name in the type info and calls it with a list of values, without
    // naming the C++ method.
    const OpInfo* set = anim->type().op("Set");
    ASSERT_TRUE(set);
    const Value args[] = {Value("OpenClose=true")};
    set->call(anim, args);
    EXPECT_TRUE(anim->GetBool("OpenClose"));
    anim->Set("Forward = 0.75");
    EXPECT_FLOAT_EQ(anim->GetFloat("Forward"), 0.75f);
    anim->ToggleBool("OpenClose");
    EXPECT_FALSE(anim->GetBool("OpenClose"));
    LogCapture log;
    // Neither bad call may change anything: an unknown name and a setter of the wrong type are
    // only logged. ToggleBool has just left OpenClose false, so a float 1 taken as true would show
    // in the last check.
    anim->SetBool("OpenClos", true);
    anim->SetFloat("OpenClose", 1);
    EXPECT_TRUE(log.contains("no parameter 'OpenClos'"));
    EXPECT_TRUE(log.contains("'OpenClose' is a bool"));
    EXPECT_FALSE(anim->GetBool("OpenClose"));
}

// A scene with a mistake in it, and a piece of the message that must be reported for it.
struct BadAnimator {
    const char* json;
    const char* message;
};

class animDataErrors : public testing::TestWithParam<BadAnimator> {};

// A refused scene leaves no root, and the log text SceneWorld collected while loading must name
// both the mistake and the scene file.
TEST_P(animDataErrors, AreRefusedWithThePlace) {
    LogCapture quiet;
    SceneWorld s(GetParam().json);
    EXPECT_EQ(s.root, nullptr);
    EXPECT_NE(s.allErrors().find(GetParam().message), std::string::npos) << s.allErrors();
    EXPECT_NE(s.allErrors().find("anim_scene.json"), std::string::npos) << "names the file: " << s.allErrors();
}

// Each scene holds a single mistake, so the message can only come from that one. AnimProbe is a
// registered type here, so its case fails because the object lacks the component, not because the
// type is unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, animDataErrors,
    testing::Values(
        BadAnimator{R"({"name": "A", "components": [{"type": "Animator", "parameters": {"Open": "bool"},
            "tweens": [{"parameter": "Opne", "property": "Transform.localScale", "to": [1, 1, 1]}]}]})",
                    "no parameter 'Opne'"},
        BadAnimator{R"({"name": "A", "components": [{"type": "Animator", "parameters": {"Open": "bool"},
            "tweens": [{"parameter": "Open", "property": "Transform.localScal", "to": [1, 1, 1]}]}]})",
                    "did you mean 'localScale'"},
        BadAnimator{R"({"name": "A", "components": [{"type": "Animator", "parameters": {"Open": "bool"},
            "tweens": [{"parameter": "Open", "property": "AnimProbe.intensity", "to": 1}]}]})",
                    "has no component AnimProbe"},
        BadAnimator{R"({"name": "A", "components": [{"type": "Animator", "parameters": {"Open": "bool"},
            "tweens": [{"parameter": "Open", "target": "Nope", "property": "Transform.localScale", "to": [1, 1, 1]}]}]})",
                    "has no child 'Nope'"},
        BadAnimator{R"({"name": "A", "components": [{"type": "Animator", "parameters": {"Open": "bool"},
            "tweens": [{"parameter": "Open", "drive": "speed", "property": "Transform.localScale", "to": [1, 1, 1]}]}]})",
                    "needs a float or int parameter"},
        BadAnimator{R"({"name": "A", "components": [{"type": "Animator", "parameters": {"Open": "boolean"}}]})",
                    "unknown type 'boolean'"},
        BadAnimator{R"({"name": "A", "components": [{"type": "Animator", "parameters": {"Open": "bool"},
            "tweens": [{"parameter": "Open", "property": "Transform.localScale", "to": [1, 1, 1], "duraton": 2}]}]})",
                    "did you mean 'duration'"},
        BadAnimator{R"({"name": "A", "components": [{"type": "Animator", "parameters": {"Open": "bool"},
            "tweens": [{"parameter": "Open", "property": "Transform.localScale", "to": [1, 1, 1],
                        "events": [{"time": 0.5, "op": "Nothing"}]}]}]})",
                    "has an operation 'Nothing'"}));

// Events belong to a tween and call an operation on a component of the animated object. GetUp
// tests a single run forward and back, Walk a loop.
TEST(animEvents, FireWhenTheForwardRunPassesTheirTime) {
    SceneWorld s(R"({"name": "Killer", "components": [{"type": "AnimProbe"},
        {"type": "Animator", "parameters": {"GetUp": "bool", "Walk": "bool"},
         "tweens": [{"parameter": "GetUp", "property": "Transform.localPosition.y", "from": 0, "to": 1, "duration": 1,
                     "events": [{"time": 0.5, "op": "Hit"}, {"time": 1.0, "op": "HitWith", "arg": "end"}]},
                    {"parameter": "Walk", "wrap": "loop", "property": "Transform.localPosition.x", "from": 0, "to": 1, "duration": 0.4,
                     "events": [{"time": 0, "op": "Hit"}]}]}]})");
    ASSERT_TRUE(s.root) << s.allErrors();
    auto* anim = s.root->getComponent<Animator>();
    auto* probe = s.root->getComponent<Probe>();
    anim->SetBool("GetUp", true);
    // Stops one frame short of the event at 0.5 s; the next run ends at 0.52 s, just past it.
    s.run(0.48f);
    EXPECT_EQ(probe->hits, 0);
    s.run(0.04f);
    EXPECT_EQ(probe->hits, 1);
    // Reaches 1.12 s in all, so the event placed exactly at the tween's end has to fire too, and
    // only once.
    s.run(0.6f);
    EXPECT_EQ(probe->hits, 2);
    EXPECT_EQ(probe->lastArg, "end");
    anim->SetBool("GetUp", false);
    // Long enough to run back past both event times.
    s.run(1.2f);
    EXPECT_EQ(probe->hits, 2) << "running back fires nothing";

    // A loop fires its start event at the start of every cycle: at 0, 0.4 and 0.8 s.
    probe->hits = 0;
    anim->SetBool("Walk", true);
    s.run(1.0f);
    EXPECT_EQ(probe->hits, 3);
}

// The parameter is written in its long form with a default of true, so the pulse starts without
// any call to SetBool.
TEST(animAnimator, PingPongPulsesWhileOnAndSettlesWhenOff) {
    SceneWorld s(R"({"name": "PausePuttom", "components": [{"type": "Animator", "parameters": {"button_on": {"type": "bool", "default": true}},
        "tweens": [{"parameter": "button_on", "wrap": "pingPong", "property": "Transform.localScale", "from": [1, 1, 1], "to": [1.2, 1.2, 1], "duration": 0.5}]}]})");
    ASSERT_TRUE(s.root) << s.allErrors();
    s.run(0.5f);
    EXPECT_NEAR(s.root->transform().localScale().x, 1.2f, 1e-3f);
    // The way back also takes 0.5 s, so 0.3 s undoes 0.6 of the 0.2 gained: 1.2 - 0.12 = 1.08.
    s.run(0.3f);
    EXPECT_NEAR(s.root->transform().localScale().x, 1.08f, 1e-3f) << "turned back at the end";
    s.root->getComponent<Animator>()->SetBool("button_on", false);
    // Switched off in mid-pulse, the scale must come to rest at 'from' and not freeze at 1.08.
    s.run(1.0f);
    EXPECT_NEAR(s.root->transform().localScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace animtest
