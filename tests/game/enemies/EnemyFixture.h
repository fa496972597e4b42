// The first level of the game's content with the monsters of one difficulty, as the spawners
// placed them from the real templates. Helpers reach one monster by its zone and hold the others
// still, so that a case watches one monster at a time.
#pragma once

#include <string>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemySmallHiha.h"
#include "game/enemies/WMEnemyAI.h"
#include "game/menu/FlowFixture.h"
#include "game/menu/LevelDifficul.h"
#include "game/player/FPSCharControlerPlayer.h"

namespace flowtest {

class EnemyFixture : public FlowFixture {
protected:
    // Level 1 in difficulty `id` (0 Ghost, 1 easy, 2 hard), its spawners done.
    void enterLevel(int id) {
        boot(0);
        menu().PrivasiOk();
        world->findObjectOfType<game::LevelDifficul>()->DifficulNow(id);
        game::AllScore::_ghostOK = id == 0;
        menu().ChouseLevel(1);
        run(1.1f);
        step(20);
        ASSERT_EQ(world->activeScene(), 1);
    }
    static const char* group(int id) { return id == 0 ? "Ghost" : id == 1 ? "Easy" : "Hard"; }
    // The first monster of that kind in a zone of the chosen group ("Back", "Field", ...).
    template <class T>
    T* monster(int id, const std::string& zone, const std::string& name) const {
        const std::string g = group(id);
        return at<T>("Level1/For" + g + "/Level1_Enemies" + g + "/" + g + "Zone_" + zone + "/" + name);
    }
    // Every monster but `keep` stands still and blind.
    void onlyThis(game::EnemyCore* keep) {
        for (game::EnemyCore* e : world->findObjectsOfType<game::EnemyCore>())
            if (e != keep) e->setEnabled(false);
    }
    engine::SceneObject* playerObject() const { return world->findWithTag("Player"); }
    game::FPSCharControlerPlayer* controller() const { return world->findObjectOfType<game::FPSCharControlerPlayer>(); }
    void putPlayer(const engine::Vec3& p) {
        playerObject()->transform().setPosition(p);
        engine::physics(*world)->syncTransforms();
    }
};

}  // namespace flowtest
