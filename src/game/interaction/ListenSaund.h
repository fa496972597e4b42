// ListenSaund: the scene's noise bulletin. A noise source posts its position; the bulletin is
// live for one second after the first post of a burst, and monsters that read it then walk to
// the noise. VolumeDropBox posts a noise whenever its object hits something other than the
// player or a monster, once the level has settled.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Registry;
class AudioSource;
}  // namespace engine

namespace game {

class ListenSaund : public engine::Component {
public:
    engine::ValueEvent _mylistensaund;  // raised with 1 on a post, with 0 when silent again
    bool _oksaund = false;              // live
    engine::Vec3 _positionSuain{0, 0, 0};
    float _distansSaund = 0;            // loudness radius of the last post (stored only)

    void ChangPosition(engine::Vec3 _pos, float _dist);
    void Off_ms();
};

class VolumeDropBox : public engine::Component {
public:
    engine::Ref<engine::AudioSource> _asurse;
    engine::ClipRef _dropAudio;  // setting
    engine::Vec3 _posss{0, 0, 0};
    bool _Testeee = false;
    engine::Ref<ListenSaund> _listner;
    float _distansSaund = 10;    // metres: loudness radius passed with each post
    // A level settles without a noise: no touch counts during the first kSettleSeconds of game
    // time after its scene is built, nor ever one slower than kTouchSpeed (metres per second
    // between the two: a thing set down where it lies).
    static constexpr double kSettleSeconds = 1.0;
    static constexpr float kTouchSpeed = 0.1f;

    void onCreate() override;
    void onCollisionEnter(const engine::Collision& c) override;
};

void describeListenSaund(engine::Registry& r);

}  // namespace game
