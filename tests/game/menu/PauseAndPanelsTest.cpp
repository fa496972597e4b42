// The pause, the mixer, the information panel, the fade over the buttons and the in-game panels.
#include "game/menu/FlowFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/CameraFPS.h"
#include "game/ui/DesktopOptions.h"

namespace flowtest {
namespace {

using game::AllScore;

// The desktop switches between touch and keyboard-and-mouse play at any time: the game-flow
// controller's flags, the touch controls and the pointer follow at once.
TEST_F(FlowFixture, SwitchingTheControlsInALevelTakesEffectAtOnce) {
    enterLevelOne();
    engine::Canvas* touch = at("All MENU/JOYSTICK_can")->getComponent<engine::Canvas>();
    ASSERT_TRUE(touch->enabled()) << "a level starts in touch mode";
    game::setKeyboardMode(*world, true);
    EXPECT_TRUE(menu()._androiOff);
    EXPECT_TRUE(menu()._cursorOff);
    EXPECT_FALSE(touch->enabled());
    engine::input(*world).cursorVisible = false;
    engine::input(*world).cursorLocked = true;
    game::setKeyboardMode(*world, false);
    EXPECT_FALSE(menu()._androiOff);
    EXPECT_FALSE(menu()._cursorOff);
    EXPECT_TRUE(touch->enabled());
    EXPECT_TRUE(engine::input(*world).cursorVisible) << "the pointer presses the touch controls";
    EXPECT_FALSE(engine::input(*world).cursorLocked);
}

TEST_F(FlowFixture, PauseMutesBothGroupsAndResumeRestoresThem) {
    enterLevelOne();
    EXPECT_EQ(mixer("MusikVol"), 0);
    EXPECT_EQ(mixer("SoundEffectVoll"), 0);
    engine::input(*world).setKey(engine::Key::Escape, true);
    step();
    engine::input(*world).setKey(engine::Key::Escape, false);
    step();
    EXPECT_TRUE(menu().m_isPause);
    EXPECT_EQ(world->time().timeScale, 0);
    EXPECT_EQ(mixer("MusikVol"), -80);
    EXPECT_EQ(mixer("SoundEffectVoll"), -80);
    EXPECT_TRUE(engine::input(*world).cursorVisible);
    EXPECT_FALSE(engine::input(*world).cursorLocked);
    engine::input(*world).setKey(engine::Key::Escape, true);
    step();
    EXPECT_FALSE(menu().m_isPause);
    EXPECT_EQ(world->time().timeScale, 1);
    EXPECT_EQ(mixer("MusikVol"), 0);
    EXPECT_EQ(mixer("SoundEffectVoll"), 0);
}

TEST_F(FlowFixture, EffectsLevelIsForcedEveryFrame) {
    boot(0);
    menu().SFXMix(-30);
    EXPECT_EQ(mixer("SoundEffectVoll"), -30);
    step();
    EXPECT_EQ(mixer("SoundEffectVoll"), 0);
    menu().MusicMix(-12);
    step();
    EXPECT_EQ(mixer("MusikVol"), -12);  // music keeps what it was given
}

TEST_F(FlowFixture, QuietPauseLeavesThePauseCanvasAlone) {
    enterLevelOne();
    menu().PauseoAdsOn();
    step();
    EXPECT_EQ(world->time().timeScale, 0);
    EXPECT_TRUE(AllScore::Pause);
    EXPECT_FALSE(canvasOn("PAUSE_Convas"));
    menu().PauseoAdsOff();
    step();
    EXPECT_EQ(world->time().timeScale, 1);
    EXPECT_FALSE(AllScore::Pause);
}

struct PanelCase {
    float closeTime;
    float shownFor;  // whole seconds of real time
};
class InformPanelTimes : public FlowFixture, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(InformPanelTimes, ClosesAfterTheWholeSecondsInRealTimeAlsoWhilePaused) {
    boot(0);
    menu().PrivasiOk();
    menu().PauseoAdsOn();  // time scale 0: the panel does not care
    step();
    engine::SceneObject* panel = at("All MENU/TextHelpConvas/InformPanel");
    menu().ShowInformPanel(41, GetParam().closeTime);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(at<engine::Text>("All MENU/TextHelpConvas/InformPanel/Text")->text, "You have the maximum number of health crystal");
    if (GetParam().shownFor > 0) {
        run(GetParam().shownFor - 0.1f);
        EXPECT_TRUE(panel->activeSelf());
    }
    run(0.2f);
    EXPECT_FALSE(panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Fractions, InformPanelTimes,
                         ::testing::Values(PanelCase{3.5f, 3}, PanelCase{2.5f, 2}, PanelCase{1.5f, 1}, PanelCase{0.9f, 0}));

TEST_F(FlowFixture, OverlappingInformPanelsEachCloseOnTheirOwnWaitWithTheLatestText) {
    boot(0);
    engine::SceneObject* panel = at("All MENU/TextHelpConvas/InformPanel");
    menu().ShowInformPanel(41, 3.5f);
    run(0.5f);
    menu().ShowInformPanel(19, 1.5f);
    EXPECT_EQ(at<engine::Text>("All MENU/TextHelpConvas/InformPanel/Text")->text, "Game Saved");
    run(1.1f);
    EXPECT_FALSE(panel->activeSelf());  // the second call's second is over
    menu().ShowInformPanel(48, 2.5f);   // an empty slot shows the empty text
    EXPECT_EQ(at<engine::Text>("All MENU/TextHelpConvas/InformPanel/Text")->text, "");
    run(1.5f);
    EXPECT_FALSE(panel->activeSelf());  // the first call ended at 3 s and hid this one too
}

TEST_F(FlowFixture, TheFadeToBlackCatchesPressesMeantForTheMenu) {
    boot(0);
    menu().PrivasiOk();
    step();
    menu().FadeDarkOn();
    run(1.2f);
    tapOn("All MENU/START_MENU/Buttons/Help");
    EXPECT_FALSE(canvasOn("HELPconvas"));
    menu().FadeDarkOff();
    run(1.2f);
    tapOn("All MENU/START_MENU/Buttons/Help");
    EXPECT_TRUE(canvasOn("HELPconvas"));
}

TEST_F(FlowFixture, ThePrivacyCanvasCoversTheMenuUntilAccepted) {
    boot(0);
    tapOn("All MENU/START_MENU/Buttons/Help");
    EXPECT_FALSE(canvasOn("HELPconvas"));
    tapOn("All MENU/Privacy_Policy_Canvas/Panel/Ok");
    EXPECT_TRUE(AllScore::PrivasilinkOk);
    tapOn("All MENU/START_MENU/Buttons/Help");
    EXPECT_TRUE(canvasOn("HELPconvas"));
}

TEST_F(FlowFixture, AcceptedPrivacyIsReadBackAtTheNextStart) {
    boot(0);
    menu().PrivasiOk();
    ASSERT_TRUE(fs::exists(menuFile()));
    // A new run on the same data folder.
    app.reset();
    freshRun();
    std::vector<std::string> errors;
    app = engine::makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
    world = app->world.get();
    world->environment().dataDir = dir.string();
    boot(0);
    EXPECT_TRUE(AllScore::PrivasilinkOk);
    EXPECT_FALSE(canvasOn("Privacy_Policy_Canvas"));
}

TEST_F(FlowFixture, CloseHelpWritesTheMenuSettingsEvenWithoutAChange) {
    boot(0);
    fs::remove(menuFile());
    menu().HelpMenus();
    EXPECT_TRUE(canvasOn("HELPconvas"));
    menu().CloseHelpMenu();
    EXPECT_FALSE(canvasOn("HELPconvas"));
    EXPECT_TRUE(fs::exists(menuFile()));
}

// The player sees one sensitivity setting whatever the input mode: the same slider, range and
// value; the look turns it into the mode's speed. A value he chose survives a pause, a change
// of mode and the next start of the menu.
TEST_F(FlowFixture, OneSensitivitySettingInBothInputModes) {
    // A new run of the game on the data folder of that mode, at its main menu.
    auto newRun = [&](bool keyboard) {
        freshRun();
        std::vector<std::string> errors;
        app = engine::makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        world = app->world.get();
        world->environment().dataDir = (dir / (keyboard ? "kb" : "touch")).string();
        world->environment().language = "en";
        return world->loadSceneNow(0);
    };
    for (bool keyboard : {false, true}) {
        ASSERT_TRUE(newRun(keyboard));
        menu()._androiOff = keyboard;  // as the desktop does between creation and start
        step();
        auto* slider = at<engine::Slider>("All MENU/HELPconvas/HelpPanel/SliderMouse");
        auto* label = at<engine::Text>("All MENU/HELPconvas/HelpPanel/SensitivityValue");
        ASSERT_TRUE(label);
        EXPECT_EQ(slider->maxValue, 1) << keyboard;
        EXPECT_FLOAT_EQ(slider->value, 0.5f) << keyboard;
        step();
        EXPECT_EQ(label->text, "0.50") << keyboard;
        menu().PrivasiOk();
        slider->value = 0.8f;
        menu().ChouseLevel(1);
        run(1.1f);
        step();
        ASSERT_EQ(world->activeScene(), 1);
        auto* look = world->findWithTag("Player")->getComponent<game::CameraFPS>();
        step();
        EXPECT_FLOAT_EQ(look->speed, keyboard ? 6.4f : 0.8f) << "the mouse needs more degrees a pixel";
        menu().m_isPause = true;
        menu().MPouse();
        EXPECT_FLOAT_EQ(slider->value, 0.8f) << "a pause keeps the chosen value";
        menu().CloseHelpMenu();  // writes the menu settings
        menu().m_isPause = false;
        menu().MPouse();
        game::setKeyboardMode(*world, !keyboard);
        step();
        EXPECT_FLOAT_EQ(look->speed, keyboard ? 0.8f : 6.4f);
        EXPECT_FLOAT_EQ(slider->value, 0.8f);
        // The next run's menu shows it again.
        ASSERT_TRUE(newRun(keyboard));
        step(2);
        EXPECT_FLOAT_EQ(at<engine::Slider>("All MENU/HELPconvas/HelpPanel/SliderMouse")->value, 0.8f);
    }
}

TEST_F(FlowFixture, GhostShopFreezesAndTakingACrystalResumes) {
    enterLevelOne();
    menu().GhostPanlShop();
    step();
    EXPECT_TRUE(at("All MENU/TextHelpConvas/Ghost_Panel_Shop")->activeSelf());
    EXPECT_EQ(world->time().timeScale, 0);
    EXPECT_FALSE(canvasOn("PAUSE_Convas"));
    const int before = AllScore::_ghostKristall;
    at("All MENU/TextHelpConvas/Ghost_Panel_Shop/Take")->getComponent<engine::Button>()->Press();
    step();
    EXPECT_EQ(AllScore::_ghostKristall, before + 1);
    EXPECT_FALSE(at("All MENU/TextHelpConvas/Ghost_Panel_Shop")->activeSelf());
    EXPECT_EQ(world->time().timeScale, 1);
    EXPECT_FALSE(menu().m_isPause);
}

TEST_F(FlowFixture, ClosingTheShopOverThePauseMenuKeepsThePause) {
    enterLevelOne();
    menu().PauseoOnOff();
    menu().GhostPanlShop();
    menu().GhostPanlShopOff();
    step();
    EXPECT_TRUE(menu().m_isPause);
    EXPECT_EQ(world->time().timeScale, 0);
    EXPECT_TRUE(canvasOn("PAUSE_Convas"));
}

TEST_F(FlowFixture, CompassTutorialCloseResumesAndTheGhostTutorialNeverPauses) {
    enterLevelOne();
    engine::SceneObject* kompas = at("All MENU/TextHelpConvas/KmpasTutorialPanel");
    kompas->setActive(true);
    menu().PauseoAdsOn();
    menu().KompasTutorialPanelOff();
    step();
    EXPECT_FALSE(kompas->activeSelf());
    EXPECT_EQ(world->time().timeScale, 1);
    menu().GhostTutOpen();
    step();
    EXPECT_TRUE(at("All MENU/TextHelpConvas/GhostTutorialPanel")->activeSelf());
    EXPECT_EQ(world->time().timeScale, 1);
    menu().GhostTutClose();
    EXPECT_FALSE(at("All MENU/TextHelpConvas/GhostTutorialPanel")->activeSelf());
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

TEST_F(FlowFixture, TheFirstPressOfThePauseButtonEndsItsHintForGood) {
    enterLevelOne();
    auto* hint = at<engine::Animator>("All MENU/QEST_TEXT/PausePuttom");
    ASSERT_TRUE(hint);
    hint->SetBool("button_on", true);
    menu().PauseoOnOff();
    EXPECT_FALSE(hint->GetBool("button_on"));
    EXPECT_FALSE(game::AllScore::_pauseButton);
    hint->SetBool("button_on", true);  // shown again by something else: a later press leaves it
    menu().PauseoOnOff();
    EXPECT_TRUE(hint->GetBool("button_on"));
    EXPECT_FALSE(menu().m_isPause);
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

TEST_F(FlowFixture, TakingFromTheShopStartsTheCoolDownOfEveryShopObject) {
    const engine::TypeInfo* timer = engine::registry().findType("GhostShopTimer");
    if (!timer) GTEST_SKIP() << "no shop objects in this build";
    enterLevelOne();
    const size_t levelShops = world->findComponentsOfType(*timer).size();
    engine::Component& a = world->createObject("ShopA").addComponent(*timer);
    engine::Component& b = world->createObject("ShopB").addComponent(*timer);
    // Each shop object's cool-down runs when it is told to: the shop is not ready meanwhile.
    auto told = [](const engine::Component& c) { const engine::Value v = c.type().field("_TimerOff")->get(&c); return v.isBool() && !std::get<bool>(v.v); };
    ASSERT_FALSE(told(a));
    ASSERT_FALSE(told(b));
    // A fresh shop's first cool-down has nothing to count and ends at once; the next one runs.
    const int crystals = game::AllScore::_ghostKristall;
    for (int take = 1; take <= 2; ++take) {
        menu().GhostPanlShop();
        at("All MENU/TextHelpConvas/Ghost_Panel_Shop/Take")->getComponent<engine::Button>()->Press();
        EXPECT_EQ(game::AllScore::_ghostKristall, crystals + take);
    }
    EXPECT_EQ(world->findComponentsOfType(*timer).size(), levelShops + 2);
    EXPECT_TRUE(told(a));
    EXPECT_TRUE(told(b));
    EXPECT_EQ(world->time().timeScale, 1);
}

}  // namespace
}  // namespace flowtest
