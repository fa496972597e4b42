// The player's footsteps on the first level, with the game's own player and menu: heard while
// he walks in either input mode, from where he stands, at a level a player hears over the
// night; none while he stands or crouches.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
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
        if (h.clip.rfind("step_wood", 0) != 0) continue;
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

}  // namespace
}  // namespace flowtest
