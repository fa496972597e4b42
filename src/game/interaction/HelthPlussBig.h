// HelthPlussBig: the large resurrection crystal. Touched by a player with fewer than three
// crystals, it fills them up with a sound, and goes when its setting says so.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class HelthPlussBig : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _ForView;  // setting: hidden at creation
    engine::Ref<engine::AudioSource> _asurs;
    engine::ClipRef _auCristal;                 // setting
    bool _destroyOn = false;                    // setting: destroy after use
    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
