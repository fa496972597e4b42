/*
 * Runs one level scene from loading to its hand-over. onCreate picks the difficulty content,
 * onStart gathers references and ends in Zaderj, which places the player and starts the Secundum
 * routine. Secundum compares the delivered details in AllScore with _DetalOnLevel each unpaused
 * frame and leads to NextLevel or RestsrtHoure, both of which act through the MenuGlav controller.
 * Death enters through DeadPlayer, which respawns the enemies and may go on to GameOV. Progress
 * lives in AllScore's static fields, so it is shared with code outside this component.
 */
#include "game/level/ZadanieEchLevelNewVar.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/Links.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/level/InfoDetaleOnLevel.h"
#include "game/level/Spawners.h"
#include "game/menu/ALLAudio.h"
#include "game/menu/LevelDifficul.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"
#include "game/ui/Leng_select.h"

namespace game {

namespace {

// The elapsed time at which clockText reads "00:00"; Secundum uses the same value as its deadline,
// so display and rule agree.
constexpr float kHourSeconds = 3599;
constexpr int kLevelOneDoorKey = 45;

template <class T>
std::vector<engine::Ref<T>> collect(const engine::World& w) {
    std::vector<engine::Ref<T>> out;
    for (T* c : w.findObjectsOfType<T>()) out.emplace_back(c);
    return out;
}

// Guards the shared per-level arrays: false when the array is absent or the index is negative or
// past the end, so callers may index only after it returns true.
template <class V>
bool has(const V& array, int i) {
    return array && i >= 0 && size_t(i) < array->size();
}

std::string twoDigits(int v) {
    const int a = std::abs(v);
    return std::string(v < 0 ? "-" : "") + (a < 10 ? "0" : "") + std::to_string(a);
}

}  // namespace

// Counts down from 59:59 with the fraction of a second cut off: 75 s gives 59 - 1 and 59 - 15,
// "58:44". Past 3599 the minutes turn negative, so 3600 gives "-01:59".
std::string ZadanieEchLevelNewVar::clockText(float seconds) {
    const int s = int(seconds);
    return twoDigits(59 - s / 60) + ":" + twoDigits(59 - s % 60);
}

// Integer division drops the fraction: 30 gives 3600 / 1800 = 2, but 7 gives 3600 / 420 = 8. Zero
// is caught before the division, and settings above 60 give 0, which stops the clock.
int ZadanieEchLevelNewVar::clockRate(int timeSpeed) {
    const int minutes = timeSpeed * 60;
    return minutes == 0 ? 0 : 3600 / minutes;
}

// ---- set-up ----

void ZadanieEchLevelNewVar::onCreate() {
    _levdifficul = world().findObjectOfType<LevelDifficul>();
    const int id = _levdifficul ? _levdifficul->_deficultID : AllScore::DifficultLevel;
    // All three roots go off before one goes on, so content left active in the scene cannot show
    // beside the chosen difficulty.
    for (auto* root : {&_forGhostGo, &_forEsyGo, &_forHardGo})
        if (engine::SceneObject* o = root->get()) o->setActive(false);
    engine::Ref<engine::SceneObject>* chosen = &_forGhostGo;
    if (id == 1) {
        chosen = &_forEsyGo;
        _esyLevel = true;
    } else if (id != 0) {
        chosen = &_forHardGo;
        _hardLevel = true;
    } else {
        _ghostLevel = true;
    }
    if (engine::SceneObject* o = chosen->get()) o->setActive(true);
    // The loose items stay off until onStart knows whether this level has a saved state.
    if (engine::SceneObject* o = _detalePredmetSP.get()) o->setActive(false);
    _scene = world().activeScene();
    AllScore::_LevelIndex = _scene;
}

// The order matters: Zaderj at the end relies on the menu, player, spawn point and saved positions
// looked up here.
void ZadanieEchLevelNewVar::onStart() {
    engine::World& w = world();
    _enemSp = collect<EnemySpoun>(w);
    _detalSp = collect<DetalSpoun>(w);
    _keySp = collect<LocalSpaunKeySerch>(w);
    _scrimSp = collect<ScrimerSpoun>(w);

    _menu = links::menu(*this);
    if (MenuGlav* menu = _menu.get()) menu->OffsetClear();

    InventDoorKeys::RessetKeyLevel();
    _lastadOk = false;

    if (engine::SceneObject* m = links::findPath(*this, "MUSIK_LEVEL")) _alladio = m->getComponentInChildren<ALLAudio>(true);
    _saveLoad = links::componentAt<SaveLoad>(*this, "INVENTAR");
    _player = links::player(w);
    if (engine::SceneObject* p = _player.get()) _fpdchr = p->getComponent<FPSCharControlerPlayer>();
    _spaunPlayerPoint = links::findPath(*this, "SpaunPlayerPoint");
    _textTime = links::componentAt<engine::Text>(*this, "Timer_Text");
    _textInfo = links::componentAt<engine::Text>(*this, "QText");
    if (engine::Text* t = _textInfo.get()) t->setEnabled(false);
    if (engine::Text* t = _textTime.get()) t->setEnabled(false);
    _startTime = 0;

    // Without a list for this scene the member keeps its own empty one, and placePlayer then finds
    // no entry to apply.
    if (AllScore::_plspPoint)
        if (auto* list = AllScore::_plspPoint->find(_scene); list && *list) _plSpPoint = *list;

    // Either the saved items come back through the content registry or the scene's initial ones
    // are switched on, not both; otherwise items would appear twice.
    if (has(AllScore::_saveOnLevel, _scene) && (*AllScore::_saveOnLevel)[size_t(_scene)]) {
        if (engine::SceneObject* o = _detalePredmetSP.get()) o->setActive(false);
        _infoDetaleOnLevel = links::objectOfType<InfoDetaleOnLevel>(*this, "InfoDetaleOnLevel");
        if (InfoDetaleOnLevel* registry = _infoDetaleOnLevel.get()) registry->Spaundetal();
    } else if (engine::SceneObject* o = _detalePredmetSP.get()) {
        o->setActive(true);
    }
    Zaderj();
}

void ZadanieEchLevelNewVar::placePlayer() {
    engine::SceneObject* player = _player.get();
    engine::SceneObject* spawn = _spaunPlayerPoint.get();
    FPSCharControlerPlayer* controller = _fpdchr.get();
    const bool saved = has(AllScore::_saveOnLevel, _scene) && (*AllScore::_saveOnLevel)[size_t(_scene)];
    if (saved && !AllScore::_PlayerDiedAll) {
        // A saved position decides where the player stands on entering; a revival still
        // brings him to the spawn point.
        if (!_plSpPoint) return;
        // There is no break, so with several entries for this scene the last one decides the
        // position.
        for (const auto& entry : _plSpPoint->items()) {
            if (!entry || entry->_levelIndex != _scene) continue;
            if (player) {
                player->transform().setPosition({entry->PlPonitX, entry->PlPonitY, entry->PlPonitZ});
                // Both heights are set to the new position's y, read back after the move, so that
                // the controller does not keep heights from the old place.
                if (controller) controller->StartYPos = controller->EndYPos = player->transform().position().y;
            }
            if (spawn) AllScore::_playerSPos = spawn->transform().position();
        }
    } else if (spawn) {
        if (!player) return;
        player->transform().setPosition(spawn->transform().position());
        player->transform().setRotation(spawn->transform().rotation());
        if (controller) controller->StartYPos = controller->EndYPos = player->transform().position().y;
        AllScore::_playerSPos = player->transform().position();
    }
}

void ZadanieEchLevelNewVar::Zaderj() {
    MenuGlav* menu = _menu.get();
    if (menu) menu->FadeDarkOff();
    placePlayer();
    AllScore::KeySave = InventDoorKeys::array();
    _startCecundum = true;
    if (ALLAudio* a = _alladio.get()) a->ClockChime(_scene);
    _nextLevOk = false;
    const int id = _levdifficul ? _levdifficul->_deficultID : AllScore::DifficultLevel;
    // Replaces the flag set in onCreate: from here on it means that the level clock runs, which
    // takes a negative id.
    _hardLevel = id < 0;
    if (engine::Text* t = _textTime.get()) t->setEnabled(_hardLevel);
    // Earlier routines of this component end first, so only one Secundum advances the clock.
    stopRoutines();
    startRoutine("Secundum", Secundum());
    if (menu) menu->ShowInformPanel(_textID, 3.5f);
    if (SaveLoad* s = _saveLoad.get()) s->invoke("SaveParametr", 3);
    // Comes after the key reset in onStart, which would otherwise undo it. One delivered detail in
    // scene 1 is enough.
    if (_scene == 1 && has(AllScore::_leveldetaleGet, 1) && (*AllScore::_leveldetaleGet)[1] >= 1)
        InventDoorKeys::setKey(kLevelOneDoorKey, true);
}

// ---- every frame ----

engine::Routine ZadanieEchLevelNewVar::Secundum() {
    if (MenuGlav* menu = _menu.get()) menu->FadeDarkOff();
    _startTime = 0;
    for (;;) {
        MenuGlav* menu = _menu.get();
        const bool paused = menu && menu->m_isPause;
        // A pause holds back both the clock and the completion checks; without a menu the level
        // counts as running.
        if (!paused) {
            const int got = has(AllScore::_leveldetaleGet, _scene) ? (*AllScore::_leveldetaleGet)[size_t(_scene)] : 0;
            if (!_hardLevel) {
                _getDetal = got;
                // _lastadOk lets this step run once, although the counts stay equal on the
                // following frames.
                if (_DetalOnLevel == _getDetal && !_lastadOk) {
                    showAd();
                    invoke("NextLevel", 3);
                    _lastadOk = true;
                }
            } else {
                _startTime += world().time().deltaTime * float(clockRate(_timeSpeed));
                if (engine::Text* t = _textTime.get()) t->text = clockText(_startTime);
                _getDetal = got;
                if (!_onlyRun) {
                    // At exactly 3599 s a complete level still wins, because this test comes
                    // before the deadline. It holds again on later frames, and _nextLevOk in
                    // NextLevel absorbs the repeats.
                    if (_startTime <= kHourSeconds && _DetalOnLevel == _getDetal) {
                        NextLevel();
                    } else if (_startTime >= kHourSeconds && _DetalOnLevel != _getDetal && _startCecundum) {
                        RestsrtHoure();
                        // Ending the routine keeps the restart from being requested again on the
                        // next frame.
                        co_return;
                    }
                } else if (_startTime >= kHourSeconds) {
                    RestsrtHoure();
                    co_return;
                }
            }
        }
        co_await engine::nextFrame();
    }
}

// Hands over to the menu's own NextLevel 2 s after the fade begins. If the game is paused, it
// schedules itself again every 2 s until the pause is over. _nextLevOk is set only on a real
// hand-over, so a postponed attempt can still succeed.
void ZadanieEchLevelNewVar::NextLevel() {
    if (_nextLevOk) return;
    MenuGlav* menu = _menu.get();
    if (!menu) return;
    if (!menu->m_isPause) {
        menu->FadeDarkOn();
        menu->invoke("NextLevel", 2);
        _nextLevOk = true;
    } else {
        invoke("NextLevel", 2);
    }
}

void ZadanieEchLevelNewVar::RestsrtHoure() {
    if (MenuGlav* menu = _menu.get()) menu->MRestartLevel();
}

void ZadanieEchLevelNewVar::showAd() { engine::platform(world()).advertising().showFullScreenVideo(); }

// ---- death and game over ----

void ZadanieEchLevelNewVar::DeadPlayer() {
    MenuGlav* menu = _menu.get();
    if (menu) menu->FadeDarkOn();
    DestrEnem();
    // Read before UpPlayer and the respawn, so the decision below rests on the value at the time
    // of death.
    const int c = AllScore::CurentPlayerHelth;
    if (!_fpdchr)
        if (engine::SceneObject* p = _player.get()) _fpdchr = p->getComponent<FPSCharControlerPlayer>();
    if (FPSCharControlerPlayer* controller = _fpdchr.get()) controller->UpPlayer();
    SPounEnemy();
    if (c <= 0) GameOV();
}

void ZadanieEchLevelNewVar::GameOV() {
    MenuGlav* menu = _menu.get();
    if (menu) menu->PauseoAdsOn();
    showAd();
    AllScore::_levelSaveLoad = false;
    if (engine::SceneObject* p = _player.get())
        if (engine::SceneObject* spawn = _spaunPlayerPoint.get()) p->transform().setPosition(spawn->transform().position());
    AllScore::AllResset(menu ? std::optional<int>(menu->levelEntries()) : std::nullopt);
    // Makes placePlayer pass over a saved position and use the spawn point. It is set after
    // AllResset, so the reset cannot overwrite it.
    AllScore::_PlayerDiedAll = true;
    if (menu) menu->MGameOver();
}

// ---- the info line ----

void ZadanieEchLevelNewVar::TextInfo(int idtext) { startRoutine("TextInfo", TextInfoRoutine(idtext)); }

// Waits 2 s, shows the line for 4 s, then hides it. The reference is fetched anew after each wait,
// since the text may have gone meanwhile.
engine::Routine ZadanieEchLevelNewVar::TextInfoRoutine(int idtext) {
    co_await engine::seconds(2);
    if (engine::Text* t = _textInfo.get()) {
        t->setEnabled(true);
        t->text = Leng_select::text(idtext);
    }
    co_await engine::seconds(4);
    if (engine::Text* t = _textInfo.get()) t->setEnabled(false);
}

// ---- respawning ----

void ZadanieEchLevelNewVar::destroyTagged(const char* tag) {
    for (engine::SceneObject* o : world().findAllWithTag(tag)) world().destroy(*o);
}

void ZadanieEchLevelNewVar::DestrEnem() { destroyTagged("Enemy"); }

void ZadanieEchLevelNewVar::SPounEnemy() {
    for (const auto& s : _enemSp) {
        EnemySpoun* c = s.get();
        if (!c) continue;
        // Must be cleared before SpounEnemy is called, as the spawner expects for a repeated run.
        c->_HendPoint = false;
        c->SpounEnemy();
    }
}

void ZadanieEchLevelNewVar::DestrDetale() { destroyTagged("KeyNight"); }
void ZadanieEchLevelNewVar::SPounDetale() {
    for (const auto& s : _detalSp)
        if (DetalSpoun* c = s.get()) c->SpreadDetale();
}
void ZadanieEchLevelNewVar::DestrKey() { destroyTagged("Key Room"); }
void ZadanieEchLevelNewVar::SPounKey() {
    for (const auto& s : _keySp)
        if (LocalSpaunKeySerch* c = s.get()) c->SpounLocal();
}
void ZadanieEchLevelNewVar::DestrScrim() { destroyTagged("ScrimerO"); }
void ZadanieEchLevelNewVar::SpounScrim() {
    for (const auto& s : _scrimSp)
        if (ScrimerSpoun* c = s.get()) c->SpreadScrimer();
}
void ZadanieEchLevelNewVar::DestrKrisyal() { destroyTagged("KristalHelthSM"); }

void ZadanieEchLevelNewVar::GetObj() {}

}  // namespace game
