// The ways between the levels on the desktop, as a player sees them: the main menu with its
// additional-level button and panel, the level choice with every level, the game end after the
// story's last level and the ending it leads to. The frames are kept in shotsDir() (flow_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ContentShotFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/AllScore.h"

namespace {

bool inside(const Rect& r, float w, float h) { return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h; }
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class FlowShot : public ContentShot {
protected:
    std::string shotPrefix() const override { return "flow"; }
    void tap(const std::string& path) {
        ui(world()).layout();
        const auto c = ui(world()).centerOf(*at(path));
        ASSERT_TRUE(c) << path << " is not laid out";
        ui(world()).tap(*c);
        step();
    }
    // Every one of `paths` lies on the screen and none covers another.
    void expectApart(const std::vector<std::string>& paths) {
        std::vector<Rect> rects;
        for (const std::string& p : paths) {
            rects.push_back(rectOf(p));
            EXPECT_TRUE(inside(rects.back(), kWidth, kHeight)) << p << " runs off the screen";
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(overlap(rects[i], rects[j])) << paths[i] << " covers " << paths[j];
    }
};

TEST_F(FlowShot, TheMainMenuOffersTheAdditionalLevelAndTheLevelChoiceEveryLevel) {
    openMainMenu();
    draw("menu");
    std::vector<std::string> buttons;
    for (const char* b : {"NewGame", "Continue", "SelectLocation", "AdditionalLevel", "Help", "Quit"})
        buttons.push_back(std::string("All MENU/START_MENU/Buttons/") + b);
    expectApart(buttons);

    tap("All MENU/START_MENU/Buttons/AdditionalLevel");
    ASSERT_TRUE(at("All MENU/START_MENU/Dop_LEVEL_INFO_Panel")->activeInHierarchy());
    draw("additional_level_panel");
    expectApart({"All MENU/START_MENU/Dop_LEVEL_INFO_Panel/Yes", "All MENU/START_MENU/Dop_LEVEL_INFO_Panel/Continue",
                 "All MENU/START_MENU/Dop_LEVEL_INFO_Panel/No"});
    tap("All MENU/START_MENU/Dop_LEVEL_INFO_Panel/No");
    ASSERT_FALSE(at("All MENU/START_MENU/Dop_LEVEL_INFO_Panel")->activeInHierarchy());

    tap("All MENU/START_MENU/Buttons/SelectLocation");
    ASSERT_TRUE(at("All MENU/ChousLevelCanvas")->getComponent<Canvas>()->enabled());
    draw("level_choice");
    std::vector<std::string> tiles;
    const char* counts[] = {"0/10", "0/8", "0/11", "0/13", "0/19"};
    for (int i = 1; i <= 5; ++i) {
        const std::string tile = "All MENU/ChousLevelCanvas/Levels/Level" + std::to_string(i);
        tiles.push_back(tile);
        EXPECT_EQ(at(tile + "/Details")->getComponent<engine::Text>()->text, counts[i - 1]);
    }
    tiles.push_back("All MENU/ChousLevelCanvas/MainMenu");
    expectApart(tiles);
}

// The main menu's background is an opaque panel over the whole screen: the world behind it is
// not drawn at all, and the frame looks as it does with the world drawn under the panel.
// Anything that lets the world show through (a see-through colour, a picture with clear texels,
// a partial fill, a panel short of the screen) draws the world again.
TEST_F(FlowShot, AnOpaqueBackgroundSparesTheWorldBehindIt) {
    openMainMenu();
    engine::Image* bg = at("All MENU/START_MENU/Background")->getComponent<engine::Image>();
    ASSERT_TRUE(bg);
    const render::gl::Image covered = draw("menu_covered");
    EXPECT_FALSE(frontend_->worldDrawn());

    // All but opaque: the world is drawn, and barely shows.
    const engine::Color opaque = bg->color;
    bg->color.a = 0.999f;
    step();
    const render::gl::Image drawnUnder = draw("menu_world_under");
    EXPECT_TRUE(frontend_->worldDrawn());
    int worst = 0;
    for (size_t i = 0; i < covered.rgba.size(); ++i) worst = std::max(worst, std::abs(int(covered.rgba[i]) - int(drawnUnder.rgba[i])));
    EXPECT_LE(worst, 1) << "the cleared screen differs from the panel drawn over the world";
    bg->color = opaque;

    struct Case {
        const char* what;
        std::function<void()> change, undo;
    } cases[] = {
        {"a picture", [&] { bg->sprite.name = "vignette"; }, [&] { bg->sprite.name.clear(); }},
        {"a partial fill", [&] { bg->type = engine::ImageType::Filled; bg->fillAmount = 0.5f; }, [&] { bg->type = engine::ImageType::Simple; }},
        {"short of the screen", [&] { at("All MENU/START_MENU/Background")->getComponent<engine::RectTransform>()->sizeDelta = {-200, 0}; },
         [&] { at("All MENU/START_MENU/Background")->getComponent<engine::RectTransform>()->sizeDelta = {0, 0}; }},
    };
    for (const Case& c : cases) {
        c.change();
        step();
        draw("menu_not_covered");
        EXPECT_TRUE(frontend_->worldDrawn()) << c.what;
        c.undo();
        step();
        draw("menu_covered_again");
        EXPECT_FALSE(frontend_->worldDrawn()) << "after " << c.what;
    }
}

TEST_F(FlowShot, TheStorysLastLevelEndsInTheGameEndAndItsEnding) {
    openMainMenu();
    menu().ChouseLevel(4);
    run(1.1f);
    step();
    ASSERT_EQ(world().activeScene(), 4);
    run(4);
    (*game::AllScore::_leveldetaleGet)[4] = 13;
    run(6.5f);
    ASSERT_TRUE(at("All MENU/GAME_END")->getComponent<Canvas>()->enabled());
    draw("game_end");
    expectApart({"All MENU/GAME_END/Continue", "All MENU/GAME_END/MainMenu", "All MENU/GAME_END/Quit"});

    tap("All MENU/GAME_END/Continue");
    step();
    ASSERT_EQ(world().activeScene(), world().sceneCount());
    run(2);
    ASSERT_TRUE(at("Ending/EndCanvas/EndPanel")->activeInHierarchy());
    draw("ending");
    expectApart({"Ending/EndCanvas/EndPanel/MainMenu"});
}

}  // namespace
