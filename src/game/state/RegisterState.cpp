/*
 * Publishes the state classes to the engine's registry under string names, pairing each name with
 * a pointer to a variable or function. registerState hands over one describe function per class,
 * and each of these fills the builder it receives in one chained expression. The names are plain
 * literals, so renaming a C++ member leaves the registered name as it was until the string is
 * edited too.
 */
#include "engine/core/Registry.h"
#include "game/state/AllScore.h"
#include "game/state/AutoSaveScript.h"
#include "game/state/SaveLoad.h"
#include "game/state/SaveLoadBigL.h"
#include "game/state/StateFields.h"

namespace game {
namespace {

// AllScore's state is static, so these are ordinary pointers to variables and functions rather
// than pointers to members, and no instance takes part.
void describeAllScore(engine::StaticClassBuilder& b) {
    using A = AllScore;
    // Two entries in this chain need care. AllResset is cast to a function without parameters,
    // which picks that overload where the bare name could be ambiguous. The name _сrouCtr has a
    // Cyrillic letter after the underscore, in the string and in the identifier alike; typed with
    // a Latin c it is a different name.
    b.field("PrivasilinkOk", &A::PrivasilinkOk)
        .field("Pause", &A::Pause)
        .field("DifficultLevel", &A::DifficultLevel)
        .field("_saveOnLevel", &A::_saveOnLevel)
        .field("_LevelIndex", &A::_LevelIndex)
        .field("_playerDied", &A::_playerDied)
        .field("_PlayerDiedAll", &A::_PlayerDiedAll)
        .field("LangSel", &A::LangSel)
        .field("StartPlayerHelth", &A::StartPlayerHelth)
        .field("CurentPlayerHelth", &A::CurentPlayerHelth)
        .field("_playerSavesPosition", &A::_playerSavesPosition)
        .field("_playerSPos", &A::_playerSPos)
        .field("_sceneLoaded", &A::_sceneLoaded)
        .field("_allscorePerfgol", &A::_allscorePerfgol)
        .field("_dict", &A::_dict)
        .field("_plspPoint", &A::_plspPoint)
        .field("_doorzaglushaka", &A::_doorzaglushaka)
        .field("Fanaric", &A::Fanaric)
        .field("_hourLevel", &A::_hourLevel)
        .field("_ghostKristall", &A::_ghostKristall)
        .field("_ghostOK", &A::_ghostOK)
        .field("_ghostTimer", &A::_ghostTimer)
        .field("_ghostTutorialOk", &A::_ghostTutorialOk)
        .field("_ghostSpaunCritall", &A::_ghostSpaunCritall)
        .field("_moseSpeed", &A::_moseSpeed)
        .field("_moseInvers", &A::_moseInvers)
        .field("_сrouCtr", &A::_сrouCtr)
        .field("_levelDatalNeed", &A::_levelDatalNeed)
        .field("_leveldetaleGet", &A::_leveldetaleGet)
        .field("KeySave", &A::KeySave)
        .field("_playerHide", &A::_playerHide)
        .field("_detaleFree", &A::_detaleFree)
        .field("_vectest", &A::_vectest)
        .field("_detaleNameFree", &A::_detaleNameFree)
        .field("_detaleNamePoint", &A::_detaleNamePoint)
        .field("_pointNamberId", &A::_pointNamberId)
        .field("_detaleNameInventar", &A::_detaleNameInventar)
        .field("_levelSaveOK", &A::_levelSaveOK)
        .field("_levelSaveLoad", &A::_levelSaveLoad)
        .field("_zaglushkaDerev", &A::_zaglushkaDerev)
        .field("_doorOpen", &A::_doorOpen)
        .field("_TogleHand", &A::_TogleHand)
        .field("_levelTriOpen", &A::_levelTriOpen)
        .field("LevelADSOpen", &A::LevelADSOpen)
        .field("_kompasGet", &A::_kompasGet)
        .field("_pauseButton", &A::_pauseButton)
        .field("_kompasButton", &A::_kompasButton)
        .field("_kompasTimeSerch", &A::_kompasTimeSerch)
        .field("RecShow", &A::RecShow)
        .field("_newGame", &A::_newGame)
        .op("AllResset", static_cast<void (*)()>(&A::AllResset))
        .op("LevelResset", &A::LevelResset)
        .op("LevelSaveResset", &A::LevelSaveResset)
        .op("RessetBigLevel", &A::RessetBigLevel);
}

// Here the entries are pointers to members, so reading the field or running an operation takes a
// SaveLoad instance.
void describeSaveLoad(engine::TypeBuilder<SaveLoad>& t) {
    t.field("_player", &SaveLoad::_player)
        .op("SaveParametr", &SaveLoad::SaveParametr)
        .op("LoadParametr", &SaveLoad::LoadParametr)
        .op("SaveMenu", &SaveLoad::SaveMenu)
        .op("LoadMenu", &SaveLoad::LoadMenu);
}

// Dest is registered under the same text that onTriggerEnter passes to invoke; keep the two
// spellings equal when renaming it.
void describeAutoSave(engine::TypeBuilder<AutoSaveScript>& t) {
    t.field("_savel", &AutoSaveScript::_savel)
        .field("saveactive", &AutoSaveScript::saveactive)
        .field("textHide", &AutoSaveScript::textHide)
        .field("_textID", &AutoSaveScript::_textID)
        .field("textRt", &AutoSaveScript::textRt)
        .field("_infCanvas", &AutoSaveScript::_infCanvas)
        .field("_savePoint", &AutoSaveScript::_savePoint)
        .field("_active", &AutoSaveScript::_active)
        .op("Dest", &AutoSaveScript::Dest);
}

// The strings repeat the members' spelling letter for letter, LaodParametr and saveFaleOk
// included. Respelling one here changes the registered name, even though the code still compiles.
void describeBigL(engine::TypeBuilder<SaveLoadBigL>& t) {
    t.field("_player", &SaveLoadBigL::_player)
        .field("_scene", &SaveLoadBigL::_scene)
        .field("_levelIndex", &SaveLoadBigL::_levelIndex)
        .field("saveFaleOk", &SaveLoadBigL::saveFaleOk)
        .op("SaveParametr", &SaveLoadBigL::SaveParametr)
        .op("LaodParametr", &SaveLoadBigL::LaodParametr);
}

void describeBigLTest(engine::TypeBuilder<SaveLoadTest>& t) {
    t.field("_savbl", &SaveLoadTest::_savbl).op("SaveLb", &SaveLoadTest::SaveLb).op("LoadLb", &SaveLoadTest::LoadLb);
}

}  // namespace

// The template argument sets which TypeBuilder the describe function must accept, so pairing a
// type with another type's function does not compile. The string beside it is not checked that
// way.
void registerState(engine::Registry& r) {
    r.staticClass("AllScore", describeAllScore);
    r.type<SaveLoad>("SaveLoad", describeSaveLoad);
    r.type<AutoSaveScript>("AutoSaveScript", describeAutoSave);
    r.type<SaveLoadBigL>("SaveLoadBigL", describeBigL);
    r.type<SaveLoadTest>("SaveLoadTest", describeBigLTest);
}

}  // namespace game
