// BoxHaveClock: the level's clock receptacle. Counts the clock details the player brings
// (tagged "KeyNight" with an Item), shows "delivered/needed", flashes and chimes, and destroys
// the detail; the first delivered detail of a level gives door key 45.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class ZadanieEchLevelNewVar;

class BoxHaveClock : public engine::Component {
public:
    engine::Ref<engine::Text> _detaleCol;   // setting: "delivered/needed"
    int _DetalOnLevel = 0;                  // needed, from the level controller
    int _getDetal = 0;                      // delivered, read at creation
    engine::Ref<ZadanieEchLevelNewVar> _zadanielevel;
    engine::Ref<engine::ParticleSystem> _particleFlash;  // setting
    engine::ClipRef _clip;                  // setting
    engine::Ref<engine::AudioSource> _asurs;

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void show(int got);
};

}  // namespace game
