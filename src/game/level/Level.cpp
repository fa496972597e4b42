/*
 * Makes the level code known to the engine's registry. registerLevel is the entry point: it first
 * lets the exits, the markers and the spawners describe their own types, then adds the level
 * controller ZadanieEchLevelNewVar through describeLevel, and last the controller's class-wide
 * values. Nothing of the level is played here; the code ties text names to members and methods and
 * keeps no state of its own.
 */
#include "game/level/Level.h"

#include "engine/core/Registry.h"
#include "game/interaction/DragDropKey.h"
#include "game/level/InfoDetaleOnLevel.h"
#include "game/level/LevelExits.h"
#include "game/level/LevelMarkers.h"
#include "game/level/Spawners.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/ALLAudio.h"
#include "game/menu/LevelDifficul.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/SaveLoad.h"
#include "game/state/StateFields.h"

namespace game {
namespace {

// Each entry pairs a text name with a pointer to a member. The compiler checks the pointer, so
// renaming a member in the class breaks the build here, but it cannot check the string, and a
// mistyped one goes unnoticed until something looks the name up.
void describeLevel(engine::TypeBuilder<ZadanieEchLevelNewVar>& t) {
    using Z = ZadanieEchLevelNewVar;
    t.field("_saveOnZone", &Z::_saveOnZone)
        .field("_onlyRun", &Z::_onlyRun)
        .field("_timeSpeed", &Z::_timeSpeed)
        .field("_startTime", &Z::_startTime)
        .field("_player", &Z::_player)
        .field("_spaunPlayerPoint", &Z::_spaunPlayerPoint)
        .field("_menu", &Z::_menu)
        .field("_DetalOnLevel", &Z::_DetalOnLevel)
        .field("_forGhostGo", &Z::_forGhostGo)
        .field("_forEsyGo", &Z::_forEsyGo)
        .field("_forHardGo", &Z::_forHardGo)
        .field("_alladio", &Z::_alladio)
        .field("_textTime", &Z::_textTime)
        .field("_textInfo", &Z::_textInfo)
        .field("_startCecundum", &Z::_startCecundum)
        .field("_scene", &Z::_scene)
        .field("_saveLoad", &Z::_saveLoad)
        .field("_fpdchr", &Z::_fpdchr)
        .field("_nextLevOk", &Z::_nextLevOk)
        .field("_enemSp", &Z::_enemSp)
        .field("_detalSp", &Z::_detalSp)
        .field("_keySp", &Z::_keySp)
        .field("_scrimSp", &Z::_scrimSp)
        .field("_levdifficul", &Z::_levdifficul)
        .field("_ghostLevel", &Z::_ghostLevel)
        .field("_esyLevel", &Z::_esyLevel)
        .field("_hardLevel", &Z::_hardLevel)
        .field("_textID", &Z::_textID)
        .field("_lastadOk", &Z::_lastadOk)
        .field("_detalePredmetSP", &Z::_detalePredmetSP)
        .field("_plSpPoint", &Z::_plSpPoint)
        .field("keyRecd", &Z::keyRecd)
        .field("_sppointacup", &Z::_sppointacup)
        .field("_levelPlus", &Z::_levelPlus)
        .field("_newret", &Z::_newret)
        .field("bilevEnd", &Z::bilevEnd)
        .field("_dragDropKey", &Z::_dragDropKey)
        .field("_infoDetaleOnLevel", &Z::_infoDetaleOnLevel)
        .op("DeadPlayer", &Z::DeadPlayer)
        .op("GameOV", &Z::GameOV)
        .op("NextLevel", &Z::NextLevel)
        .op("RestsrtHoure", &Z::RestsrtHoure)
        .op("TextInfo", &Z::TextInfo)
        .op("DestrEnem", &Z::DestrEnem)
        .op("SPounEnemy", &Z::SPounEnemy)
        .op("DestrDetale", &Z::DestrDetale)
        .op("SPounDetale", &Z::SPounDetale)
        .op("DestrKey", &Z::DestrKey)
        .op("SPounKey", &Z::SPounKey)
        .op("DestrScrim", &Z::DestrScrim)
        .op("SpounScrim", &Z::SpounScrim)
        .op("DestrKrisyal", &Z::DestrKrisyal)
        .op("GetObj", &Z::GetObj);
}

}  // namespace

void registerLevel(engine::Registry& r) {
    describeLevelExits(r);
    describeLevelMarkers(r);
    describeSpawners(r);
    r.type<ZadanieEchLevelNewVar>("ZadanieEchLevelNewVar", describeLevel);
    // _getDetal and _alltimeGame belong to the class and not to one controller, so they are
    // described apart from the fields of an instance. LevelScoreTime reads _alltimeGame in the
    // same way, without holding a controller.
    r.staticClass("ZadanieEchLevelNewVar", [](engine::StaticClassBuilder& b) {
        b.field("_getDetal", &ZadanieEchLevelNewVar::_getDetal).field("_alltimeGame", &ZadanieEchLevelNewVar::_alltimeGame);
    });
}

}  // namespace game
