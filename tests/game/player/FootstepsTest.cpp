// The player's footsteps on the first level, with the game's own player and menu: heard while
// he walks in either input mode, from where he stands, at a level a player hears over the
// night; none while he stands or crouches; the clips of the ground he walks on (the yard's
// and the field's grass, the house's boards), never the same clip twice running.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "game/player/CameraFPS.h"
#include "game/menu/FlowFixture.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/ui/DesktopOptions.h"

namespace flowtest {
namespace {

struct Heard {
    std::string clip;
    float level;  // at the listener, as the sound card is given it
    float fromFeet;  // metres from the player's position
    bool placed;     // heard from a place (left, right, near, far), not inside the head
};

// Keeps every sound started, with its level at the listener.
struct Recorder : engine::HeadlessAudioOutput {
    std::vector<Heard>* heard = nullptr;
    const engine::World* world = nullptr;
    void startVoice(engine::VoiceId id, const engine::VoiceState& v) override {
        engine::HeadlessAudioOutput::startVoice(id, v);
        const engine::SceneObject* p = world->findWithTag("Player");
        const float level = v.gain * engine::distanceGain(v, listener.present ? listener.position : engine::Vec3(0));
        heard->push_back({v.clip ? v.clip->name : std::string(), level,
                          p ? glm::length(v.position - p->transform().position()) : 99.0f, v.spatialBlend >= 1});
    }
};

struct WalkCase {
    const char* name;
    bool keyboard;
    bool crouch;
    int steps;  // in 2 s of walking
};
class Footsteps : public FlowFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Footsteps, AreHeardFromWhereHeWalks) {
    const WalkCase c = GetParam();
    enterLevelOne();
    auto rec = std::make_unique<Recorder>();
    std::vector<Heard> heard;
    rec->heard = &heard;
    rec->world = world;
    engine::audio(*world).setOutput(std::move(rec));
    run(3.5f);
    game::setKeyboardMode(*world, c.keyboard);
    engine::SceneObject* player = world->findWithTag("Player");
    auto* walker = player->getComponent<game::FPSCharControlerPlayer>();
    for (auto& comp : player->components())
        if (comp->type().name == "JoystikScript") comp->setEnabled(false);  // the stick as a finger holds it
    walker->_crouchplayer = c.crouch;
    run(0.5f);
    heard.clear();
    engine::input(*world).setKey(engine::Key::LeftControl, c.crouch);
    if (c.keyboard) engine::input(*world).setKey(engine::Key::W, true);
    else walker->_runAxis = {0, 1};
    run(2);
    int steps = 0;
    for (const Heard& h : heard) {
        if (h.clip.rfind("step_", 0) != 0 || h.fromFeet > 0.3f) continue;  // his own, not a monster's
        ++steps;
        EXPECT_TRUE(h.placed);
        EXPECT_LT(h.fromFeet, 0.3f) << "placed where he walks";
        EXPECT_GT(h.level, 0.2f) << "loud enough to hear";
        EXPECT_LT(h.level, 0.5f) << "softer than a monster close by";
    }
    EXPECT_NEAR(steps, c.steps, 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Player, Footsteps,
                         ::testing::Values(WalkCase{"Keyboard", true, false, 4}, WalkCase{"Touch", false, false, 4},
                                           WalkCase{"KeyboardCrouched", true, true, 0}, WalkCase{"TouchCrouched", false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GroundCase {
    const char* name;
    engine::Vec3 at;       // where he starts walking north
    const char* clips;     // the clips his steps take
};
class StepsOnTheGround : public FlowFixture, public ::testing::WithParamInterface<GroundCase> {
protected:
    std::vector<Heard> heard;
    // Walks him north from `at` for 1.5 s and returns the clips of his own steps.
    std::vector<std::string> walkFrom(engine::Vec3 at) {
        auto rec = std::make_unique<Recorder>();
        rec->heard = &heard;
        rec->world = world;
        engine::audio(*world).setOutput(std::move(rec));
        game::setKeyboardMode(*world, true);
        engine::SceneObject* player = world->findWithTag("Player");
        player->transform().setPosition(at);
        player->getComponent<game::CameraFPS>()->_Playerfinal.y = 0;
        run(0.5f);
        heard.clear();
        engine::input(*world).setKey(engine::Key::W, true);
        run(1.5f);
        engine::input(*world).setKey(engine::Key::W, false);
        std::vector<std::string> mine;
        for (const Heard& h : heard)
            if (h.clip.rfind("step_", 0) == 0 && h.fromFeet < 0.3f) mine.push_back(h.clip);
        return mine;
    }
};

TEST_P(StepsOnTheGround, TakeTheClipsOfWhatHeWalksOn) {
    const GroundCase c = GetParam();
    enterLevelOne();
    run(3.5f);
    const std::vector<std::string> steps = walkFrom(c.at);
    ASSERT_GE(steps.size(), 2u) << c.name;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].rfind(c.clips, 0), 0u) << c.name << ": " << steps[i];
        if (i > 0) {
            EXPECT_NE(steps[i], steps[i - 1]) << "the same step twice running";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LevelOne, StepsOnTheGround,
                         ::testing::Values(GroundCase{"YardGrass", {-18, 0.1f, -10}, "step_grass_"},
                                           GroundCase{"HouseBoards", {0, 0.15f, 2}, "step_wood_"},
                                           // Ground with no surface marked keeps the clips set on his controller.
                                           GroundCase{"UnmarkedPavement", {0, 0.15f, -23}, "step_wood_"},
                                           GroundCase{"NorthField", {0, 0.1f, 28}, "step_grass_"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
