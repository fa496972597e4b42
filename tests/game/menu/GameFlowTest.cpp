// Scene changes of the game flow: the persistent objects, quitting and the background, the
// level choice's reset branch, the test scene setting and the additional level.
#include "game/menu/FlowFixture.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/ALLAudio.h"
#include "game/menu/ChouseLevelDetalInfo.h"
#include "game/menu/LevelDifficul.h"

namespace flowtest {
namespace {

using game::AllScore;

int rootsNamed(const engine::World& w, const std::string& name) {
    int n = 0;
    for (const engine::SceneObject* r : w.roots()) n += r->name() == name;
    return n;
}

TEST_F(FlowFixture, ThePersistentObjectsOfAReloadedMenuRemoveThemselves) {
    boot(0);
    menu().PrivasiOk();
    engine::SceneObject* first = at("All MENU");
    engine::SceneObject* player = world->findWithTag("Player");
    world->loadScene(0);
    step();
    EXPECT_EQ(at("All MENU"), first);
    EXPECT_EQ(world->findWithTag("Player"), player);
    for (const char* name : {"All MENU", "INVENTAR", "MUSIK_LEVEL", "Player"}) EXPECT_EQ(rootsNamed(*world, name), 1) << name;
    // The first one's canvases, banner and fade still work.
    menu().NextLevel();  // from scene 0: saves, loads level 1 and shows the banner
    EXPECT_TRUE(at("All MENU/FADE_CONVAS/LevelNow")->activeSelf());
    step();
    EXPECT_EQ(world->activeScene(), 1);
    EXPECT_EQ(rootsNamed(*world, "All MENU"), 1);
    menu().FadeDarkOn();
    EXPECT_TRUE(at<engine::RawImage>("All MENU/FADE_CONVAS/FadeImag")->raycastTarget);
}

// The levels are the scenes 1 to _aLLlevelInfo, each with its level controller; the banner's
// count and the full reset follow that number, and no other scene (an ending) is a level.
TEST_F(FlowFixture, TheLevelCountMatchesTheLevelsOfTheBuildList) {
    constexpr int kAdditionalLevel = 5;
    boot(0);
    const int levels = menu()._aLLlevelInfo;
    std::vector<int> withController;
    for (int scene = 1; scene < world->sceneCount(); ++scene) {
        ASSERT_TRUE(world->loadSceneNow(scene));
        if (level()) withController.push_back(scene);
    }
    std::vector<int> expected;
    for (int scene = 1; scene <= levels; ++scene) expected.push_back(scene);
    if (world->sceneCount() > kAdditionalLevel && levels < kAdditionalLevel) expected.push_back(kAdditionalLevel);
    EXPECT_EQ(withController, expected) << "scenes with a level controller against _aLLlevelInfo " << levels;
    // The scenes outside the build list (the endings) load, and none of them is a level.
    ASSERT_GT(world->allSceneCount(), world->sceneCount());
    for (int scene = world->sceneCount(); scene < world->allSceneCount(); ++scene) {
        ASSERT_TRUE(world->loadSceneNow(scene)) << scene;
        EXPECT_FALSE(level()) << scene;
    }

    // The full reset clears the count of every level, the last one included.
    for (int scene = 0; scene <= levels; ++scene) (*AllScore::_leveldetaleGet)[size_t(scene)] = 3;
    menu().StartNEWGame();
    for (int scene = 0; scene <= levels; ++scene) EXPECT_EQ((*AllScore::_leveldetaleGet)[size_t(scene)], 0) << scene;
}

TEST_F(FlowFixture, ALevelStartedDirectlyKeepsItsOwnCopiesAndShowsTheGameCanvases) {
    boot(1);
    EXPECT_EQ(rootsNamed(*world, "All MENU"), 1);
    EXPECT_TRUE(canvasOn("QEST_TEXT"));
    EXPECT_TRUE(canvasOn("Helth"));
    EXPECT_FALSE(canvasOn("START_MENU"));
    EXPECT_EQ(AllScore::_LevelIndex, 1);
    ASSERT_TRUE(level());
    EXPECT_TRUE(level()->_startCecundum);
}

TEST_F(FlowFixture, QuittingInALevelWithCrystalsSavesTheLevel) {
    enterLevelOne();
    menu().ExitGame();
    EXPECT_TRUE((*AllScore::_saveOnLevel)[1]);
    EXPECT_TRUE(AllScore::_levelSaveOK);
    EXPECT_TRUE(fs::exists(progressFile()));
    EXPECT_TRUE(fs::exists(menuFile()));
    EXPECT_TRUE(engine::platform(*world).quitRequested());
}

TEST_F(FlowFixture, QuittingWithoutCrystalsWritesOnlyTheMenuSettings) {
    enterLevelOne();
    AllScore::CurentPlayerHelth = 0;
    fs::remove(menuFile());
    menu().ExitGame();
    EXPECT_FALSE(fs::exists(progressFile()));
    EXPECT_TRUE(fs::exists(menuFile()));
    EXPECT_FALSE(AllScore::_levelSaveOK);
    EXPECT_TRUE(engine::platform(*world).quitRequested());
}

struct BackgroundCase {
    int scene;
    int crystals;
    bool paused;
    bool saves;
};
class Background : public FlowFixture, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(Background, SavesOnlyWhenGoingAwayFromALevelWithCrystals) {
    const BackgroundCase c = GetParam();
    if (c.scene == 0) {
        boot(0);
    } else {
        enterLevelOne();
    }
    fs::remove(menuFile());
    AllScore::CurentPlayerHelth = c.crystals;
    world->setApplicationPaused(c.paused);
    EXPECT_EQ(fs::exists(progressFile()), c.saves);
    EXPECT_EQ(fs::exists(menuFile()), c.saves);
}

INSTANTIATE_TEST_SUITE_P(Cases, Background,
                         ::testing::Values(BackgroundCase{1, 3, true, true}, BackgroundCase{1, 3, false, false},
                                           BackgroundCase{1, 0, true, false}, BackgroundCase{0, 3, true, false}));

// After a game over (no progress file to read) the progress is reset and the game goes on from
// the level it was lost in; the game over cleared that index, and the chosen level is entered
// then, never the main menu with a level's controls over it.
TEST_F(FlowFixture, LevelChoiceAfterAGameOverWithoutAFileResetsAndEntersALevel) {
    struct Case {
        int lostIn, chosen, entered;
    };
    for (const Case c : {Case{0, 3, 3}, Case{2, 3, 2}}) {
        boot(0);
        AllScore::_PlayerDiedAll = true;
        AllScore::_LevelIndex = c.lostIn;
        AllScore::_ghostKristall = 4;
        menu().ChouseLevel(c.chosen);
        run(1.05f);
        step();
        EXPECT_EQ(world->activeScene(), c.entered) << c.lostIn;
        EXPECT_EQ(AllScore::_ghostKristall, 0);
        EXPECT_EQ(at<engine::Text>("All MENU/FADE_CONVAS/LevelNow/Text")->text, "LEVEL - " + std::to_string(c.chosen) + " / 5");
        EXPECT_TRUE(canvasOn("QEST_TEXT"));
        EXPECT_FALSE(canvasOn("START_MENU"));
    }
}

// A choice that names no level of the build list (the menu, an ending, past the end) changes
// nothing: no fade that never lifts, the panel stays.
TEST_F(FlowFixture, LevelChoiceOfASceneThatIsNoLevelIsRefused) {
    boot(0);
    menu().OpenChouseLevelPanel();
    for (int scene : {0, world->sceneCount(), 40, -1}) {
        menu().ChouseLevel(scene);
        run(1.2f);
        EXPECT_EQ(world->activeScene(), 0) << scene;
        EXPECT_FALSE(at<engine::RawImage>("All MENU/FADE_CONVAS/FadeImag")->raycastTarget) << scene;
        EXPECT_TRUE(canvasOn("ChousLevelCanvas")) << scene;
    }
}

TEST_F(FlowFixture, NewGameWithTheTestSceneStillShowsLevelOne) {
    boot(0);
    menu()._TestSelectScene = true;
    menu()._namberSceneTest = 2;
    menu().ContGm();
    EXPECT_EQ(AllScore::_LevelIndex, 2);
    EXPECT_EQ(at<engine::Text>("All MENU/FADE_CONVAS/LevelNow/Text")->text, "LEVEL - 1 / 5");
    step();
    EXPECT_EQ(world->activeScene(), 2);
}

TEST_F(FlowFixture, ANewGameClearsTheCountsOfTheLevelsItsOwnControllerKnows) {
    boot(0);
    // Another world's controller, made later, knows fewer levels: it does not decide here.
    engine::World other{engine::Project{}};
    auto& otherMenu = other.createObject("All MENU").addComponent<game::MenuGlav>();
    otherMenu._aLLlevelInfo = 1;
    other.step(kDt);
    menu()._aLLlevelInfo = 4;
    *AllScore::_leveldetaleGet = {1, 1, 1, 1, 1, 1};
    menu().StartNEWGame();
    EXPECT_EQ(*AllScore::_leveldetaleGet, (std::vector<int>{0, 0, 0, 0, 0, 1}));
    *AllScore::_leveldetaleGet = {1, 1, 1, 1, 1, 1};
    otherMenu.StartNEWGame();
    EXPECT_EQ(*AllScore::_leveldetaleGet, (std::vector<int>{0, 0, 1, 1, 1, 1}));
}

TEST_F(FlowFixture, TheTestSceneSettingIsClearedAtStartUp) {
    ASSERT_TRUE(world->loadSceneNow(0));
    menu()._TestSelectScene = true;
    step();
    EXPECT_FALSE(menu()._TestSelectScene);
}

TEST_F(FlowFixture, TheAdditionalLevelsContinueDoesNothingInAFreshRun) {
    boot(0);
    menu().DopLevelsaveDownload();
    run(2.5f);
    EXPECT_EQ(world->activeScene(), 0);
    EXPECT_FALSE(at<engine::RawImage>("All MENU/FADE_CONVAS/FadeImag")->raycastTarget);
    EXPECT_FALSE(AllScore::_levelSaveLoad);
}

TEST_F(FlowFixture, DifficultyOutOfRangeChangesNothingButRebuildsTheList) {
    boot(0);
    auto* d = world->findObjectOfType<game::LevelDifficul>();
    d->DifficulNow(1);
    EXPECT_EQ(d->_deficultID, 1);
    game::Leng_select::RULang();
    d->DifficulNow(5);
    EXPECT_EQ(d->_deficultID, 1);
    EXPECT_EQ(AllScore::DifficultLevel, 1);
    EXPECT_EQ(d->difficulList.at(1), "Легкий");
}

TEST_F(FlowFixture, LevelChoiceOpensEveryLevelFromTwoOn) {
    boot(0);
    auto* panel = world->findObjectOfType<game::ChouseLevelDetalInfo>();
    ASSERT_TRUE(panel);
    // Three more level buttons, all switched off by the designer.
    std::vector<engine::Ref<engine::SceneObject>> buttons{nullptr};
    std::vector<engine::Ref<engine::Text>> texts{nullptr};
    for (int i = 1; i <= 4; ++i) {
        engine::SceneObject& b = world->createObject("L" + std::to_string(i));
        b.addComponent<engine::Button>().setEnabled(false);
        texts.emplace_back(&b.addComponent<engine::Text>());
        buttons.emplace_back(&b);
    }
    panel->_LevelImag = buttons;
    panel->_Text_Detal_OnLevel = texts;
    (*AllScore::_leveldetaleGet)[3] = 4;
    panel->UpTextDetal();
    EXPECT_FALSE(buttons[1]->getComponent<engine::Button>()->enabled());
    for (int i = 2; i <= 4; ++i) {
        EXPECT_TRUE(buttons[size_t(i)]->getComponent<engine::Button>()->enabled()) << i;
        EXPECT_TRUE((*AllScore::LevelADSOpen)[size_t(i)]) << i;
    }
    EXPECT_FALSE((*AllScore::LevelADSOpen)[1]);
    EXPECT_EQ(texts[1]->text, "0/10");
    EXPECT_EQ(texts[3]->text, "4/11");
}

TEST_F(FlowFixture, ClockChimeByIndexAndTheDangerMusicSwitch) {
    boot(0);
    auto* a = world->findObjectOfType<game::ALLAudio>();
    ASSERT_TRUE(a);
    auto* source = a->_aSurse.get();
    ASSERT_TRUE(source);
    a->ClockChime(int(a->_clockchime.size()));  // one past the chimes
    EXPECT_FALSE(source->isPlaying());
    a->ClockChime(0);  // scene 0 has no chime
    EXPECT_FALSE(source->isPlaying());
    a->ClockChime(1);
    step();
    EXPECT_TRUE(source->isPlaying());
    a->audioDangeros = false;
    a->DengClip();
    step();
    EXPECT_FALSE(source->isPlaying());
    a->audioDangeros = true;
    a->DengClip();
    step();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(FlowFixture, GameOverStopsTheDangerMusic) {
    enterLevelOne();
    auto* a = world->findObjectOfType<game::ALLAudio>();
    a->audioDangeros = true;
    a->DengClip();
    step();
    ASSERT_TRUE(a->_aSurse->isPlaying());
    menu().MGameOver();
    step();
    EXPECT_FALSE(a->audioDangeros);
    EXPECT_FALSE(a->_aSurse->isPlaying());
    EXPECT_TRUE(canvasOn("GAME_OVER"));
    EXPECT_EQ(mixer("MusikVol"), -80);
}

}  // namespace
}  // namespace flowtest
