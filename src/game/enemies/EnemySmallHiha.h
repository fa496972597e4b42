// The small creature EnemySmallHiha: low and quick. It looks farther and wider than the basic
// monster but only every `_interval` seconds, hears from farther away, runs from the flashlight
// to a random waypoint for `timeHide` seconds instead of standing, and kills with a leap at the
// player's face.
#pragma once

#include "game/enemies/EnemyCore.h"

namespace game {

class EnemySmallHiha final : public EnemyCore {
public:
    float timeHide = 5;          // s: a flight from the light lasts this long
    float TM = 0;                // s: into the flight
    float Pointdistnce = 0;      // m: to the current waypoint
    bool _distansCheng = false;  // a new waypoint is chosen and not used up yet
    float _hideSpeed = 4;        // m/s: flight
    engine::Ref<engine::Camera> _camPlayer;  // the main camera
    bool _deadanimFin = false;   // the leap has ended

    EnemySmallHiha();

    // Starts or prolongs the flight.
    void TakeDamage() override;
    // One frame of flight.
    void EnemyHide();
    void RessALL();

    void onStart() override;
    void onUpdate() override;

protected:
    void listen() override;
    void patrol() override;
    void chase() override;
    void giveUp() override;
    void chooseWaypoint() override;
    void nextWaypoint() override { changeWaypoint(); }
    void Dead() override;

private:
    void searchSmall();
    void changeWaypoint();
    engine::Routine Leap();
};

}  // namespace game
