// ActivTimeline: a cut-scene started by walking into its volume. The player's movement and look
// are off while the timeline plays through the cut-scene camera (the camera of the object
// tagged "cinmash"); the timeline's end signal (FinishScen) shows the info text, and 4 s later
// OffC gives the player back his controls. The volume's collider is switched off at the start,
// so the cut-scene plays once.
#pragma once

#include "engine/anim/Director.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Camera;
class Collider;
class Registry;
}

namespace game {

class Fading;
class FPSCharControlerPlayer;
class CameraFPS;

class ActivTimeline : public engine::Component {
public:
    engine::Ref<engine::PlayableDirector> _playbledir;  // setting: the cut-scene's timeline
    engine::Ref<engine::SceneObject> _infotext;          // setting: shown for 4 s after the end
    bool finconec = false;                               // cleared when the player is back

    void Play();        // the entry of the player
    void FinishScen();  // the timeline's end signal
    void OffC();

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void findCamera();
    engine::Ref<engine::Camera> _camCinmash;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<Fading> _fading;
    engine::Ref<FPSCharControlerPlayer> _fpscontrl;
    engine::Ref<CameraFPS> _camfps;
};

void describeActivTimeline(engine::Registry& r);

}  // namespace game
