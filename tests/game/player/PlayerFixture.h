// A world with the game's content: the first level's player area, the player and the touch
// controls under "All MENU" with its game-flow controller, all built from their templates.
// Frames are 1/60 s. Touch mode unless `keyboard` is set before SetUp.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "game/menu/MenuGlav.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/player/Fonarik.h"
#include "game/player/PlayerHide.h"
#include "game/state/AllScore.h"
#include "game/ui/JoystikMenu.h"
#include "game/ui/JoystikScript.h"

namespace playertest {

using namespace engine;
using game::AllScore;

constexpr float kDt = 1.0f / 60.0f;

// Remembers the clip and loudness of every sound started, in order.
struct RecordingOutput : HeadlessAudioOutput {
    struct Start {
        std::string clip;
        float gain;
    };
    std::vector<Start>* starts = nullptr;
    void startVoice(VoiceId id, const VoiceState& v) override {
        HeadlessAudioOutput::startVoice(id, v);
        if (starts) starts->push_back({v.clip ? v.clip->name : std::string(), v.gain});
    }
    std::vector<std::string> clipsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const Start& s : *starts)
            if (s.clip.rfind(prefix, 0) == 0) out.push_back(s.clip);
        return out;
    }
};

class PlayerFixture : public ::testing::Test {
protected:
    bool keyboard = false;  // keyboard mode instead of touch mode
    bool leftHand = false;  // AllScore._TogleHand when the controls start
    Vec3 start{0, 0.1f, -1};  // in the area's frame

    void SetUp() override {
        AllScore::initialize();
        AllScore::_TogleHand = leftHand;
        game::FPSCharControlerPlayer::_playerdead = false;
        game::CameraFPS::_invetmouse = false;
        registerEngineTypes(registry());
        game::registerTypes(registry());
        std::vector<std::string> errors;
        g = makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        ASSERT_TRUE(g) << (errors.empty() ? "" : errors[0]);
        w = g->world.get();
        w->environment().dataDir = ::testing::TempDir() + "/morv-player-" + std::to_string(::getpid());  // one per test process
        w->environment().language = "en";
        auto out = std::make_unique<RecordingOutput>();
        out->starts = &sounds;
        rec = out.get();
        audio(*w).setOutput(std::move(out));

        area = w->instantiate(TemplateRef{"Level1_PlayerArea"});
        ASSERT_TRUE(area);
        allMenu = &w->createObject("All MENU");
        menu = &allMenu->addComponent<game::MenuGlav>();
        menu->_androiOff = keyboard;
        touch = w->instantiate(TemplateRef{"TouchControls"}, allMenu);
        ASSERT_TRUE(touch);
        panel = &w->createObject("All_PANEL");
        player = w->instantiate(TemplateRef{"Player"}, at(start), Quat(1, 0, 0, 0));
        ASSERT_TRUE(player);
        ctl = player->getComponent<game::FPSCharControlerPlayer>();
        look = player->getComponent<game::CameraFPS>();
        light = player->getComponent<game::Fonarik>();
        hide = player->getComponent<game::PlayerHide>();
        cc = player->getComponent<CharacterController>();
        jmenu = touch->getComponent<game::JoystikMenu>();
        ASSERT_TRUE(ctl && look && light && hide && cc && jmenu);
        frames(10);  // start-up, and the first landing re-bases the fall
    }

    void TearDown() override {
        g.reset();
        AllScore::initialize();
        game::FPSCharControlerPlayer::_playerdead = false;
        game::CameraFPS::_invetmouse = false;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) w->step(kDt);
    }
    void seconds(float s) { frames(int(s / kDt + 0.5f)); }

    // A point of the player area (its pavement's top is at y = 0.05) in the world.
    Vec3 at(const Vec3& local) const { return area->transform().transformPoint(local); }
    // The player's feet in the area's frame.
    Vec3 feet() const { return area->transform().inverseTransformPoint(player->transform().position()); }

    // Puts the player's feet at `local` (area frame), his body turned to `yaw` degrees (0 looks
    // along +z, 90 along +x), and lets him settle for a few frames.
    void place(const Vec3& local, float yaw = 0, int settle = 3) {
        player->transform().setPosition(at(local));
        look->_Playerfinal.y = yaw;
        player->transform().setLocalEulerAngles(Vec3(0, yaw, 0));
        frames(settle);
    }

    // Touch movement without the on-screen joystick: the bridge is switched off and the
    // joystick vector written directly.
    void touchAxis(Vec2 axis) {
        player->getComponent<game::JoystikScript>()->setEnabled(false);
        ctl->_runAxis = axis;
    }

    Input& in() { return input(*w); }
    Vec3 flat(const Vec3& v) const { return Vec3(v.x, 0, v.z); }

    std::unique_ptr<Game> g;
    World* w = nullptr;
    SceneObject* area = nullptr;
    SceneObject* allMenu = nullptr;
    SceneObject* touch = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* player = nullptr;
    game::MenuGlav* menu = nullptr;
    game::FPSCharControlerPlayer* ctl = nullptr;
    game::CameraFPS* look = nullptr;
    game::Fonarik* light = nullptr;
    game::PlayerHide* hide = nullptr;
    game::JoystikMenu* jmenu = nullptr;
    CharacterController* cc = nullptr;
    std::vector<RecordingOutput::Start> sounds;
    RecordingOutput* rec = nullptr;
};

}  // namespace playertest
