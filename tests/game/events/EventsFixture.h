// The first level of the game's content, entered from the main menu, with the player moved
// about by the test as if he walked there. Paths are below the level's events content.
#pragma once

#include "game/menu/FlowFixture.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/events/ComfortOptions.h"
#include "game/level/LevelExits.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace eventstest {

using flowtest::kDt;

class EventsFixture : public flowtest::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        game::ComfortOptions::captions = false;
        game::ComfortOptions::gentleScares = false;
        game::FPSCharControlerPlayer::_playerdead = false;
    }
    void TearDown() override {
        game::ComfortOptions::captions = false;
        game::ComfortOptions::gentleScares = false;
        game::FPSCharControlerPlayer::_playerdead = false;
        FlowFixture::TearDown();
    }
    // The level entered, its monsters gone: these tests are about the level's events.
    void enter() {
        enterLevelOne();
        level()->DestrEnem();
        step();
    }
    engine::SceneObject* player() const { return world->findWithTag("Player"); }
    game::FPSCharControlerPlayer* controller() const { return player()->getComponent<game::FPSCharControlerPlayer>(); }
    // The player stands at `p` (his feet), looking along yaw degrees.
    void placePlayer(const engine::Vec3& p, float yaw = 0) {
        game::movePlayerTo(*player(), p);
        player()->transform().setEulerAngles({0, yaw, 0});
        if (auto* look = player()->getComponent<game::CameraFPS>()) look->_Playerfinal.y = yaw;
    }
    engine::SceneObject* ev(const std::string& path) const { return at("Level1/Level1_Events/" + path); }
    template <class T>
    T* ev(const std::string& path) const {
        engine::SceneObject* o = ev(path);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace eventstest
