// The saving spot on the Watchmaker's stairs says "Game Saved" on the canvas it shares with the
// locked exit's count of details; the message shows alone, and the exit's count still shows
// when the exit asks for it.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/level/LevelExits.h"
#include "game/menu/FlowFixture.h"

namespace flowtest {
namespace {

class SaveMessage : public FlowFixture {
protected:
    void enterLevel(int n) {
        boot(0);
        menu().PrivasiOk();
        menu().ChouseLevel(n);
        run(1.1f);
        step();
        ASSERT_EQ(world->activeScene(), n);
        run(4);  // the level's own message is over
    }
    bool shown(const char* part) const {
        auto* g = at<engine::Graphic>(std::string("All MENU/INFoCanvas/") + part);
        return g && g->enabled();
    }
};

TEST_F(SaveMessage, TheSavingSpotShowsOnlyItsMessage) {
    enterLevel(3);
    engine::SceneObject* spot = at("Level3/Level3_Items/StairSave");
    ASSERT_TRUE(spot);
    engine::SceneObject* player = world->findWithTag("Player");
    ASSERT_TRUE(player);
    player->transform().setPosition(spot->transform().position() + engine::Vec3(0, 0.05f, 0));
    step(3);
    ASSERT_TRUE(canvasOn("INFoCanvas")) << "the spot saved and speaks";
    EXPECT_TRUE(shown("InfKeyText"));
    EXPECT_EQ(at<engine::Text>("All MENU/INFoCanvas/InfKeyText")->text, "Game Saved");
    EXPECT_FALSE(shown("InfDetalText")) << "no count of details beside it";
    EXPECT_FALSE(shown("InfDetal_Imaj")) << "nor the detail's picture";
    run(3.2f);
    EXPECT_FALSE(canvasOn("INFoCanvas")) << "the message goes after 3 s";
}

TEST_F(SaveMessage, TheLockedExitStillShowsItsCount) {
    enterLevel(1);
    auto* exit = world->findObjectOfType<game::ZonaDoorActivate>();
    ASSERT_TRUE(exit) << "the chapel's locked exit";
    engine::SceneObject* player = world->findWithTag("Player");
    player->transform().setPosition(exit->transform().position());
    step(3);
    ASSERT_TRUE(canvasOn("INFoCanvas"));
    EXPECT_TRUE(shown("InfDetalText"));
    EXPECT_TRUE(shown("InfDetal_Imaj"));
    EXPECT_EQ(at<engine::Text>("All MENU/INFoCanvas/InfDetalText")->text, "0/" + std::to_string(exit->_detalNeed));
}

}  // namespace
}  // namespace flowtest
