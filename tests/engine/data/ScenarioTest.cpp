/*
 * Checks scenario scripts in two stages: what the parser refuses, and what a run does to a world.
 * The refusal cases put one bad line after two good ones and look for its line number and reason
 * in the single error. The run tests go through RunFixture, which builds a small world in code,
 * parses the script, plays it and hands back the failure count and the printed report. Types have
 * to be registered before parsing, because component, field and operation names are already
 * checked there.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/data/Scenario.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Holds one field for each kind of value a script can read or write: whole number, float, text,
// list, vector, object reference and flag. The starting values are part of the tests: spot.y is
// expected to be 2, level at most 0.5, and perLevel has three entries, so index 5 is out of range.
struct Gauge : Component {
    int count = 0;
    float level = 0.5f;
    std::string label = "idle";
    std::vector<int> perLevel{0, 0, 0};
    Vec3 spot{1, 2, 3};
    Ref<SceneObject> target;
    int pressed = 0, released = 0, clicked = 0;
    bool sawE = false;
    void Add(int n) { count += n; }
    void Rename(std::string s) { label = std::move(s); }
    void Aim(Ref<SceneObject> o) { target = o; }
    // Latches the key press: once set, sawE stays true, so a script can check it after the frame
    // in which the key went down.
    void onUpdate() override {
        if (input(world()).getKeyDown(Key::E)) sawE = true;
    }
    void onPointerDown(const PointerEvent&) override { ++pressed; }
    void onPointerUp(const PointerEvent&) override { ++released; }
    void onPointerClick(const PointerEvent&) override { ++clicked; }
};

// Static state belongs to the process rather than to a world, so score outlives a RunFixture. The
// script sets it before reading it and does not rely on a starting value.
struct Global {
    static inline int score = 0;
    static void Reset() { score = 0; }
};

// Runs for each refusal case and each RunFixture, so within one process the registry has to accept
// the same names repeatedly. The strings given here are the names scripts use, and the ones
// offered in "did you mean" hints.
void registerScenarioTypes() {
    registry().type<Gauge>("Gauge", [](TypeBuilder<Gauge>& t) {
        t.field("count", &Gauge::count)
            .field("level", &Gauge::level)
            .field("label", &Gauge::label)
            .field("perLevel", &Gauge::perLevel)
            .field("spot", &Gauge::spot)
            .field("target", &Gauge::target)
            .field("pressed", &Gauge::pressed)
            .field("released", &Gauge::released)
            .field("clicked", &Gauge::clicked)
            .field("sawE", &Gauge::sawE)
            .op("Add", &Gauge::Add)
            .op("Rename", &Gauge::Rename)
            .op("Aim", &Gauge::Aim);
    });
    registry().staticClass("Global", [](StaticClassBuilder& b) {
        b.field("score", &Global::score).op("Reset", &Global::Reset);
    });
}

// One bad script line and a part of the message it must produce. The match is by substring, so the
// rest of the wording may change.
struct ScenarioCase {
    const char* text;
    const char* error;
};

class ScenarioErrors : public ::testing::TestWithParam<ScenarioCase> {};

TEST_P(ScenarioErrors, MalformedLinesAreRefusedWithFileAndLine) {
    registerScenarioTypes();
    std::vector<std::string> errors;
    const std::string text = std::string("# a comment\nwait 0.1\n") + GetParam().text + "\n";
    auto s = Scenario::parse("t.scn", text, errors);
    EXPECT_FALSE(s.has_value());
    // Exactly one error means the bad line sets off no follow-up errors. It is an ASSERT because
    // errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("t.scn:3: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
}

// These mistakes can be told from the text and the registered types alone, without a world. For
// example, perLevel[x] is refused here as malformed, while perLevel[5] parses and fails only in a
// run, when the list's length is known.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioErrors,
    ::testing::Values(ScenarioCase{"jump 3", "unknown command 'jump'"},
                      ScenarioCase{"wait soon", "expected a number"},
                      ScenarioCase{"frames 2.5", "expected a whole number"},
                      ScenarioCase{"key press E", "key needs down, up or tap"},
                      ScenarioCase{"key tap Q9", "unknown key 'Q9'"},
                      ScenarioCase{"set A Gauge cout 3", "Gauge has no field 'cout'; did you mean 'count'?"},
                      ScenarioCase{"expect A Gage count == 3", "unknown component 'Gage'; did you mean 'Gauge'?"},
                      ScenarioCase{"expect A Gauge count = 3", "expected a comparison"},
                      ScenarioCase{"call A Gauge Ad 1", "Gauge has no operation 'Ad'; did you mean 'Add'?"},
                      ScenarioCase{"call A Gauge Add 1 2", "Add takes 1 argument(s)"},
                      ScenarioCase{"expect static Globl score == 1", "unknown class 'Globl'"},
                      ScenarioCase{"expect A Gauge perLevel[x] == 1", "malformed field"},
                      ScenarioCase{"expect file ../etc/passwd exists", "relative to the data folder"},
                      ScenarioCase{"pointer click \"All MENU", "a quote is not closed"},
                      ScenarioCase{"expect active A maybe", "expected true or false"},
                      ScenarioCase{"expect position A near (1, 2) 0.5", "expected a point like (1, 0, 2.5)"},
                      ScenarioCase{"expect position A at (1, 2, 3) 0.5", "expected near, got 'at'"},
                      ScenarioCase{"expect position A near (1, 2, 3) -1", "the radius must be 0 or more"},
                      ScenarioCase{"expect position A near (1, 2, 3)", "expect position PATH near (X, Y, Z) RADIUS"}));

// A world with a root "All MENU" holding an active "Play Button" and an inactive "GAME_OVER", plus
// a root "Hero" tagged Player. Each of the last three carries a Gauge, so scripts can address them
// by path, by name, by tag or by type.
struct RunFixture {
    RunFixture() : world(makeProject()) {
        registerScenarioTypes();
        // Gauge::onUpdate reads keys through input(world()), so the service has to be there before
        // the first frame.
        world.addService<Input>();
        auto& ui = world.createObject("All MENU");
        button = &world.createObject("Play Button", &ui);
        button->addComponent<Gauge>();
        hidden = &world.createObject("GAME_OVER", &ui);
        // Inactive objects must still be found by path and have their fields set, yet refuse a
        // pointer click; both tests use this one for that.
        hidden->setActive(false);
        hidden->addComponent<Gauge>();
        auto& p = world.createObject("Hero");
        p.setTag("Player");
        gauge = &p.addComponent<Gauge>();
    }
    // The scene is named but the fixture never loads it, which is why the "expect scene == 3" case
    // reports -1 as the actual scene.
    static Project makeProject() {
        Project p;
        p.scenes = {"x.json"};
        p.tags = {"Player"};
        return p;
    }
    // Returns the number of failed lines, or -1 if the script did not parse, in which case output
    // is left as it was. No test expects -1, so a parse error cannot pass for a result. Frames
    // last 0.02 s, so "wait 0.1" takes five of them.
    int run(const std::string& text, std::string& output) {
        std::vector<std::string> errors;
        auto s = Scenario::parse("run.scn", text, errors);
        EXPECT_TRUE(s.has_value()) << (errors.empty() ? "" : errors[0]);
        if (!s) return -1;
        std::ostringstream out;
        const int failed = s->run(world, 0.02f, out);
        output = out.str();
        return failed;
    }
    World world;
    SceneObject* button;
    SceneObject* hidden;
    Gauge* gauge;
};

// The expected numbers follow from the order of the script. Count is set to 2 and Add 3 makes it
// 5. A click gives one press, one release and one click, while hold adds only a press and release
// only a release, hence 2, 2 and 1.
TEST(Scenario, CommandsDriveTheWorldAndExpectationsReadIt) {
    RunFixture f;
    std::string out;
    const int failed = f.run(R"(
        set tag:Player Gauge count 2
        call tag:Player Gauge Add 3
        expect tag:Player Gauge count == 5
        set tag:Player Gauge perLevel[1] 7
        expect tag:Player Gauge perLevel[1] == 7
        expect tag:Player Gauge perLevel == (0, 7, 0)
        expect tag:Player Gauge spot.y == 2
        set tag:Player Gauge spot.z 9.5
        expect tag:Player Gauge spot.z > 9
        call Hero Gauge Rename "on guard"
        expect Hero Gauge label == "on guard"
        call Hero Gauge Aim "All MENU/GAME_OVER"
        expect Hero Gauge target == GAME_OVER
        expect Hero Gauge level <= 0.5
        set Hero Gauge enabled false
        expect Hero Gauge enabled == false
        set Hero Gauge enabled true
        expect active "All MENU/GAME_OVER" false
        expect exists "All MENU/GAME_OVER" true
        expect exists Nowhere false
        set "All MENU/GAME_OVER" Gauge count 4
        expect type:Gauge Gauge pressed == 0
        pointer click "All MENU/Play Button"
        hold "All MENU/Play Button"
        release "All MENU/Play Button"
        expect "All MENU/Play Button" Gauge pressed == 2
        expect "All MENU/Play Button" Gauge released == 2
        expect "All MENU/Play Button" Gauge clicked == 1
        key tap E
        frames 1
        expect Hero Gauge sawE == true
        set static Global score 12
        expect static Global score == 12
        call static Global Reset
        expect static Global score == 0
        wait 0.1
        print "waited"
        print Hero Gauge count
        expect position tag:Player near (0.1, 0, 0) 0.2
        print position Hero
    )",
                             out);
    EXPECT_EQ(failed, 0) << out;
    // Nothing moves Hero, so it is still at the origin: 0.1 away from the script's (0.1, 0, 0) and
    // inside the radius of 0.2.
    EXPECT_NE(out.find("Hero at (0, 0, 0), facing 0 degrees"), std::string::npos) << out;
    // One frame of 0.02 s plus the 0.1 s wait gives 0.12, so the pointer, set and call commands
    // must take no game time. The tolerance absorbs float rounding.
    EXPECT_NEAR(f.world.time().time, 0.12, 1e-5);
    EXPECT_NE(out.find("waited"), std::string::npos);
    EXPECT_NE(out.find("count = 5"), std::string::npos) << out;
}

TEST(Scenario, FailuresNameTheLineTheExpectationAndTheActualValue) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each line parses but cannot hold in the fixture's world, so the failure comes from the run
    // and must name the actual value or the missing object.
    const Case cases[] = {
        {"expect Hero Gauge count == 4", "expect failed: expected count == 4, actual 0"},
        {"expect Hero Gauge perLevel[5] == 1", "index 5 is out of range"},
        {"expect Ghost Gauge count == 0", "no object found at 'Ghost'"},
        {"expect active Hero false", "expected 'Hero' active false, actual true"},
        {"expect exists Hero false", "expected 'Hero' to be gone, actual exists"},
        {"pointer click \"All MENU/GAME_OVER\"", "is not active: a player could not press it"},
        {"expect scene == 3", "expected scene == 3, actual -1"},
        {"expect \"All MENU\" Gauge count == 0", "has no component Gauge"},
        {"expect position Hero near (0, 5, 0) 0.5", "expected 'Hero' within 0.5 m of (0, 5, 0), actual (0, 0, 0), 5 m away"},
        {"expect position Ghost near (0, 0, 0) 1", "no object found at 'Ghost'"},
    };
    for (const auto& c : cases) {
        // A fresh world for each case keeps the starting values, such as count 0, that the
        // messages quote.
        RunFixture f;
        std::string out;
        EXPECT_EQ(f.run(std::string("wait 0.02\n") + c.line + "\nwait 0.02\n", out), 1) << c.line;
        EXPECT_NE(out.find("run.scn:2: "), std::string::npos) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

}  // namespace
