// Every level of the build list entered as a player enters it, from the level choice, in each
// difficulty: the difficulty chosen in the main menu, the first level from the main menu's level
// choice, each next one from the level choice of the pause menu, back to the main menu from the
// last. Each level starts with its own count of details, the content of the difficulty and the
// player in control, and nothing on the way logs a warning or an error.
#include "game/menu/FlowFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/menu/LevelDifficul.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace flowtest {
namespace {

using game::AllScore;

class EveryLevel : public FlowFixture, public ::testing::WithParamInterface<int> {
protected:
    void pressEscape() {
        engine::input(*world).setKey(engine::Key::Escape, true);
        step();
        engine::input(*world).setKey(engine::Key::Escape, false);
        step();
    }
};

TEST_P(EveryLevel, EntersFromTheLevelChoiceWithoutAWarning) {
    const int difficulty = GetParam();
    const int need[] = {0, 10, 8, 11, 13, 19};
    boot(0);
    engine::LogCapture log;
    tapOn("All MENU/Privacy_Policy_Canvas/Panel/Ok");
    world->findObjectOfType<game::LevelDifficul>()->DifficulNow(difficulty);
    step();
    EXPECT_EQ(AllScore::_ghostOK, difficulty == 0);
    tapOn("All MENU/START_MENU/Buttons/SelectLocation");
    ASSERT_EQ(world->sceneCount(), 6);
    for (int lev = 1; lev < world->sceneCount(); ++lev) {
        SCOPED_TRACE("level " + std::to_string(lev));
        if (lev > 1) {
            pressEscape();
            ASSERT_TRUE(canvasOn("PAUSE_Convas"));
            tapOn("All MENU/PAUSE_Convas/PausePanel/SelectLocation");
        }
        ASSERT_TRUE(canvasOn("ChousLevelCanvas"));
        // Each level draws from the same seed, whatever the levels before it drew.
        world->random().reseed(2);
        const std::string tile = "All MENU/ChousLevelCanvas/Levels/Level" + std::to_string(lev);
        EXPECT_EQ(at<engine::Text>(tile + "/Details")->text, "0/" + std::to_string(need[lev]));
        tapOn(tile);
        run(1.1f);
        ASSERT_EQ(world->activeScene(), lev);
        EXPECT_EQ(at<engine::Text>("All MENU/FADE_CONVAS/LevelNow/Text")->text, "LEVEL - " + std::to_string(lev) + " / 5");
        run(3.5f);
        ASSERT_TRUE(level());
        EXPECT_EQ(level()->_DetalOnLevel, need[lev]);
        EXPECT_EQ(level()->_ghostLevel, difficulty == 0);
        EXPECT_EQ(level()->_esyLevel, difficulty == 1);
        EXPECT_EQ(AllScore::_LevelIndex, lev);
        EXPECT_TRUE(world->findWithTag("Player")->getComponent<game::FPSCharControlerPlayer>()->enabled());
        EXPECT_TRUE(canvasOn("QEST_TEXT"));
        EXPECT_FALSE(at<engine::RawImage>("All MENU/FADE_CONVAS/FadeImag")->raycastTarget);
    }
    pressEscape();
    tapOn("All MENU/PAUSE_Convas/PausePanel/MainMenu");
    run(1.1f);
    EXPECT_EQ(world->activeScene(), 0);
    EXPECT_TRUE(canvasOn("START_MENU"));
    EXPECT_FALSE(log.contains("error: ")) << log.text();
    EXPECT_FALSE(log.contains("warning: ")) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Difficulties, EveryLevel, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(info.param == 0 ? "Ghost" : info.param == 1 ? "Easy" : "Hard"); });

}  // namespace
}  // namespace flowtest
