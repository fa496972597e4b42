// What a level sounds like where the player stands, on the game's own levels: the field gun's
// shots carry as far as its bolts fly and no farther; what a level places settles without a
// sound while real knocks afterwards are heard; going in and out of a building crossfades the
// ambiences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyCore.h"
#include "game/level/Spawners.h"
#include "game/menu/FlowFixture.h"
#include "game/sound/Ambience.h"
#include "game/sound/AmbientCalls.h"
#include "game/sound/SoundRecorder.h"

namespace flowtest {
namespace {

class LevelSounds : public FlowFixture {
protected:
    std::vector<Heard> heard;
    void listen() { recordSounds(*world, heard); }
    engine::SceneObject* player() const { return world->findWithTag("Player"); }
    void standAt(engine::Vec3 feet) {
        player()->transform().setPosition(feet);
        step();
    }
    // The loudest start of clips beginning with `prefix` since `from` (0 when none).
    float loudest(const std::string& prefix, double from = 0) const {
        float best = 0;
        for (const Heard& h : heard)
            if (h.at >= from && h.clip.rfind(prefix, 0) == 0) best = std::max(best, h.level);
        return best;
    }
    int count(const std::string& prefix, double from = 0, double to = 1e9) const {
        int n = 0;
        for (const Heard& h : heard) n += h.at >= from && h.at < to && h.clip.rfind(prefix, 0) == 0;
        return n;
    }
    void quietMonsters() {
        for (game::EnemyCore* e : world->findObjectsOfType<game::EnemyCore>()) world->destroy(e->object());
        step();
    }
};

// The field gun fires every 2.5 s whoever is near; its shot is heard by the field, faintly in
// the house's back rooms, and not at all at the gate of the yard where the level starts.
TEST_F(LevelSounds, TheFieldGunIsHeardOnlyNearTheField) {
    enterLevelOne();
    quietMonsters();
    engine::SceneObject* gun = at("Level1/Level1_Events/FieldGun/Barrel/Muzzle");
    ASSERT_TRUE(gun);
    const engine::Vec3 muzzle = gun->transform().position();
    listen();
    struct Place {
        const char* where;
        engine::Vec3 feet;
        float atLeast, atMost;  // the loudest shot's level
    };
    const Place places[] = {
        {"beside the gun", muzzle + engine::Vec3(0, -1.1f, -2.5f), 0.5f, 1.0f},
        {"at the start", {0, 0.05f, -3}, 0, 0},
        {"far in the yard's south-west", {-15, 0.05f, -10}, 0, 0},
    };
    for (const Place& p : places) {
        const double from = world->time().time;
        standAt(p.feet);
        run(5.1f);  // two shots at least
        EXPECT_GE(count("gun_shot", from), 2) << p.where << ": the gun keeps its beat";
        const float l = loudest("gun_shot", from);
        EXPECT_GE(l, p.atLeast) << p.where;
        EXPECT_LE(l, p.atMost) << p.where;
    }
}

// At the start nothing the level put down clanks, nor what its spawner sets down later; a
// detail dropped later is heard.
TEST_F(LevelSounds, ALevelSettlesQuietlyAndLaterKnocksAreHeard) {
    boot(0);
    menu().PrivasiOk();
    listen();
    menu().ChouseLevel(1);
    run(1.1f);
    step();
    ASSERT_EQ(world->activeScene(), 1);
    const double start = world->time().time;
    run(3);
    EXPECT_EQ(count("metal_hit", start) + count("wood_hit", start), 0) << "the level's things settle in silence";
    // The level's spawner sets its details down again (as after a game over): set down, not
    // dropped, they make no sound either.
    level()->DestrDetale();
    step();
    const double respread = world->time().time;
    auto* spawner = at<game::DetalSpoun>("Level1/DetalePredmet/DetailSpawner");
    ASSERT_TRUE(spawner);
    spawner->SpreadDetale();
    run(3);
    EXPECT_EQ(count("metal_hit", respread), 0) << "a detail set down where it lies strikes nothing";
    EXPECT_GE(int(world->findAllWithTag("KeyNight").size()), 5) << "the details are there again";

    const engine::Vec3 eye = at("Player/MainCamera")->transform().position();
    engine::SceneObject* d = world->instantiate(engine::TemplateRef{"ClockDetail"});
    ASSERT_TRUE(d);
    d->transform().setPosition(eye + engine::Vec3(0, 0, 1.2f));
    d->getComponent<engine::Rigidbody>()->useGravity = true;
    const double dropped = world->time().time;
    run(1.5f);
    EXPECT_GE(count("metal_hit", dropped), 1) << "a detail that falls after the start is heard";
}

TEST_F(LevelSounds, GoingIntoTheHouseCrossfadesTheAmbiences) {
    enterLevelOne();
    quietMonsters();
    auto* farm = at<game::AmbienceMix>("Ambience");
    auto* house = at<game::AmbienceMix>("AmbienceHouse");
    ASSERT_TRUE(farm && house);
    auto* farmWind = at<engine::AudioSource>("Ambience/Wind");
    auto* houseWind = at<engine::AudioSource>("AmbienceHouse/Wind");
    ASSERT_TRUE(farmWind && houseWind);
    const float farmFull = farmWind->volume;
    EXPECT_EQ(farm->heardPlace, "") << "the level starts in the yard";
    EXPECT_FLOAT_EQ(farm->level, 1);
    EXPECT_FLOAT_EQ(house->level, 0);
    EXPECT_FLOAT_EQ(houseWind->volume, 0) << "the house is not heard from the yard";
    EXPECT_TRUE(houseWind->isPlaying()) << "but it keeps its place in the loop";

    standAt({0, 0.05f, 6});  // the hall
    EXPECT_EQ(house->heardPlace, "house");
    run(0.5f);
    EXPECT_GT(house->level, 0.2f) << "fading in";
    EXPECT_LT(house->level, 0.9f) << "not switched at once";
    EXPECT_GT(farm->level, farm->_away + 0.05f) << "the yard fading out";
    // Equal power: the two together as loud as one (the yard's share at its away level aside).
    const float yard = (farm->level - farm->_away) / (1 - farm->_away);
    EXPECT_NEAR(yard * yard + house->level * house->level, 1, 0.05f);
    run(1.2f);
    EXPECT_FLOAT_EQ(house->level, 1);
    EXPECT_FLOAT_EQ(farm->level, farm->_away);
    EXPECT_NEAR(farmWind->volume, farmFull * farm->_away, 1e-5f) << "the wind outside, faint through the walls";
    EXPECT_FLOAT_EQ(at<game::AmbientCalls>("Ambience/Dogs")->share, farm->_away) << "the dogs far off, fainter";

    standAt({0, 0.05f, -3});  // out again
    run(2);
    EXPECT_FLOAT_EQ(house->level, 0);
    EXPECT_FLOAT_EQ(farm->level, 1);
}

// Every building of the first level has its place: the house, the barn, the chapel and the shed.
TEST_F(LevelSounds, TheFirstLevelsBuildingsHaveTheirAmbience) {
    enterLevelOne();
    quietMonsters();
    auto* farm = at<game::AmbienceMix>("Ambience");
    ASSERT_TRUE(farm);
    std::vector<const game::AmbienceArea*> areas;
    for (game::AmbienceArea* a : world->findObjectsOfType<game::AmbienceArea>()) areas.push_back(a);
    EXPECT_EQ(areas.size(), 4u);
    // Inside each building the listener is in its place; in the open yard, outside.
    const engine::Vec3 hall{0, 1.6f, 6}, yard{0, 1.6f, -3}, field{13.4f, 1.6f, 30};
    EXPECT_EQ(game::ambiencePlaceAt(areas, hall), "house");
    EXPECT_EQ(game::ambiencePlaceAt(areas, yard), "");
    EXPECT_EQ(game::ambiencePlaceAt(areas, field), "");
    for (const char* building : {"Level1/Level1_Events/Barn", "Level1/Level1_Events/Chapel", "Level1/Level1_Items/Shed"}) {
        auto* a = at<game::AmbienceArea>(building);
        ASSERT_TRUE(a) << building;
        const engine::Bounds b = a->extent();
        const engine::Vec3 middle{(b.min.x + b.max.x) / 2, b.min.y + 1.6f, (b.min.z + b.max.z) / 2};
        EXPECT_EQ(game::ambiencePlaceAt(areas, middle), "barn") << building;
    }
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// Every level: each building or cellar it marks is somewhere under its own parts, and has its
// ambience; each ambience is heard somewhere (outside, or in a place the level marks); the
// player starts where an ambience plays at full level.
TEST_F(LevelSounds, EveryLevelsPlacesHaveTheirAmbience) {
    boot(0);
    int levels = 0;
    for (int n = 1; n < world->sceneCount(); ++n) {
        ASSERT_TRUE(world->loadSceneNow(n)) << "scene " << n;
        step();
        if (!world->findObjectOfType<game::ZadanieEchLevelNewVar>()) continue;
        ++levels;
        std::vector<const game::AmbienceArea*> areas;
        for (game::AmbienceArea* a : world->findObjectsOfType<game::AmbienceArea>()) areas.push_back(a);
        std::vector<game::AmbienceMix*> mixes = world->findObjectsOfType<game::AmbienceMix>();
        ASSERT_FALSE(mixes.empty()) << "level " << n;
        auto hasMix = [&](const std::string& place) {
            for (const game::AmbienceMix* m : mixes)
                if (m->_place == place) return true;
            return false;
        };
        for (const game::AmbienceArea* a : areas) {
            const std::string where = "level " + std::to_string(n) + ", " + a->object().path();
            EXPECT_TRUE(hasMix(a->_place)) << where << ": no ambience for '" << a->_place << "'";
            // Somewhere on a 1 m grid, at a head's height over its lowest floor, one stands in it.
            const engine::Bounds b = a->extent();
            bool inside = false;
            for (float x = b.min.x + 0.5f; x < b.max.x && !inside; x += 1)
                for (float z = b.min.z + 0.5f; z < b.max.z && !inside; z += 1)
                    for (float y = b.min.y + 1.6f; y < b.max.y && !inside; y += 3)
                        inside = game::ambiencePlaceAt(areas, {x, y, z}) == a->_place;
            EXPECT_TRUE(inside) << where << ": nowhere under its parts";
        }
        for (const game::AmbienceMix* m : mixes) {
            if (m->_place.empty()) continue;
            bool marked = false;
            for (const game::AmbienceArea* a : areas) marked |= a->_place == m->_place;
            EXPECT_TRUE(marked || !hasMix("")) << "level " << n << ": '" << m->_place << "' is heard nowhere";
        }
        run(1);
        float loudest = 0;
        for (const game::AmbienceMix* m : mixes) loudest = std::max(loudest, m->level);
        EXPECT_FLOAT_EQ(loudest, 1) << "level " << n << ": the start has its ambience";
    }
    EXPECT_GE(levels, 5);
}

}  // namespace
}  // namespace flowtest
