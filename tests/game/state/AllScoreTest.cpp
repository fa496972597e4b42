// The global game state: its start-up values and what each reset does to every shared object
// (replaced, cleared in place, or kept), seen by holding the object from before the reset.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/data/Scenario.h"
#include "game/state/AllScore.h"
#include "game/interaction/InventDoorKeys.h"

namespace {

using game::AllScore;

// Pins down the process-wide static state in AllScore. Because the fields are static, the fixture
// brings them back to their start-up values before and after a test, so no test sees another's
// leftovers. Shared objects of several types are wrapped in a table of SharedField entries, which
// lets one parametrised test fill them, run a reset and compare object identity and content. Plain
// values are first set to something unusual, so that a reset's writes can be told from what it
// leaves alone. The last test reaches the same fields by name, through the registry and a
// scenario.
class AllScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllScore::initialize();
        // The door keys live in InventDoorKeys, not in AllScore, so they are dropped separately.
        // Tests therefore begin with a null key array.
        game::InventDoorKeys::keys.reset();
    }
    void TearDown() override {
        game::InventDoorKeys::keys.reset();
        AllScore::initialize();
    }
};

TEST_F(AllScoreTest, StartsWithTheGamesInitialValues) {
    EXPECT_EQ(AllScore::StartPlayerHelth, 3);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
    EXPECT_EQ(AllScore::_kompasGet, 1);
    EXPECT_EQ(AllScore::_ghostKristall, 0);
    EXPECT_EQ(AllScore::DifficultLevel, 0);
    EXPECT_EQ(AllScore::_moseSpeed, 0.5f);
    EXPECT_TRUE(AllScore::_pauseButton);
    EXPECT_TRUE(AllScore::_kompasButton);
    EXPECT_EQ(AllScore::_kompasTimeSerch, 90.0f);
    EXPECT_EQ(*AllScore::_levelDatalNeed, (std::vector<int>{0, 10, 8, 11, 13, 19}));
    EXPECT_EQ(*AllScore::_leveldetaleGet, std::vector<int>(6, 0));
    EXPECT_EQ(*AllScore::_saveOnLevel, std::vector<bool>(6, false));
    EXPECT_EQ(*AllScore::LevelADSOpen, std::vector<bool>(6, false));
    EXPECT_EQ(AllScore::KeySave, nullptr);
    EXPECT_EQ(AllScore::_zaglushkaDerev, nullptr);
    EXPECT_EQ(AllScore::_allscorePerfgol, nullptr);
    EXPECT_TRUE(AllScore::_dict->empty());
    EXPECT_EQ(AllScore::_dict->hashSize(), 0);
    EXPECT_EQ(AllScore::_detaleNameFree->capacity(), 0);
    EXPECT_FALSE(AllScore::_сrouCtr);
}

// ---- the shared objects and what the resets do to them ----

enum class Outcome { Kept, Replaced, Cleared };

// Hides the field's type behind three functions. object() hands out a shared pointer, so whoever
// holds it keeps the old object alive after the field moves on, and a new object cannot reuse its
// address.
struct SharedField {
    const char* name;
    std::function<std::shared_ptr<void>()> object;         // the field's object now
    std::function<void()> fill;                            // puts something into it
    // Takes the object as an argument instead of reading the field, because after a replacement
    // the old object must still be countable.
    std::function<std::size_t(const std::shared_ptr<void>&)> content;  // how much an object holds
};

// Captures the field by reference, so object() and fill() follow it to a new list after a reset,
// while the item is copied. The field must not be null when fill() runs. The cast back from void
// must name the very type that object() erased.
template <class T>
SharedField listField(const char* name, game::SharedList<T>& field, T item) {
    return {name, [&field] { return std::static_pointer_cast<void>(field); }, [&field, item] { field->add(item); },
            [](const std::shared_ptr<void>& p) { return static_cast<std::size_t>(std::static_pointer_cast<nrbf::List<T>>(p)->size()); }};
}

template <class Map>
SharedField mapField(const char* name, std::shared_ptr<Map>& field) {
    // The entry stored under key 2 has a null value but still counts, so a filled map has content
    // 1.
    return {name, [&field] { return std::static_pointer_cast<void>(field); }, [&field] { field->set(2, nullptr); },
            [](const std::shared_ptr<void>& p) { return static_cast<std::size_t>(std::static_pointer_cast<Map>(p)->count()); }};
}

// Counts the elements equal to E(1) instead of the size, since an array of six has size 6 even
// when nothing was put in. With slot 2 set the content is 1; a fresh array gives 0.
template <class E>
SharedField arrayField(const char* name, std::shared_ptr<std::vector<E>>& field) {
    return {name, [&field] { return std::static_pointer_cast<void>(field); },
            [&field] {
                // KeySave and _zaglushkaDerev are null at start-up, so the array is made here
                // before slot 2 is written.
                if (!field) field = std::make_shared<std::vector<E>>(6);
                (*field)[2] = E(1);
            },
            [](const std::shared_ptr<void>& p) {
                auto& v = *std::static_pointer_cast<std::vector<E>>(p);
                return static_cast<std::size_t>(std::count(v.begin(), v.end(), E(1)));
            }};
}

// The names are the keys looked up in ResetCase::changes. The spellings must agree, or the field
// is expected to be kept.
std::vector<SharedField> sharedFields() {
    return {
        arrayField("_saveOnLevel", AllScore::_saveOnLevel),
        arrayField("LevelADSOpen", AllScore::LevelADSOpen),
        arrayField("KeySave", AllScore::KeySave),
        arrayField("_zaglushkaDerev", AllScore::_zaglushkaDerev),
        arrayField("_doorOpen", AllScore::_doorOpen),
        mapField("_dict", AllScore::_dict),
        mapField("_plspPoint", AllScore::_plspPoint),
        mapField("_doorzaglushaka", AllScore::_doorzaglushaka),
        listField<std::string>("_sceneLoaded", AllScore::_sceneLoaded, "Level1"),
        listField<engine::Ref<engine::SceneObject>>("_detaleFree", AllScore::_detaleFree, {}),
        listField<engine::Vec3>("_vectest", AllScore::_vectest, {1, 2, 3}),
        listField<std::string>("_detaleNameFree", AllScore::_detaleNameFree, "a"),
        listField<std::string>("_detaleNamePoint", AllScore::_detaleNamePoint, "b"),
        listField<int>("_pointNamberId", AllScore::_pointNamberId, 4),
        listField<std::string>("_detaleNameInventar", AllScore::_detaleNameInventar, "c"),
    };
}

struct ResetCase {
    const char* name;
    // Wraps resets with different parameters as one callable without arguments.
    std::function<void()> run;
    std::map<std::string, Outcome> changes;  // fields not listed are kept
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ResetCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

// The six lists that LevelResset replaces. AllResset empties the same six in place, so code
// holding an old list pointer sees it emptied by one reset and untouched by the other.
const std::map<std::string, Outcome> kLevelLists = {
    {"_detaleFree", Outcome::Replaced},      {"_vectest", Outcome::Replaced},       {"_detaleNameFree", Outcome::Replaced},
    {"_detaleNamePoint", Outcome::Replaced}, {"_pointNamberId", Outcome::Replaced}, {"_detaleNameInventar", Outcome::Replaced}};

// Inherits the fixture's set-up, so a case starts from empty objects and one fill() leaves a
// content of exactly 1.
class Resets : public AllScoreTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(Resets, ReplaceClearOrKeepEachSharedObject) {
    const ResetCase& c = GetParam();
    std::vector<SharedField> fields = sharedFields();
    std::vector<std::shared_ptr<void>> before;
    for (const SharedField& f : fields) {
        // Filling comes before taking the pointer: fill() may create the array, and a pointer
        // taken earlier would be null.
        f.fill();
        before.push_back(f.object());
    }
    c.run();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const SharedField& f = fields[i];
        auto it = c.changes.find(f.name);
        // A field missing from the case's map must survive the reset, so an unexpected change to
        // it fails the test too.
        Outcome expected = it == c.changes.end() ? Outcome::Kept : it->second;
        std::shared_ptr<void> now = f.object();
        switch (expected) {
            case Outcome::Kept:
                EXPECT_EQ(now, before[i]) << f.name << " is the same object";
                EXPECT_EQ(f.content(before[i]), 1u) << f.name << " keeps its content";
                break;
            case Outcome::Replaced:
                EXPECT_NE(now, before[i]) << f.name << " is a new object";
                // Checking the old object as well rules out a reset that empties it before putting
                // a new one in its place.
                EXPECT_EQ(f.content(before[i]), 1u) << f.name << ": the old object keeps its content";
                EXPECT_EQ(f.content(now), 0u) << f.name << ": the new one is empty";
                break;
            case Outcome::Cleared:
                EXPECT_EQ(now, before[i]) << f.name << " is the same object";
                EXPECT_EQ(f.content(now), 0u) << f.name << " is cleared in place";
                break;
        }
    }
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters, digits and underscores. An empty map, as for RessetBigLevel, means that the
// listed shared objects are all kept.
INSTANTIATE_TEST_SUITE_P(
    AllFour, Resets,
    ::testing::Values(
        ResetCase{"AllResset", [] { AllScore::AllResset(4); },
                  {{"_saveOnLevel", Outcome::Replaced}, {"_dict", Outcome::Replaced}, {"_sceneLoaded", Outcome::Cleared},
                   {"_detaleFree", Outcome::Cleared}, {"_vectest", Outcome::Cleared}, {"_detaleNameFree", Outcome::Cleared},
                   {"_detaleNamePoint", Outcome::Cleared}, {"_pointNamberId", Outcome::Cleared},
                   {"_detaleNameInventar", Outcome::Cleared}}},
        ResetCase{"LevelResset", AllScore::LevelResset, kLevelLists},
        ResetCase{"LevelSaveResset", [] { AllScore::LevelSaveResset(2); }, {{"_detaleNameInventar", Outcome::Cleared}}},
        ResetCase{"RessetBigLevel", AllScore::RessetBigLevel, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the values the resets set ----

void dirtyEverything() {
    // These values must differ from what the resets write, or the later checks would prove
    // nothing: health is 1 against 3, _kompasGet 0 against 1, the two buttons false against true.
    AllScore::Fanaric = 1;
    AllScore::_LevelIndex = 4;
    AllScore::_hourLevel = 5;
    AllScore::CurentPlayerHelth = 1;
    AllScore::_levelSaveOK = true;
    AllScore::_ghostKristall = 7;
    AllScore::_ghostTutorialOk = true;
    AllScore::_ghostTimer = 12.5f;
    AllScore::_ghostSpaunCritall = 2;
    AllScore::_kompasGet = 0;
    AllScore::_pauseButton = false;
    AllScore::_kompasButton = false;
    AllScore::DifficultLevel = 2;
    AllScore::_ghostOK = true;
    AllScore::_moseSpeed = 0.8f;
    AllScore::PrivasilinkOk = true;
    AllScore::_TogleHand = true;
    AllScore::_PlayerDiedAll = true;
    AllScore::_playerSPos = {1, 2, 3};
    AllScore::_playerSavesPosition = {4, 5, 6};
    *AllScore::_leveldetaleGet = {1, 2, 3, 4, 5, 6};
}

TEST_F(AllScoreTest, AllRessetResetsTheProgressAndKeepsTheSettings) {
    dirtyEverything();
    // Two slots are set because the reset treats them differently: 12 is cleared while 0 survives.
    game::InventDoorKeys::setKey(0, true);
    game::InventDoorKeys::setKey(12, true);
    // The argument is a count of leading slots, not a level index: 4 zeroes slots 0 to 3.
    // LevelSaveResset(2), by contrast, zeroes slot 2 alone.
    AllScore::AllResset(4);
    EXPECT_FALSE(game::InventDoorKeys::key(12)) << "the level's door keys are cleared";
    EXPECT_TRUE(game::InventDoorKeys::key(0));
    EXPECT_EQ(AllScore::Fanaric, 0);
    EXPECT_EQ(AllScore::_LevelIndex, 0);
    EXPECT_EQ(AllScore::_hourLevel, 0);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
    EXPECT_FALSE(AllScore::_levelSaveOK);
    EXPECT_EQ(AllScore::_ghostKristall, 0);
    EXPECT_FALSE(AllScore::_ghostTutorialOk);
    EXPECT_EQ(AllScore::_ghostTimer, 0.0f);
    EXPECT_EQ(AllScore::_ghostSpaunCritall, 0);
    EXPECT_EQ(AllScore::_kompasGet, 1);
    EXPECT_TRUE(AllScore::_pauseButton);
    EXPECT_TRUE(AllScore::_kompasButton);
    // Only the four levels the game-flow controller knows are zeroed.
    EXPECT_EQ(*AllScore::_leveldetaleGet, (std::vector<int>{0, 0, 0, 0, 5, 6}));
    // Settings and the rest stay.
    EXPECT_EQ(AllScore::DifficultLevel, 2);
    EXPECT_TRUE(AllScore::_ghostOK);
    EXPECT_EQ(AllScore::_moseSpeed, 0.8f);
    EXPECT_TRUE(AllScore::PrivasilinkOk);
    EXPECT_TRUE(AllScore::_TogleHand);
    EXPECT_TRUE(AllScore::_PlayerDiedAll);
    EXPECT_EQ(AllScore::_playerSPos, engine::Vec3(1, 2, 3));
    EXPECT_EQ(AllScore::_playerSavesPosition, engine::Vec3(4, 5, 6));
}

TEST_F(AllScoreTest, AllRessetWithoutTheGameFlowControllerKeepsTheDeliveredCounts) {
    dirtyEverything();
    // The calls without a count come first, since the later call with 9 wipes the numbers they are
    // meant to leave alone.
    AllScore::AllResset();
    EXPECT_EQ(*AllScore::_leveldetaleGet, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3) << "the other steps still run";
    AllScore::AllResset(std::nullopt);
    EXPECT_EQ(*AllScore::_leveldetaleGet, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Nine exceeds the six slots, so the zeroing has to be bounded by the array's size as well as
    // by the argument.
    AllScore::AllResset(9);
    EXPECT_EQ(*AllScore::_leveldetaleGet, std::vector<int>(6, 0)) << "a count past the array stops at its end";
}

TEST_F(AllScoreTest, LevelSaveRessetRestartsOneLevelAndPutsTheCapturedKeysBack) {
    dirtyEverything();
    auto captured = std::make_shared<std::vector<bool>>(50);
    // A second array with equal content becomes the live one, so only comparing the pointers can
    // show that the reset put the captured array back.
    game::InventDoorKeys::setArray(std::make_shared<std::vector<bool>>(50));
    AllScore::KeySave = captured;
    AllScore::LevelSaveResset(2);
    EXPECT_EQ(*AllScore::_leveldetaleGet, (std::vector<int>{1, 2, 0, 4, 5, 6}));
    EXPECT_EQ(game::InventDoorKeys::keys, captured) << "the same array object";
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
    EXPECT_EQ(AllScore::_ghostKristall, 0);
    EXPECT_EQ(AllScore::_ghostTimer, 0.0f);
    EXPECT_EQ(AllScore::_ghostSpaunCritall, 2) << "not this reset's";
    // Level 9 lies outside the six slots and has to be ignored, not written past the end.
    AllScore::LevelSaveResset(9);
    EXPECT_EQ(*AllScore::_leveldetaleGet, (std::vector<int>{1, 2, 0, 4, 5, 6})) << "no such level: no count changes";
}

TEST_F(AllScoreTest, LevelRessetAndRessetBigLevel) {
    dirtyEverything();
    AllScore::RessetBigLevel();
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
    EXPECT_EQ(AllScore::_ghostSpaunCritall, 2);
    // RessetBigLevel has just restored the health to 3, so it is lowered again to make LevelResset
    // prove that it restores it too.
    AllScore::CurentPlayerHelth = 1;
    AllScore::LevelResset();
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
    EXPECT_FALSE(AllScore::_levelSaveOK);
    EXPECT_EQ(AllScore::_ghostSpaunCritall, 0);
    // Still 7 after both resets, unlike after AllResset and LevelSaveResset, which bring it to 0.
    EXPECT_EQ(AllScore::_ghostKristall, 7);
}

// ---- by name, as scenarios and the inspector use it ----

TEST_F(AllScoreTest, IsAStaticClassOfTheRegistry) {
    // Registration has to come before the lookup by name.
    game::registerState(engine::registry());
    const engine::StaticClassInfo* info = engine::registry().findStaticClass("AllScore");
    ASSERT_NE(info, nullptr);
    engine::World world{engine::Project{}};
    engine::DecodeContext ctx = world.immediateContext();
    // The object argument is null because the field is static. The setter returns an error text,
    // empty on success.
    EXPECT_EQ(info->field("_LevelIndex")->set(nullptr, engine::Value(2), ctx), "");
    EXPECT_EQ(AllScore::_LevelIndex, 2);
    // The letter after the underscore is a Cyrillic one, so the same name typed in Latin letters
    // would not match.
    EXPECT_EQ(info->field("_сrouCtr")->set(nullptr, engine::Value(true), ctx), "");
    EXPECT_TRUE(AllScore::_сrouCtr);
    AllScore::_detaleNameFree->add("x");
    // Compared as text: a list field reads back as an array value.
    EXPECT_EQ(info->field("_detaleNameFree")->get(nullptr).toText(), engine::Value(engine::Value::Array{"x"}).toText());

    *AllScore::_leveldetaleGet = {0, 3, 4, 0, 0, 0};
    std::vector<std::string> errors;
    // The script builds on the state set above: _LevelIndex is already 2, and the reset of level 2
    // turns slot 2 from 4 to 0 while slot 1 keeps its 3.
    auto scenario = engine::Scenario::parse("state.scn",
                                            "expect static AllScore _LevelIndex == 2\n"
                                            "call static AllScore LevelSaveResset 2\n"
                                            "expect static AllScore _leveldetaleGet[1] == 3\n"
                                            "expect static AllScore _leveldetaleGet[2] == 0\n"
                                            "set static AllScore _moseSpeed 0.75\n",
                                            errors);
    ASSERT_TRUE(scenario) << (errors.empty() ? "" : errors[0]);
    std::ostringstream out;
    EXPECT_EQ(scenario->run(world, 0.02f, out), 0) << out.str();
    EXPECT_EQ(AllScore::_moseSpeed, 0.75f);
}

}  // namespace
