// --scene N on the desktop: a level is entered the way a player enters it, from the main menu
// through its level choice once the privacy notice is accepted; the ending, which is no level,
// and the menu itself are built as they are.
#include <gtest/gtest.h>

#include "app/morvaneth/Setup.h"
#include "game/menu/FlowFixture.h"

namespace flowtest {
namespace {

class DesktopStart : public FlowFixture {};

TEST_F(DesktopStart, WhereEachSceneStarts) {
    struct Case {
        int scene, first, level;
    };
    const int ending = world->allSceneCount() - 1;
    ASSERT_GE(ending, world->sceneCount()) << "the ending lies outside the build list";
    for (const Case& c : {Case{0, 0, -1}, Case{1, 0, 1}, Case{3, 0, 3}, Case{5, 0, 5}, Case{ending, ending, -1}}) {
        app::Options o;
        o.scene = c.scene;
        o.sceneGiven = true;
        const app::DesktopStart s = app::desktopStart(*world, o);
        EXPECT_EQ(s.first, c.first) << "--scene " << c.scene;
        EXPECT_EQ(s.level, c.level) << "--scene " << c.scene;
    }
}

TEST_F(DesktopStart, TheLevelIsEnteredThroughTheMenuOnceThePrivacyNoticeIsAccepted) {
    boot(0);
    ASSERT_TRUE(canvasOn("Privacy_Policy_Canvas")) << "a first start asks first";
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(app::chooseLevel(*world, 3));
        step();
    }
    EXPECT_EQ(world->activeScene(), 0) << "the notice stays until the player accepts it";
    tapOn("All MENU/Privacy_Policy_Canvas/Panel/Ok");
    step();
    ASSERT_TRUE(game::AllScore::PrivasilinkOk);
    EXPECT_TRUE(app::chooseLevel(*world, 3));
    run(1.2f);
    step();
    EXPECT_EQ(world->activeScene(), 3) << "the level choice's fade, then the level";
    EXPECT_FALSE(app::chooseLevel(*world, 3)) << "once: in a level the menu chooses nothing";
}

}  // namespace
}  // namespace flowtest
