// A save file that cannot be read at start is replaced by its backup, and the player is told so
// in the menu's information panel, in the language in force; an intact save tells nothing.
#include <fstream>
#include <set>

#include "game/menu/FlowFixture.h"
#include "game/state/SaveLoad.h"
#include "game/ui/SaveNotices.h"

namespace flowtest {
namespace {

class SaveNotice : public FlowFixture {
protected:
    // Ends this run and starts the game again on the same data folder, as a player does.
    void restart() {
        app.reset();
        freshRun();
        std::vector<std::string> errors;
        app = engine::makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        ASSERT_TRUE(app);
        world = app->world.get();
        world->environment().dataDir = dir.string();
        world->environment().language = "en";
        boot(0);
    }
    engine::SceneObject* panel() const { return world->find("All MENU/TextHelpConvas/InformPanel"); }
    std::string panelText() const {
        auto* t = panel() ? panel()->getComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : "";
    }
};

TEST_F(SaveNotice, ADamagedMenuFileIsReplacedByItsBackupAndThePlayerIsTold) {
    boot(0);
    auto* save = world->findObjectOfType<game::SaveLoad>();
    ASSERT_TRUE(save);
    game::AllScore::PrivasilinkOk = true;
    save->SaveMenu();
    save->SaveMenu();  // the first becomes the backup
    const std::string file = save->menuPath();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a save file";

    restart();
    ASSERT_TRUE(panel());
    EXPECT_TRUE(panel()->activeInHierarchy());
    EXPECT_EQ(panelText(), std::string(game::saveRestoredNotice(game::Leng_select::_langSelekt)));
    EXPECT_TRUE(fs::exists(file + ".bad")) << "the damaged file is kept aside";
}

TEST_F(SaveNotice, AnIntactSaveTellsNothing) {
    boot(0);
    auto* save = world->findObjectOfType<game::SaveLoad>();
    ASSERT_TRUE(save);
    game::AllScore::PrivasilinkOk = true;
    save->SaveMenu();
    save->SaveMenu();
    restart();
    EXPECT_NE(panelText(), std::string(game::saveRestoredNotice(game::Leng_select::_langSelekt)));
}

TEST(SaveNoticeTexts, EveryLanguageHasItsOwnWords) {
    std::set<std::string_view> seen;
    for (int code = 1; code <= 5; ++code) {
        EXPECT_FALSE(game::saveRestoredNotice(code).empty()) << code;
        seen.insert(game::saveRestoredNotice(code));
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(game::saveRestoredNotice(0), game::saveRestoredNotice(2));  // English where none is chosen
}

}  // namespace
}  // namespace flowtest
