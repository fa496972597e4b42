// The Watchmaker WMEnemyAI: tall, among his clocks. He hears nothing and Ghost mode does not
// hide the player from him; he looks every `_interval` seconds, lights his face at the kill and
// ends his kill view by himself 1.5 s later. Monsters that bump into him get a random
// avoidance priority so that two never block a doorway for good.
#pragma once

#include "game/enemies/EnemyCore.h"

namespace game {

class WMEnemyAI final : public EnemyCore {
public:
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

protected:
    void patrol() override;
    bool alreadyDead() const override { return _infoplayerDead; }
    void Dead() override;
};

}  // namespace game
