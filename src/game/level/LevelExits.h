// The ways out of a part of a level, placed by the level designers as trigger volumes:
// - ZonaDoorActivate: a locked exit zone. It opens for a player who owns key `_keyNamber` and
//   has delivered at least `_detalNeed` clock details of this level: its colliders go off (the
//   passage is free) or the player is moved to `_ExitPortalPoint`. Otherwise it shows what is
//   missing on the info canvas: the detail count ("3/10") with its icon, the key message.
// - PortalScript: a teleporter; every entry moves the player to `_locationPoint`.
// - NextLevel: anything that enters ends the level half a second later.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Canvas;
class Collider;
class Image;
class Registry;
class Text;
}

namespace game {

class Fading;
class FPSCharControlerPlayer;
class MenuGlav;

class ZonaDoorActivate : public engine::Component {
public:
    int _detalNeed = 0;     // setting: details of this level that must be in
    int _keyNamber = 0;     // setting: the key flag needed
    engine::Ref<engine::SceneObject> _ExitPortalPoint;  // setting, optional: where the player goes
    int _textIndex = 0;     // setting: text id shown while the key is missing
    engine::ClipRef _pClip;  // setting, optional: played when the zone opens
    bool _destroyOn = false;   // setting: the zone goes once it has opened
    bool saveExtPoint = false;  // setting: the progress is saved at the exit point

    void GoPortal();
    void DestrObg();

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void hideMessages();
    engine::Ref<engine::Text> _detalText, _keyText;
    engine::Ref<engine::Image> _DetaleImage;
    engine::Ref<engine::Canvas> _infCanvas;
    engine::Ref<engine::SceneObject> _player;
    engine::Ref<Fading> _faiding;
    engine::Ref<engine::AudioSource> _asurse;
    std::vector<engine::Ref<engine::Collider>> _collder;
};

class PortalScript : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _locationPoint;  // setting: the destination
    bool _destroyOn = false;                          // setting: gone 2 s after its first use
    engine::ClipRef _pClip;                           // setting

    void GoPortal();
    void PortalOFF();

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::SceneObject> _player;
    engine::Ref<Fading> _faiding;
    engine::Ref<engine::AudioSource> _asurse;
    engine::Ref<FPSCharControlerPlayer> _fpschsrPl;
};

class NextLevel : public engine::Component {
public:
    void NL();
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<MenuGlav> _glavMenu;
};

// Moves the player to `to` as a teleport: his fall is measured afresh from there.
void movePlayerTo(engine::SceneObject& player, const engine::Vec3& to);

void describeLevelExits(engine::Registry& r);

}  // namespace game
