// The basic monster EnemyAI and the two scarecrows. The scarecrow EnemyAIPugalo stops under the
// flashlight, keeps turning to the player while lit and sees farther the longer the light holds
// it. The white scarecrow EnemyAIpugaloWight hears all the time (also while chasing or lit),
// keeps investigating after a noise has ended, kills at a reach that includes the boundary, and
// halts and turns to the player who touches it for 2 s.
#pragma once

#include "game/enemies/EnemyCore.h"

namespace game {

class EnemyAI final : public EnemyCore {};

class EnemyAIPugalo final : public EnemyCore {
public:
    bool _distanPlusCaratune = false;  // the sight-growth routine runs

    void TakeDamage() override;

private:
    engine::Routine FonarTake();
    engine::Routine Fonaricplus();
};

class EnemyAIpugaloWight final : public EnemyCore {
public:
    bool takeplayer = false;  // the player touched it less than 2 s ago

    // The touch's hold ends.
    void OtklTakePL();
    void onTriggerEnter(engine::Collider& other) override;

protected:
    void listen() override;
    void afterListen() override;
    bool withinReach(float d) const override { return d <= _fitedistans; }
    bool alreadyDead() const override { return _infoplayerDead; }
    void Dead() override;
};

}  // namespace game
