// The player's breath and heartbeat on the first level, with the game's own player, monsters
// and input: he pants after running a while and gets his breath back when he stops; a monster
// near scares his breath and, closer, makes his heart heard, faster the closer it comes.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/EnemyCore.h"
#include "game/menu/FlowFixture.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/player/PlayerBreath.h"
#include "game/ui/DesktopOptions.h"

namespace flowtest {
namespace {

class Breath : public FlowFixture {
protected:
    engine::SceneObject* player = nullptr;
    game::PlayerBreath* breath = nullptr;
    engine::AudioSource* lungs = nullptr;
    engine::AudioSource* heart = nullptr;

    void enter() {
        enterLevelOne();
        run(3.5f);
        game::setKeyboardMode(*world, true);
        player = world->findWithTag("Player");
        ASSERT_TRUE(player);
        breath = player->getComponent<game::PlayerBreath>();
        ASSERT_TRUE(breath) << "the player template carries his breath";
        lungs = breath->_breathSource.get();
        heart = breath->_heartSource.get();
        ASSERT_TRUE(lungs && heart);
    }
    // Puts him at `p` in the yard looking along +x (yaw 90), and lets him settle.
    void placeFacingEast(engine::Vec3 p) {
        player->transform().setPosition(p);
        player->getComponent<game::CameraFPS>()->_Playerfinal.y = 90;
        run(0.3f);
    }
    // Every monster of the level but one is put away; that one stands `d` metres east of him,
    // held in place (its legs stopped: it still looks and listens).
    game::EnemyCore* oneMonsterAt(float d) {
        game::EnemyCore* kept = nullptr;
        for (game::EnemyCore* e : world->findObjectsOfType<game::EnemyCore>()) {
            if (!kept) {
                kept = e;
                continue;
            }
            e->object().setActive(false);
        }
        if (!kept) return nullptr;
        if (auto* legs = kept->getComponent<engine::NavMeshAgent>()) legs->setEnabled(false);
        kept->transform().setPosition(player->transform().position() + engine::Vec3(d, 0, 0));
        return kept;
    }
};

TEST_F(Breath, HePantsAfterRunningAndGetsHisBreathBack) {
    enter();
    for (game::EnemyCore* e : world->findObjectsOfType<game::EnemyCore>()) e->object().setActive(false);
    placeFacingEast({-18, 0.1f, -3});  // the open row between the house and the yard's south half
    engine::Input& in = engine::input(*world);
    in.setKey(engine::Key::W, true);
    in.setKey(engine::Key::LeftShift, true);
    run(2);
    EXPECT_EQ(breath->breathing, 0) << "two seconds of running do not wind him";
    EXPECT_FALSE(lungs->isPlaying() && lungs->volume > 0);
    run(2);
    EXPECT_GT(player->transform().position().x, 5) << "he ran across the yard";
    EXPECT_EQ(breath->breathing, 1) << "four seconds do";
    EXPECT_TRUE(lungs->isPlaying());
    EXPECT_EQ(lungs->clip.name, "breath_fast");
    EXPECT_GT(lungs->volume, 0.2f) << "heard";
    EXPECT_EQ(lungs->spatialBlend, 0) << "inside his head";
    in.setKey(engine::Key::LeftShift, false);
    in.setKey(engine::Key::W, false);
    run(2);
    EXPECT_EQ(breath->breathing, 1) << "he goes on panting a while after he stops";
    run(4);
    EXPECT_EQ(breath->breathing, 0);
    run(1.5f);
    EXPECT_FALSE(lungs->isPlaying()) << "and then it fades out";
}

struct NearCase {
    const char* name;
    float distance;  // m from the player to the monster
    int breathing;   // 0 nothing, 2 frightened
    int heart;       // 0 silent, 1 slow, 2 fast
    const char* heartClip;
};
class MonsterNear : public Breath, public ::testing::WithParamInterface<NearCase> {};

TEST_P(MonsterNear, ScaresHisBreathAndHisHeart) {
    const NearCase c = GetParam();
    enter();
    placeFacingEast({-4, 0.1f, -3});
    game::EnemyCore* m = oneMonsterAt(-c.distance);  // behind him, west
    ASSERT_TRUE(m) << "the level has monsters";
    run(1.5f);
    EXPECT_NEAR(breath->nearestMonster, c.distance, 0.6f);
    EXPECT_EQ(breath->breathing, c.breathing) << c.name;
    EXPECT_EQ(breath->heart, c.heart) << c.name;
    if (c.heartClip) {
        EXPECT_TRUE(heart->isPlaying());
        EXPECT_EQ(heart->clip.name, c.heartClip);
        EXPECT_GT(heart->volume, 0.2f);
    } else {
        EXPECT_FALSE(heart->isPlaying() && heart->volume > 0) << "no heartbeat";
    }
    if (c.breathing == 2) {
        EXPECT_EQ(lungs->clip.name, "breath_scared");
    }
}

INSTANTIATE_TEST_SUITE_P(Player, MonsterNear,
                         ::testing::Values(NearCase{"AtThreeMetres", 3, 2, 2, "heartbeat_fast"},
                                           NearCase{"AtSevenMetres", 7, 2, 1, "heartbeat"},
                                           NearCase{"AtElevenMetres", 11, 2, 0, nullptr},
                                           NearCase{"Afar", 30, 0, 0, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Breath, NothingWhileHeIsDead) {
    enter();
    placeFacingEast({-4, 0.1f, -3});
    oneMonsterAt(-3);
    run(1.5f);
    ASSERT_EQ(breath->heart, 2);
    player->getComponent<game::FPSCharControlerPlayer>()->DeadPlayer();
    run(1.2f);
    EXPECT_EQ(breath->heart, 0);
    EXPECT_EQ(breath->breathing, 0);
    EXPECT_FALSE(heart->isPlaying());
}

}  // namespace
}  // namespace flowtest
