/*
 * Turns the player's running and the distance to the monsters into two looping sounds. An update
 * refreshes the monster figures when their timer runs out, counts running time up or down, picks a
 * breath and a heart state, and lets drive move each source one fade step toward its choice.
 * Because drive works in small steps, it has to be called every unpaused frame, also when the
 * wanted sound is silence.
 */
#include "game/player/PlayerBreath.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyCore.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace game {

namespace {
// How near the monsters are is read four times a second (they move a metre or two in that
// time); which monsters there are, every two seconds (they come and go with deaths and spawns).
constexpr float kScanEvery = 0.25f;
constexpr float kListEvery = 2.0f;
}  // namespace

void PlayerBreath::onStart() {
    _player = getComponent<FPSCharControlerPlayer>();
    // Starting from zero volume lets the first wanted clip fade in.
    for (engine::AudioSource* s : {_breathSource.get(), _heartSource.get()})
        if (s) s->volume = 0, s->loop = true;
}

void PlayerBreath::scanMonsters() {
    // Both timers start at zero, so the first unpaused update builds the list and measures at
    // once.
    if (_listIn <= 0) {
        _listIn = kListEvery;
        _monsters.clear();
        for (EnemyCore* e : world().findObjectsOfType<EnemyCore>()) _monsters.emplace_back(e);
    }
    nearestMonster = -1;
    _chased = false;
    const engine::Vec3 me = transform().position();
    for (const engine::Ref<EnemyCore>& r : _monsters) {
        EnemyCore* e = r.get();
        // The list can be up to about two seconds old, so entries that have since emptied or been
        // switched off are passed over.
        if (!e || !e->isActiveAndEnabled()) continue;
        const float d = glm::length(e->transform().position() - me);
        if (nearestMonster < 0 || d < nearestMonster) nearestMonster = d;
        // One chasing monster is enough, and it need not be the nearest.
        _chased |= e->_Playeractiv;
    }
}

// Fades the source toward `volume` with clip `want` (null: silence); a change of clip first
// fades the old one out.
void PlayerBreath::drive(engine::AudioSource* s, const engine::ClipRef* want, float volume, float dt) {
    if (!s) return;
    // One rate serves both sources, set by the louder volume: with the defaults about 0.75 per
    // second, so the heart needs 0.8 s to reach 0.6 and the breath under half a second to reach
    // 0.35. The small added term keeps the rate above zero when both volumes are 0, and the floor
    // on the fade time prevents a division by zero.
    const float rate = (std::max(_breathVolume, _heartVolume) + 1e-3f) / std::max(_fadeTime, 0.05f);
    const bool other = want && s->isPlaying() && s->clip.name != want->name;
    const float target = want && !other ? volume : 0.0f;
    s->volume = s->volume < target ? std::min(target, s->volume + rate * dt) : std::max(target, s->volume - rate * dt);
    if (s->volume <= 0) {
        if (s->isPlaying()) s->Stop();
        if (want) {
            s->clip = *want;
            s->Play();
        }
    } else if (want && !s->isPlaying()) {
        s->clip = *want;
        s->Play();
    }
}

void PlayerBreath::onUpdate() {
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;  // paused: the mixer holds the sound, nothing changes
    FPSCharControlerPlayer* p = _player.get();
    const bool dead = FPSCharControlerPlayer::_playerdead;
    _listIn -= dt;
    if ((_scanIn -= dt) <= 0) {
        _scanIn = kScanEvery;
        scanMonsters();
    }
    // _playerRun keeps its last value while the movement component is off, as in hiding, so the
    // enabled test is needed to let him rest.
    const bool running = p && p->enabled() && p->_playerRun;
    // The cap is never below _runToPant, or panting could not begin. With the defaults, 4 s of
    // running gives 4 s of panting afterwards, and 10 s gives 6.
    runTime = running ? std::min(runTime + dt, std::max(_runToPant, _pantMax)) : std::max(0.0f, runTime - dt);
    // The two thresholds form a latch: panting starts at 3 s but ends only at 0, so it does not
    // stop as soon as the time drops below 3.
    if (runTime >= _runToPant) _panting = true;
    if (runTime <= 0) _panting = false;

    const bool near = nearestMonster >= 0;
    const bool afraid = near && (nearestMonster < _fearDistance || _chased);
    // Panting wins over fear, and death silences both.
    breathing = dead ? 0 : _panting ? 1 : afraid ? 2 : 0;
    // A chase doubles the reach of the heartbeat: at 15 m a chasing monster gives the fast beat,
    // an idle one none.
    heart = dead || !near ? 0 : (nearestMonster < _heartFastDistance || (_chased && nearestMonster < _heartDistance * 2)) ? 2
            : nearestMonster < _heartDistance ? 1 : 0;

    const engine::ClipRef* breath = breathing == 1 ? &_runClip : breathing == 2 ? &_fearClip : nullptr;
    drive(_breathSource.get(), breath, _breathVolume, dt);
    // The heart grows louder as the monster comes closer.
    const float closeness = near ? std::clamp(1 - nearestMonster / (_heartDistance * 2), 0.4f, 1.0f) : 0.0f;
    const engine::ClipRef* beat = heart == 2 ? &_heartFastClip : heart == 1 ? &_heartClip : nullptr;
    // With the defaults the factor is 0.5 at 9 m, giving volume 0.3; beyond 10.8 m it stays at
    // 0.4.
    drive(_heartSource.get(), beat, _heartVolume * closeness, dt);
}

void describePlayerBreath(engine::Registry& r) {
    r.type<PlayerBreath>("PlayerBreath", [](engine::TypeBuilder<PlayerBreath>& t) {
        t.field("_breathSource", &PlayerBreath::_breathSource)
            .field("_heartSource", &PlayerBreath::_heartSource)
            .field("_runClip", &PlayerBreath::_runClip)
            .field("_fearClip", &PlayerBreath::_fearClip)
            .field("_heartClip", &PlayerBreath::_heartClip)
            .field("_heartFastClip", &PlayerBreath::_heartFastClip)
            .field("_runToPant", &PlayerBreath::_runToPant)
            .field("_pantMax", &PlayerBreath::_pantMax)
            .field("_fearDistance", &PlayerBreath::_fearDistance)
            .field("_heartDistance", &PlayerBreath::_heartDistance)
            .field("_heartFastDistance", &PlayerBreath::_heartFastDistance)
            .field("_breathVolume", &PlayerBreath::_breathVolume)
            .field("_heartVolume", &PlayerBreath::_heartVolume)
            .field("_fadeTime", &PlayerBreath::_fadeTime)
            .field("breathing", &PlayerBreath::breathing)
            .field("heart", &PlayerBreath::heart)
            .field("runTime", &PlayerBreath::runTime)
            .field("nearestMonster", &PlayerBreath::nearestMonster);
    });
}

}  // namespace game
