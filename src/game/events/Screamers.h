// Screamers: jump scares. Each trigger-driven kind has a trigger volume and an audio source on
// its own object and fires when the player (a collider tagged "Player") walks in:
//   Scrimer_01V        scream + picture growing from half to full size; ends after
//                      `timedestroy` s or when the player leaves; fires again on the next entry
//   ScrimerMP          one scream drawn from a list; the object goes `timedestroy` s later
//   ScrimerMP2V        `_colPlay` screams 2 s apart, then the picture while the last one
//                      sounds; the object goes when the sound stops
//   ScrimMonstReact2V  a scream and a hidden monster shown running or crouching; the monster
//                      goes after `_destrMonstr` s, the screamer after `_destrTriger` s
//   ScrimMoveForvard   (no trigger) closes on the player every frame: the monster's lunge
// A picture is an on-screen image (on a canvas, often the screamer's own child); ScrimFlash on
// the picture's backdrop makes its first frame a white flash unless gentle scares are on.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Animator;
class Collider;
class Registry;
}

namespace game {

class Scrimer_01V : public engine::Component {
public:
    engine::Ref<engine::Graphic> _rwImage;  // setting: the scare picture
    float timedestroy = 2;                  // seconds the picture stays up
    bool _picok = false;                    // the picture is up and growing
    engine::ClipRef _a_krik;                // setting: the scream

    void DestImage();
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    engine::Vec3 havscale{0.5f, 0.5f, 0};
    engine::Vec3 fuulscale{1, 1, 0};
    engine::Ref<engine::AudioSource> _asurse;
};

class ScrimerMP : public engine::Component {
public:
    float timedestroy = 2;                // seconds from the entry to the object's removal
    std::vector<engine::ClipRef> _akrik;  // setting: the screams to draw from
    int proverka = 0;                     // never read

    void AdPlay();
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void choose();
    engine::Ref<engine::AudioSource> _asurse;
    int cl = 0;
};

class ScrimerMP2V : public engine::Component {
public:
    engine::Ref<engine::Graphic> _rwImage;  // setting, optional: the picture of the last scream
    float timedestroy = 2;                  // kept for the designers; this kind does not use it
    bool _picok = false;                    // the picture phase has begun
    engine::ClipRef _akrik;                 // setting: the scream
    int _colPlay = 0;                       // setting: how many times it screams
    int proverka = 0;                       // the screams so far, for inspection
    bool _prbool = false;                   // the source plays (refreshed every frame)

    void DestImage();
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine AdPlay();
    engine::Vec3 havscale{0.5f, 0.5f, 0};
    engine::Vec3 fuulscale{1, 1, 0};
    engine::Ref<engine::AudioSource> _asurse;
    int i = 0;  // screams over the object's whole life
};

class ScrimMonstReact2V : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _monstr;  // setting: hidden until the entry
    engine::ClipRef _scrimClip;                // setting
    float _destrMonstr = 1;                    // seconds until the monster goes
    float _destrTriger = 1.5f;                 // seconds until the screamer goes
    bool _CrouchRun = false;                   // the monster runs ("RUN" = 1) or crouches (0)

    void ActivMonst();
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::AudioSource> _asurs;
};

class ScrimMoveForvard : public engine::Component {
public:
    float _speed = 1;  // share of the remaining distance closed per second (times the frame time)
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::SceneObject> _player;
};

// The flash of a scare picture's backdrop: white on the frame it appears, back to its own colour
// over `_fadeSeconds`. With gentle scares it never turns white.
class ScrimFlash : public engine::Component {
public:
    float _fadeSeconds = 0.15f;
    void onEnable() override;
    void onUpdate() override;

private:
    engine::Color own_{0, 0, 0, 0};
    bool known_ = false;
    float t_ = 0;
};

void describeScreamers(engine::Registry& r);

}  // namespace game
