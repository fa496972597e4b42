// How the game's components find each other: paths on the real menu, the path rule for a
// first name that several objects share, and a missing link logged once with the caller, the
// name and the scene.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/Links.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/LevelDifficul.h"
#include "game/menu/MenuGlav.h"
#include "game/ui/FixedButton.h"
#include "game/ui/JoystikMenu.h"
#include "game/menu/FlowFixture.h"

namespace flowtest {
namespace {

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct PathCase {
    const char* path;
    const char* expected;  // the path of the object found (findPathAny), or null for none
};

class LinksPaths : public FlowFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(LinksPaths, OnTheMainMenu) {
    boot(0);
    game::AllScore::_TogleHand = true;  // the left-hand layout is the one shown
    world->findObjectOfType<game::JoystikMenu>()->HandChang(true);
    const PathCase& c = GetParam();
    engine::SceneObject* expected = c.expected ? at(c.expected) : nullptr;
    if (c.expected) {
        ASSERT_NE(expected, nullptr) << c.expected << " is not in the menu scene";
    }
    EXPECT_EQ(game::links::findPath(*world, c.path), expected) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Menu, LinksPaths,
    ::testing::Values(PathCase{"All MENU/QEST_TEXT", "All MENU/QEST_TEXT"},
                      PathCase{"QEST_TEXT", "All MENU/QEST_TEXT"},  // a plain name, anywhere
                      // A path that does not start at a root: below the object of its first name.
                      PathCase{"START_MENU/Text_ForLevel_Info", "All MENU/START_MENU/Text_ForLevel_Info"},
                      PathCase{"JOYSTICK_can/HandLeft", "All MENU/JOYSTICK_can/HandLeft"},
                      // The layout not shown is inactive: not found.
                      PathCase{"JOYSTICK_can/HandRight", nullptr},
                      PathCase{"START_MENU/NoSuchChild", nullptr},
                      PathCase{"NoSuchRoot/QEST_TEXT", nullptr}));

TEST(LinksPathRule, EveryActiveObjectOfTheFirstNameIsTriedInSceneOrder) {
    engine::World w{engine::Project{}};
    engine::SceneObject& a = w.createObject("Root A");
    engine::SceneObject& b = w.createObject("Root B");
    engine::SceneObject& c = w.createObject("Root C");
    // Three objects named "Group": the first has no "Leaf", the second is inactive, the third
    // has one.
    w.createObject("Group", &a);
    engine::SceneObject& hidden = w.createObject("Group", &b);
    w.createObject("Leaf", &hidden);
    hidden.setActive(false);
    engine::SceneObject& shown = w.createObject("Group", &c);
    engine::SceneObject& leaf = w.createObject("Leaf", &shown);
    EXPECT_EQ(game::links::findPath(w, "Group/Leaf"), &leaf);
    leaf.setActive(false);
    EXPECT_EQ(game::links::findPath(w, "Group/Leaf"), nullptr) << "an inactive hit is no hit";
}

TEST_F(FlowFixture, AMissingLinkIsLoggedOnceWithTheCallerTheNameAndTheScene) {
    enterLevelOne();
    game::ZadanieEchLevelNewVar& caller = *level();
    const size_t before = game::links::missingCount(*world);
    engine::LogCapture log;
    EXPECT_EQ(game::links::findPath(caller, "NoSuchLamp"), nullptr);
    EXPECT_EQ(game::links::componentAt<engine::Text>(caller, "NoSuchLamp"), nullptr);
    EXPECT_EQ(game::links::componentAt<game::FixedButton>(caller, "All MENU/QEST_TEXT"), nullptr);
    const std::string line = "ZadanieEchLevelNewVar on '" + caller.object().path() +
                             "': no object 'NoSuchLamp' in scene 1 (scenes/level1.json)";
    EXPECT_EQ(occurrences(log.text(), line), 1u) << log.text();
    EXPECT_EQ(occurrences(log.text(), "'All MENU/QEST_TEXT' in scene 1"), 1u) << "found, but without the component asked for";
    EXPECT_EQ(game::links::missingCount(*world), before + 2);

    // The same scene loaded again: already said. Another caller type: said for it.
    menu().MRestartLevel();
    step();
    ASSERT_EQ(world->activeScene(), 1);
    EXPECT_EQ(game::links::findPath(*level(), "NoSuchLamp"), nullptr);
    EXPECT_EQ(occurrences(log.text(), "no object 'NoSuchLamp'"), 1u) << log.text();
    EXPECT_EQ(game::links::findPath(menu(), "NoSuchLamp"), nullptr);
    EXPECT_EQ(occurrences(log.text(), "MenuGlav on 'All MENU': no object 'NoSuchLamp' in scene 1"), 1u) << log.text();
}

TEST_F(FlowFixture, ACallByNameToAMissingTypeOrOperationIsRefusedAndLogged) {
    boot(0);
    game::MenuGlav& m = menu();
    engine::LogCapture log;
    // A real operation works by name, with and without its argument.
    m.m_isPause = false;
    EXPECT_TRUE(game::links::callOp(m, m, "PauseoOnOff"));
    EXPECT_TRUE(m.m_isPause);
    EXPECT_TRUE(game::links::callOp(m, m, "MusicMix", engine::Value(-20.0f)));
    EXPECT_EQ(mixer("MusikVol"), -20);
    // A missing one is refused, said once.
    EXPECT_FALSE(game::links::callOp(m, m, "NoSuchOperation"));
    EXPECT_FALSE(game::links::callOp(m, m, "NoSuchOperation", engine::Value(1)));
    EXPECT_EQ(occurrences(log.text(), "no operation of MenuGlav 'NoSuchOperation'"), 1u) << log.text();
    // A component by a registered name that is not there, and a type the game does not have.
    EXPECT_EQ(game::links::componentOn(m, m.object(), "Kompas"), nullptr);
    EXPECT_TRUE(log.contains("no component on 'All MENU' of type 'Kompas' in scene 0 (scenes/menu.json)")) << log.text();
    EXPECT_EQ(game::links::componentOn(m, m.object(), "LevelDifficul"), m.getComponent<game::LevelDifficul>());
    EXPECT_EQ(game::links::componentOn(m, m.object(), "NoSuchType"), nullptr);
    EXPECT_TRUE(log.contains("no component type 'NoSuchType' in scene 0 (scenes/menu.json)")) << log.text();
}

TEST_F(FlowFixture, TwoWorldsKeepTheirOwnControllersAndReports) {
    boot(0);
    // A second world beside the game's, with a game-flow controller of its own.
    engine::World other{engine::Project{}};
    auto& otherMenu = other.createObject("All MENU").addComponent<game::MenuGlav>();
    other.step(kDt);
    EXPECT_EQ(game::links::menu(other), &otherMenu);
    EXPECT_EQ(game::links::menu(*world), &menu());
    engine::LogCapture log;
    game::links::findPath(menu(), "NoSuchLamp");
    game::links::findPath(otherMenu, "NoSuchLamp");
    EXPECT_EQ(occurrences(log.text(), "no object 'NoSuchLamp'"), 2u) << log.text();
}

}  // namespace
}  // namespace flowtest
