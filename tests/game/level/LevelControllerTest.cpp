// The level controller in level 1 of the game's content: set-up by difficulty and save state,
// placement, the level's end, the level clock, deaths and the info line.
#include "game/menu/FlowFixture.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/menu/LevelDifficul.h"
#include "game/level/Spawners.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace flowtest {
namespace {

using game::AllScore;
using game::ZadanieEchLevelNewVar;

// ---- pure helpers ----

struct ClockCase {
    float seconds;
    const char* shown;
};
class ClockText : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockText, RemainingTimeWithTwoDigits) { EXPECT_EQ(ZadanieEchLevelNewVar::clockText(GetParam().seconds), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Times, ClockText,
                         ::testing::Values(ClockCase{0, "59:59"}, ClockCase{0.9f, "59:59"}, ClockCase{61, "58:58"},
                                           ClockCase{3599, "00:00"}, ClockCase{3600, "-01:59"}, ClockCase{3661, "-02:58"}));

TEST(ClockRate, WholeClockSecondsPerGameSecond) {
    EXPECT_EQ(ZadanieEchLevelNewVar::clockRate(1), 60);
    EXPECT_EQ(ZadanieEchLevelNewVar::clockRate(7), 8);  // 3600 div 420, truncated
    EXPECT_EQ(ZadanieEchLevelNewVar::clockRate(60), 1);
    EXPECT_EQ(ZadanieEchLevelNewVar::clockRate(0), 0);   // the clock stands
    EXPECT_EQ(ZadanieEchLevelNewVar::clockRate(90), 0);
}

// ---- in the level ----

class LevelFixture : public FlowFixture {
protected:
    // Level 1 loaded from the main menu; it is built and started in the same frame.
    void enter() {
        boot(0);
        menu().PrivasiOk();
        world->loadScene(1);
        step();
        ASSERT_EQ(world->activeScene(), 1);
    }
    game::FPSCharControlerPlayer* player() const { return world->findObjectOfType<game::FPSCharControlerPlayer>(); }
    engine::Vec3 playerAt() const { return world->findWithTag("Player")->transform().position(); }
    engine::Vec3 spawnAt() const { return world->find("SpaunPlayerPoint")->transform().position(); }
};

struct DifficultyCase {
    int id;
    const char* active;
};
class Difficulty : public LevelFixture, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(Difficulty, ExactlyTheContentOfTheChosenDifficultyIsOn) {
    boot(0);
    world->findObjectOfType<game::LevelDifficul>()->DifficulNow(GetParam().id);
    world->loadScene(1);
    step();
    for (const char* root : {"ForGhost", "ForEasy", "ForHard"})
        EXPECT_EQ(at(std::string("Level1/") + root)->activeSelf(), std::string(root) == GetParam().active) << root;
    EXPECT_FALSE(level()->_hardLevel);  // the clock never runs for the menu's difficulties
    EXPECT_FALSE(at<engine::Text>("All MENU/QEST_TEXT/Timer_Text")->enabled());
}

INSTANTIATE_TEST_SUITE_P(Ids, Difficulty,
                         ::testing::Values(DifficultyCase{0, "ForGhost"}, DifficultyCase{1, "ForEasy"}, DifficultyCase{2, "ForHard"}));

TEST_F(LevelFixture, AFreshLevelPlacesThePlayerAtTheSpawnPointAndShowsItsItems) {
    enter();
    EXPECT_EQ(playerAt(), spawnAt());
    EXPECT_EQ(AllScore::_playerSPos, spawnAt());
    EXPECT_TRUE(at("Level1/DetalePredmet")->activeSelf());
    EXPECT_EQ(player()->StartYPos, spawnAt().y);
}

TEST_F(LevelFixture, ASavedLevelPutsThePlayerAtTheSavedPositionButRevivesAtTheSpawnPoint) {
    boot(0);
    (*AllScore::_saveOnLevel)[1] = true;
    auto list = std::make_shared<game::SpawnPointList>();
    list->add(std::make_shared<game::PlayerSpaunPoint>(1, engine::Vec3{4, 1.5f, 9}));
    list->add(std::make_shared<game::PlayerSpaunPoint>(2, engine::Vec3{-4, 1.5f, 2}));  // another level's: ignored
    AllScore::_plspPoint->add(1, list);
    world->loadScene(1);
    step();
    EXPECT_EQ(playerAt(), (engine::Vec3{4, 1.5f, 9}));
    EXPECT_EQ(AllScore::_playerSPos, spawnAt());
    EXPECT_FALSE(at("Level1/DetalePredmet")->activeSelf());
    EXPECT_EQ(player()->EndYPos, 1.5f);
}

TEST_F(LevelFixture, AfterAGameOverWithoutASaveTheSavedPositionIsIgnored) {
    boot(0);
    (*AllScore::_saveOnLevel)[1] = true;
    AllScore::_PlayerDiedAll = true;
    auto list = std::make_shared<game::SpawnPointList>();
    list->add(std::make_shared<game::PlayerSpaunPoint>(1, engine::Vec3{4, 1.5f, 9}));
    AllScore::_plspPoint->add(1, list);
    world->loadScene(1);
    step();
    EXPECT_EQ(playerAt(), spawnAt());
}

TEST_F(LevelFixture, TheLevelIsCompleteOnceWhenTheCountReachesTheNeed) {
    enter();
    auto* ads = this->ads();
    const int asked = ads->videosAsked;
    (*AllScore::_leveldetaleGet)[1] = level()->_DetalOnLevel;
    step(3);
    EXPECT_TRUE(level()->_lastadOk);
    EXPECT_EQ(ads->videosAsked, asked + 1);
    EXPECT_EQ(ZadanieEchLevelNewVar::_getDetal, level()->_DetalOnLevel);
    run(1);
    EXPECT_EQ(ads->videosAsked, asked + 1);  // the count stays equal; the step does not repeat
    run(2.1f);
    EXPECT_TRUE(level()->_nextLevOk);
    EXPECT_TRUE(menu().isInvoking("NextLevel"));
}

TEST_F(LevelFixture, ALevelThatNeedsNothingCompletesOnItsFirstFrame) {
    boot(0);
    world->loadScene(1);
    step();
    ASSERT_TRUE(level());
    // The designer's need is read every frame: 0 delivered of 0.
    level()->_DetalOnLevel = 0;
    level()->_lastadOk = false;
    step();
    EXPECT_TRUE(level()->_lastadOk);
}

TEST_F(LevelFixture, TheHandOverWaitsWhilePausedAndRetriesEveryTwoSeconds) {
    enter();
    menu().m_isPause = true;  // a panel holds the flag; game time keeps running
    level()->NextLevel();
    EXPECT_FALSE(level()->_nextLevOk);
    EXPECT_TRUE(level()->isInvoking("NextLevel"));
    run(2.1f);
    EXPECT_FALSE(level()->_nextLevOk);
    menu().m_isPause = false;
    run(2.1f);
    EXPECT_TRUE(level()->_nextLevOk);
}

// The side rooms are shut by their doors and by nothing else, in every difficulty (hard mode
// adds a barricade in the hall): rays across each doorway from the hall meet the door, and with
// the door's collider off they reach the room's far wall.
TEST_F(LevelFixture, TheRoomDoorsAloneShutTheDoorways) {
    struct Way {
        const char* door;
        float fromX, dirX, farWallX;
    };
    for (int difficulty : {0, -1}) {
        boot(0);
        world->findObjectOfType<game::LevelDifficul>()->_deficultID = difficulty;
        ASSERT_TRUE(world->loadSceneNow(1));
        step();
        EXPECT_EQ(level()->_hardLevel, difficulty < 0);
        engine::PhysicsWorld* ph = engine::physics(*world);
        ASSERT_TRUE(ph);
        for (const Way& way : {Way{"Door_Room", -1.5f, -1, -8.9f}, Way{"Door_Electric", 1.5f, 1, 8.9f}}) {
            engine::SceneObject* door = world->find(std::string("Level1/Level1_Items/") + way.door);
            ASSERT_TRUE(door) << way.door;
            for (float z : {7.45f, 8.0f, 8.55f})
                for (float y : {0.3f, 1.0f, 2.0f}) {
                    engine::RaycastHit hit;
                    ASSERT_TRUE(ph->raycast({way.fromX, y, z}, {way.dirX, 0, 0}, hit, 20)) << way.door << " z " << z << " y " << y;
                    EXPECT_EQ(hit.object.get(), door) << way.door << " z " << z << " y " << y << ": hit " << hit.object->name();
                }
            for (engine::Collider* c : door->getComponents<engine::Collider>()) c->setEnabled(false);
            step();
            engine::RaycastHit hit;
            ASSERT_TRUE(ph->raycast({way.fromX, 1.9f, 8.0f}, {way.dirX, 0, 0}, hit, 20));
            EXPECT_NEAR(hit.point.x, way.farWallX, 0.05f) << way.door << ": hit " << hit.object->name() << " (difficulty " << difficulty << ")";
        }
    }
}

TEST_F(LevelFixture, TheClockOfANegativeDifficultyRunsAnHourInTimeSpeedMinutes) {
    boot(0);
    world->findObjectOfType<game::LevelDifficul>()->_deficultID = -1;
    ASSERT_TRUE(world->loadSceneNow(1));
    level()->_timeSpeed = 1;  // an hour in one real minute: 60 clock seconds a second
    step();
    auto* clock = at<engine::Text>("All MENU/QEST_TEXT/Timer_Text");
    EXPECT_TRUE(level()->_hardLevel);
    EXPECT_TRUE(clock->enabled());
    EXPECT_EQ(clock->text, "59:58");  // the first frame already counts one clock second
    run(30);
    EXPECT_EQ(clock->text.substr(0, 3), "29:");
    engine::Ref<ZadanieEchLevelNewVar> before = level();
    run(30.5f);
    // Time is over without the details: the level restarts with a controller of its own.
    EXPECT_FALSE(before);
    EXPECT_EQ(world->activeScene(), 1);
    ASSERT_TRUE(level());
}

TEST_F(LevelFixture, TheClockStandsWithTimeSpeedZero) {
    boot(0);
    world->findObjectOfType<game::LevelDifficul>()->_deficultID = -1;
    world->loadScene(1);
    step();
    level()->_timeSpeed = 0;
    run(5);
    EXPECT_EQ(at<engine::Text>("All MENU/QEST_TEXT/Timer_Text")->text, "59:59");
}

TEST_F(LevelFixture, StartingLevelOneWithADeliveredDetailGivesDoorKey45) {
    auto keys = std::make_shared<std::vector<bool>>(50);
    boot(0);
    game::InventDoorKeys::setArray(keys);
    (*AllScore::_leveldetaleGet)[1] = 1;
    world->loadScene(1);
    step();
    EXPECT_TRUE((*keys)[45]);
    EXPECT_EQ(AllScore::KeySave, keys);
}

TEST_F(LevelFixture, ADeathWithCrystalsLeftRevivesAtTheSpawnPointAndClearsTheEnemies) {
    enter();
    engine::SceneObject& enemy = world->createObject("Scarecrow");
    enemy.setTag("Enemy");
    world->findWithTag("Player")->transform().setPosition({5, 1, 10});
    AllScore::CurentPlayerHelth = 2;
    game::FPSCharControlerPlayer::_playerdead = true;
    level()->DeadPlayer();
    EXPECT_TRUE(enemy.isDestroyed());
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead);
    EXPECT_EQ(playerAt(), spawnAt());
    EXPECT_FALSE(canvasOn("GAME_OVER"));
    EXPECT_FALSE(AllScore::_PlayerDiedAll);
}

TEST_F(LevelFixture, ADeathWithoutCrystalsEndsInTheGameOver) {
    enter();
    AllScore::CurentPlayerHelth = 0;
    AllScore::_levelSaveLoad = true;
    game::FPSCharControlerPlayer::_playerdead = true;
    const int asked = ads()->videosAsked;
    level()->DeadPlayer();
    EXPECT_TRUE(AllScore::_PlayerDiedAll);
    EXPECT_EQ(AllScore::_LevelIndex, 0);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
    EXPECT_FALSE(AllScore::_levelSaveLoad);
    EXPECT_EQ(ads()->videosAsked, asked + 1);
    EXPECT_TRUE(canvasOn("GAME_OVER"));
    step();
    EXPECT_EQ(world->time().timeScale, 0);
    EXPECT_EQ(playerAt(), spawnAt());
}

TEST_F(LevelFixture, TheInfoLineShowsItsTextForFourSecondsAfterTwo) {
    enter();
    auto* line = at<engine::Text>("All MENU/QEST_TEXT/QText");
    EXPECT_FALSE(line->enabled());
    level()->TextInfo(44);
    run(1.9f);
    EXPECT_FALSE(line->enabled());
    run(0.2f);
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(line->text, "No place to drop the item");
    run(4);
    EXPECT_FALSE(line->enabled());
}

// The revival removes every monster and runs every enemy spawner of the level again: the level
// has as many monsters afterwards, placed afresh by their spawners.
TEST_F(LevelFixture, RevivalRemovesTheMonstersAndEverySpawnerPlacesThemAgain) {
    boot(0);
    world->findObjectOfType<game::LevelDifficul>()->DifficulNow(2);
    world->loadScene(1);
    step(30);  // the spawners place one monster a frame
    ASSERT_FALSE(level()->_enemSp.empty());
    const auto before = world->findAllWithTag("Enemy");
    ASSERT_GE(before.size(), level()->_enemSp.size());
    std::vector<engine::Ref<engine::SceneObject>> old(before.begin(), before.end());
    for (const auto& s : level()->_enemSp) s->_HendPoint = true;
    AllScore::CurentPlayerHelth = 2;
    player()->DeadPlayer();
    level()->DeadPlayer();
    for (const auto& s : level()->_enemSp) EXPECT_FALSE(s->_HendPoint);
    step(30);
    for (const auto& o : old) EXPECT_FALSE(o) << "a monster of before the death is left";
    EXPECT_EQ(world->findAllWithTag("Enemy").size(), before.size());
}

TEST_F(LevelFixture, ASavedLevelKeepsItsFreshItemsAside) {
    // A level with a saved state comes back through the content registry; the items a fresh
    // start would show stay inactive.
    boot(0);
    (*AllScore::_saveOnLevel)[1] = true;
    ASSERT_TRUE(world->loadSceneNow(1));
    step();
    EXPECT_FALSE(at("Level1/DetalePredmet")->activeSelf());
    (*AllScore::_saveOnLevel)[1] = false;
    ASSERT_TRUE(world->loadSceneNow(1));
    step();
    EXPECT_TRUE(at("Level1/DetalePredmet")->activeSelf());
}

}  // namespace
}  // namespace flowtest
