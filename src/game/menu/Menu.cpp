/*
 * Makes the menu components known to the engine's registry under string names. registerMenu is the
 * entry point: for a type with members to expose it passes a callback, which receives a builder
 * and adds the fields and operations. These strings are the keys that componentsNamed, callOp,
 * setField and setStaticField look up at run time, so a change to one breaks its callers without a
 * compile error.
 */
#include "game/menu/Menu.h"

#include "engine/core/Registry.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Canvas.h"
#include "game/menu/ADSmanager.h"
#include "game/menu/ALLAudio.h"
#include "game/menu/ChouseLevelDetalInfo.h"
#include "game/menu/DontDestroy.h"
#include "game/menu/Endings.h"
#include "game/menu/Fading.h"
#include "game/menu/LevelDifficul.h"
#include "game/menu/ManagPausConvas.h"
#include "game/menu/MenuGlav.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/SaveLoad.h"
#include "game/ui/JoystikMenu.h"
#include "game/ui/Leng_select.h"

namespace game {
namespace {

// Adds to the builder that describeMenu passes in, so the fields and operations of MenuGlav end up
// in one type description. The string and the member pointer are independent: renaming the C++
// member leaves the key valid, while changing the string makes setField and readField return false
// for the old name.
void describeFields(engine::TypeBuilder<MenuGlav>& t) {
    using M = MenuGlav;
    // A member removed from MenuGlav stops this chain from compiling, but a new member that is not
    // added here compiles and simply cannot be found by name.
    t.field("_timing", &M::_timing)
        .field("m_isPause", &M::m_isPause)
        .field("m_adsPause", &M::m_adsPause)
        .field("_player", &M::_player)
        .field("_fpschar", &M::_fpschar)
        .field("_camfps", &M::_camfps)
        .field("_plCharConntrl", &M::_plCharConntrl)
        .field("_qTextConvas", &M::_qTextConvas)
        .field("_gameOverConvas", &M::_gameOverConvas)
        .field("_gameEndConvas", &M::_gameEndConvas)
        .field("_pauseCanvas", &M::_pauseCanvas)
        .field("_helpconvas", &M::_helpconvas)
        .field("_fadeConvas", &M::_fadeConvas)
        .field("_zadanieCanvas", &M::_zadanieCanvas)
        .field("_helthConvas", &M::_helthConvas)
        .field("_infoCanvas", &M::_infoCanvas)
        .field("_JoystConvas", &M::_JoystConvas)
        .field("_startMenuConvas", &M::_startMenuConvas)
        .field("_textHelpConvas", &M::_textHelpConvas)
        .field("_privasiCanvas", &M::_privasiCanvas)
        .field("_chouseLevelCanvas", &M::_chouseLevelCanvas)
        .field("_startNewGamePanel", &M::_startNewGamePanel)
        .field("_saveLo", &M::_saveLo)
        .field("_langsel", &M::_langsel)
        .field("_faiding", &M::_faiding)
        .field("_scene", &M::_scene)
        .field("_scenNamber", &M::_scenNamber)
        .field("_alladio", &M::_alladio)
        .field("_mastmixer", &M::_mastmixer)
        .field("_androiOff", &M::_androiOff)
        .field("_cursorOff", &M::_cursorOff)
        .field("_joymenu", &M::_joymenu)
        .field("globalPause", &M::globalPause)
        .field("testDifficult", &M::testDifficult)
        .field("_informPanel", &M::_informPanel)
        .field("_dopLevelPanel", &M::_dopLevelPanel)
        .field("_LevelChangPanel", &M::_LevelChangPanel)
        .field("_ghostpanelShop", &M::_ghostpanelShop)
        .field("_ghostTutorPanle", &M::_ghostTutorPanle)
        .field("_kompasTutorialPanal", &M::_kompasTutorialPanal)
        .field("_textgameEnd", &M::_textgameEnd)
        .field("_LevelNow", &M::_LevelNow)
        .field("_aLLlevelInfo", &M::_aLLlevelInfo)
        .field("_TestSelectScene", &M::_TestSelectScene)
        .field("_namberSceneTest", &M::_namberSceneTest)
        .field("_levelDifficul", &M::_levelDifficul);
}

// The callback that registerMenu hands over for MenuGlav; fields go in first, then the operations.
void describeMenu(engine::TypeBuilder<MenuGlav>& t) {
    using M = MenuGlav;
    describeFields(t);
    // callOp(menu, "FinishBigLevel") finds its entry here and runs the same member that
    // FinelMenu::StepMenu calls directly. A misspelt name returns false and runs nothing, so
    // callers that ignore the result will not notice.
    t.op("PauseoOnOff", &M::PauseoOnOff)
        .op("JoyConvas", &M::JoyConvas)
        .op("MPouse", &M::MPouse)
        .op("ADSMPouse", &M::ADSMPouse)
        .op("PauseoAdsOn", &M::PauseoAdsOn)
        .op("PauseoAdsOff", &M::PauseoAdsOff)
        .op("MGameOver", &M::MGameOver)
        .op("MRestGame", &M::MRestGame)
        .op("MRestartLevel", &M::MRestartLevel)
        .op("OffsetClear", &M::OffsetClear)
        .op("BackMainMenu", &M::BackMainMenu)
        .op("StartNewGamePredupej", &M::StartNewGamePredupej)
        .op("CloseStartNewGamePanel", &M::CloseStartNewGamePanel)
        .op("StartNEWGame", &M::StartNEWGame)
        .op("NewGameStartSc", &M::NewGameStartSc)
        .op("ContinNewGame", &M::ContinNewGame)
        .op("ContGm", &M::ContGm)
        .op("LoadGame", &M::LoadGame)
        .op("LoadGemeScen", &M::LoadGemeScen)
        .op("NextLevel", &M::NextLevel)
        .op("GameEnd", &M::GameEnd)
        .op("OpenEnding", &M::OpenEnding)
        .op("ExitGame", &M::ExitGame)
        .op("HelpMenus", &M::HelpMenus)
        .op("Backmenu", &M::Backmenu)
        .op("CloseHelpMenu", &M::CloseHelpMenu)
        .op("GhostTutOpen", &M::GhostTutOpen)
        .op("GhostTutClose", &M::GhostTutClose)
        .op("GhostPanlShop", &M::GhostPanlShop)
        .op("GhostPanlShopOff", &M::GhostPanlShopOff)
        .op("KompasTutorialPanelOff", &M::KompasTutorialPanelOff)
        .op("KompasButton", &M::KompasButton)
        .op("GetLifeAptechkaOfMenu", &M::GetLifeAptechkaOfMenu)
        .op("OpenChouseLevelPanel", &M::OpenChouseLevelPanel)
        .op("ChouseLevel", &M::ChouseLevel)
        .op("ChouseLevelConvasOff", &M::ChouseLevelConvasOff)
        .op("EsyLeveldef", &M::EsyLeveldef)
        .op("HardLeveldef", &M::HardLeveldef)
        .op("DopLevelsaveDownload", &M::DopLevelsaveDownload)
        .op("DopLevelNewGame", &M::DopLevelNewGame)
        .op("DopProdolj", &M::DopProdolj)
        .op("FinishBigLevel", &M::FinishBigLevel)
        .op("MusicMix", &M::MusicMix)
        .op("SFXMix", &M::SFXMix)
        .op("FadeDarkOn", &M::FadeDarkOn)
        .op("FadeDarkOff", &M::FadeDarkOff)
        .op("PLkmContrOFF", &M::PLkmContrOFF)
        .op("PLkmContrOn", &M::PLkmContrOn)
        .op("PrivasiLink", &M::PrivasiLink)
        .op("PrivasiOk", &M::PrivasiOk)
        .op("ShowInformPanel", &M::ShowInformPanel)
        .op("LevelSceneBindex", &M::LevelSceneBindex)
        .op("AllConvasFalse", &M::AllConvasFalse)
        .op("OffTextLevel", &M::OffTextLevel)
        .op("BackMenuOpen", &M::BackMenuOpen)
        .op("GameEndFin", &M::GameEndFin);
}

// DifficulNow takes an int, so a call by name has to use the callOp overload with a value.
// DificalList and DifficulSell take nothing and go through the plain one.
void describeDifficul(engine::TypeBuilder<LevelDifficul>& t) {
    using L = LevelDifficul;
    // Writing _deficultID by name changes that one member; the drop-down and
    // AllScore::DifficultLevel do not follow. Calling DifficulNow with 0, 1 or 2 sets all of them.
    t.field("_difficul", &L::_difficul)
        .field("_dropdDiff", &L::_dropdDiff)
        .field("difficulList", &L::difficulList)
        .field("_lengs", &L::_lengs)
        .field("_lengnow", &L::_lengnow)
        .field("_deficultID", &L::_deficultID)
        .field("ChengLeng", &L::ChengLeng)
        .field("_textinfoLevel", &L::_textinfoLevel)
        .op("DificalList", &L::DificalList)
        .op("DifficulNow", &L::DifficulNow)
        .op("DifficulSell", &L::DifficulSell);
}

// UpTextDetal is an operation so that the panel can be refreshed by name after the counts change;
// otherwise it would keep the numbers it had at the start.
void describeChouse(engine::TypeBuilder<ChouseLevelDetalInfo>& t) {
    // The two lists must line up: level 2 uses entry 2 of both.
    t.field("_Text_Detal_OnLevel", &ChouseLevelDetalInfo::_Text_Detal_OnLevel)
        .field("_LevelImag", &ChouseLevelDetalInfo::_LevelImag)
        .op("UpTextDetal", &ChouseLevelDetalInfo::UpTextDetal);
}

// A fade by name should go through FOn and Foff, since setting fields alone would not move the
// animator's bool.
void describeFading(engine::TypeBuilder<Fading>& t) {
    using F = Fading;
    // FadeWstart takes a float, so a call by name must pass one: 0.5 ends up in _flashTime.
    t.field("_fadeImag", &F::_fadeImag)
        .field("_anim", &F::_anim)
        .field("_daunlaodText", &F::_daunlaodText)
        .field("_tm", &F::_tm)
        .field("_animSpeed", &F::_animSpeed)
        .field("_flashSpeed", &F::_flashSpeed)
        .field("_flashTime", &F::_flashTime)
        .field("_flashTimeStart", &F::_flashTimeStart)
        .field("_flashTimeEnd", &F::_flashTimeEnd)
        .field("FlashColour", &F::FlashColour)
        .field("_darkimg", &F::_darkimg)
        .field("Startcol", &F::Startcol)
        .field("_testb", &F::_testb)
        .field("_blakOK", &F::_blakOK)
        .field("_cler", &F::_cler)
        .field("_timeUp", &F::_timeUp)
        .field("_timeoff", &F::_timeoff)
        .op("FOn", &F::FOn)
        .op("Foff", &F::Foff)
        .op("FadeWstart", &F::FadeWstart);
}

void describeAudio(engine::TypeBuilder<ALLAudio>& t) {
    // DengClip takes no argument and goes by audioDangeros, so a caller by name sets that field
    // first and then calls it. ClockChime gets its index as an argument instead.
    t.field("_aSurse", &ALLAudio::_aSurse)
        .field("_DengerClip", &ALLAudio::_DengerClip)
        .field("_clockchime", &ALLAudio::_clockchime)
        .field("audioDangeros", &ALLAudio::audioDangeros)
        .field("proverkaAudio", &ALLAudio::proverkaAudio)
        .field("_scene", &ALLAudio::_scene)
        .field("TestScene", &ALLAudio::TestScene)
        .op("DengClip", &ALLAudio::DengClip)
        .op("ClockChime", &ALLAudio::ClockChime);
}

// There is no operation to call: onUpdate rewrites the texts each frame, so assigning the three
// references is enough.
void describePauseCounters(engine::TypeBuilder<ManagPausConvas>& t) {
    t.field("_ghostText", &ManagPausConvas::_ghostText)
        .field("_kompassText", &ManagPausConvas::_kompassText)
        .field("_kristalLifeText", &ManagPausConvas::_kristalLifeText);
}

// React raises m_MyEvent again on request; unlike onStart it does not check first whether the
// event is empty.
void describeTimeline(engine::TypeBuilder<FinalTimeLine>& t) {
    t.field("m_MyEvent", &FinalTimeLine::m_MyEvent).field("_reactcomplit", &FinalTimeLine::_reactcomplit).op("React", &FinalTimeLine::React);
}

}  // namespace

// Has to run before anything looks these types up by name. Until then componentsNamed gives an
// empty list for them and componentOn gives null.
void registerMenu(engine::Registry& r) {
    r.type<MenuGlav>("MenuGlav", describeMenu);
    r.type<LevelDifficul>("LevelDifficul", describeDifficul);
    r.type<ChouseLevelDetalInfo>("ChouseLevelDetalInfo", describeChouse);
    r.type<Fading>("Fading", describeFading);
    r.type<ALLAudio>("ALLAudio", describeAudio);
    r.type<ManagPausConvas>("ManagPausConvas", describePauseCounters);
    r.type<FinalTimeLine>("FinalTimeLine", describeTimeline);
    r.type<StatFinMenu>("StatFinMenu", [](engine::TypeBuilder<StatFinMenu>& t) { t.field("_endMenu", &StatFinMenu::_endMenu); });
    // StepMenu needs no field beside it, because it finds "All MENU" by name when it is called.
    r.type<FinelMenu>("FinelMenu", [](engine::TypeBuilder<FinelMenu>& t) { t.op("StepMenu", &FinelMenu::StepMenu); });
    r.type<ADSmanager>("ADSmanager", [](engine::TypeBuilder<ADSmanager>& t) {
        t.op("GhostShowRewardBasedVideo", &ADSmanager::GhostShowRewardBasedVideo);
    });
    // These four are registered without a callback because they have no instance members to
    // describe: KeepFirst::onCreate does their work, and their state is one static reference per
    // class.
    r.type<DontDestroyMenu>("DontDestroyMenu");
    r.type<DontDestroyPlayer>("DontDestroyPlayer");
    r.type<DontDestroyInventory>("DontDestroyInventory");
    r.type<DontDestrMusick>("DontDestrMusick");
    // The name is used a second time, now for the class-level side. The two do not clash, as
    // findType serves the component helpers and findStaticClass serves callStaticOp and
    // setStaticField. The reference exposed here is the one onCreate tests to tell the first
    // instance from a copy.
    r.staticClass("DontDestroyMenu", [](engine::StaticClassBuilder& b) { b.field("_instansMenu", &DontDestroyMenu::_instansMenu); });
    r.staticClass("DontDestroyPlayer", [](engine::StaticClassBuilder& b) { b.field("_instansPlayer", &DontDestroyPlayer::_instansPlayer); });
    // Writing this reference changes which object counts as the first. If it is emptied, the next
    // instance to be created is kept, even while the earlier object still lives.
    r.staticClass("DontDestroyInventory",
                  [](engine::StaticClassBuilder& b) { b.field("_instansInventory", &DontDestroyInventory::_instansInventory); });
    // KeepFirst takes its reference from the class it is instantiated with, so a kept music object
    // has no bearing on whether a player or a menu counts as a copy.
    r.staticClass("DontDestrMusick", [](engine::StaticClassBuilder& b) { b.field("_instansMusick", &DontDestrMusick::_instansMusick); });
}

}  // namespace game
