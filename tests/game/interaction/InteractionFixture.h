// A small world for the interaction components: a floor, "All MENU" with the game-flow
// controller, the touch controls and the items interface, the key flags on "INVENTAR", the
// drop parent "ForDataleSpaun", a noise bulletin, and the player with the inventory on his body
// and the inspector and prop carrier on his camera. The player stands at the origin looking
// along +z; his camera is 1.6 m up. Frames are 1/60 s; touch mode unless `keyboard` is set;
// `take` and `drop` are the buttons of the hand layout shown after the first frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/interaction/ActivHand.h"
#include "game/Links.h"
#include "game/interaction/AptecActive.h"
#include "game/interaction/BoxHaveClock.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/DragDropObjects.h"
#include "game/interaction/GhostShopTimer.h"
#include "game/interaction/HelthPlussBig.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/interaction/Item.h"
#include "game/interaction/Kompas.h"
#include "game/interaction/LampMercanie.h"
#include "game/interaction/ListenSaund.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/interaction/TakePredmet.h"
#include "game/level/InfoDetaleOnLevel.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/MenuGlav.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/state/AllScore.h"
#include "game/ui/FixedButton.h"

namespace itest {

using namespace engine;
using game::ActivHand;
using game::AllScore;
using game::ChouseMove;
using game::InventDoorKeys;
using game::Item;

constexpr float kDt = 1.0f / 60.0f;

// Counts the sounds started, by clip name.
struct CountingOutput : HeadlessAudioOutput {
    std::vector<std::string>* starts = nullptr;
    void startVoice(VoiceId id, const VoiceState& v) override {
        HeadlessAudioOutput::startVoice(id, v);
        if (starts) starts->push_back(v.clip ? v.clip->name : std::string());
    }
};

// A scene-event target that counts its calls.
struct EventCounter : Component {
    int calls = 0;
    void Hit() { ++calls; }
};

class InteractionFixture : public ::testing::Test {
protected:
    bool keyboard = false;
    bool leftHanded = false;  // the touch buttons in the left-hand layout from the start

    static void resetState() {
        AllScore::initialize();
        InventDoorKeys::keys = nullptr;
        ActivHand::lowerAll();
        game::FPSCharControlerPlayer::_playerdead = false;
    }

    void SetUp() override {
        resetState();
        AllScore::_TogleHand = leftHanded;
        registerEngineTypes(registry());
        game::registerTypes(registry());
        registry().type<EventCounter>("EventCounter", [](TypeBuilder<EventCounter>& t) { t.op("Hit", &EventCounter::Hit); });
        std::vector<std::string> errors;
        g = makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        ASSERT_TRUE(g) << (errors.empty() ? "" : errors[0]);
        w = g->world.get();
        w->environment().dataDir = ::testing::TempDir() + "/morv-interaction";
        w->environment().language = "en";
        auto out = std::make_unique<CountingOutput>();
        out->starts = &sounds;
        audio(*w).setOutput(std::move(out));

        SceneObject& ground = w->createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.transform().setLocalScale({60, 1, 60});
        ground.addComponent<BoxCollider>();

        allMenu = &w->createObject("All MENU");
        menu = &allMenu->addComponent<game::MenuGlav>();
        menu->_androiOff = keyboard;
        ASSERT_TRUE(w->instantiate(TemplateRef{"TouchControls"}, allMenu));
        ui = w->instantiate(TemplateRef{"ItemsUi"}, allMenu);
        ASSERT_TRUE(ui);
        w->createObject("INVENTAR").addComponent<InventDoorKeys>();
        drops = &w->createObject("ForDataleSpaun");
        bulletin = &w->createObject("Noise").addComponent<game::ListenSaund>();

        player = w->instantiate(TemplateRef{"Player"}, Vec3(0, 0.05f, 0), Quat(1, 0, 0, 0));
        ASSERT_TRUE(player);
        inv = player->getComponent<game::DragDropKey>();
        cam = player->findChild("MainCamera");
        ASSERT_TRUE(cam);
        hand = cam->findChild("KeyObg_offset");
        ASSERT_TRUE(hand);
        inspector = cam->getComponent<game::TakePredmet>();
        inspector->_MaxDistance = 2.5f;
        take = game::links::componentAt<game::FixedButton>(*w, "Hand_Take");
        drop = game::links::componentAt<game::FixedButton>(*w, "Hand_off");
        ASSERT_TRUE(take && drop && inv && inspector);
        frames(3);
    }

    void TearDown() override {
        g.reset();
        resetState();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) w->step(kDt);
    }
    void seconds(float s) { frames(int(s / kDt + 0.5f)); }
    Input& in() { return input(*w); }
    // One press of a key: down for one frame, then up for one frame.
    void press(Key k) {
        in().setKey(k, true);
        frames(1);
        in().setKey(k, false);
        frames(1);
    }
    // A touch on a hold button lasting `n` frames.
    void touch(game::FixedButton* b, int n) {
        b->Pressed = true;
        frames(n);
        b->Pressed = false;
        frames(1);
    }

    // An object in front of the camera with a box collider and an Item of that kind.
    Item& usable(ChouseMove kind, const char* name = "Thing") {
        SceneObject& o = w->createObject(name);
        o.transform().setPosition(front());
        o.transform().setLocalScale({0.4f, 0.4f, 0.4f});
        o.addComponent<BoxCollider>();
        o.addComponent<AudioSource>().playOnAwake = false;
        Item& it = o.addComponent<Item>();
        it._choseMove = kind;
        it._clipAudio = {ClipRef{"pickup"}, ClipRef{"click"}};
        return it;
    }
    // An inventory item from its template, hanging in front of the camera (no gravity).
    SceneObject* placed(const char* templ, std::optional<Vec3> at = {}, SceneObject* parent = nullptr) {
        SceneObject* o = w->instantiate(TemplateRef{templ}, parent);
        if (!o) return nullptr;
        o->transform().setPosition(at ? *at : front());
        if (auto* rb = o->getComponent<Rigidbody>()) rb->useGravity = false;
        return o;
    }
    // 1.2 m in front of the camera, at its height.
    Vec3 front() const { return cam->transform().position() + Vec3(0, 0, 1.2f); }
    int count(const std::string& clip) const {
        int n = 0;
        for (const auto& s : sounds) n += s == clip;
        return n;
    }
    static bool alive(const Ref<SceneObject>& o) { return o.get() != nullptr; }
    SceneObject* find(const char* path) const { return w->findPathAny(path); }

    std::unique_ptr<Game> g;
    World* w = nullptr;
    SceneObject* allMenu = nullptr;
    SceneObject* ui = nullptr;
    SceneObject* drops = nullptr;
    SceneObject* player = nullptr;
    SceneObject* cam = nullptr;
    SceneObject* hand = nullptr;
    game::MenuGlav* menu = nullptr;
    game::ListenSaund* bulletin = nullptr;
    game::DragDropKey* inv = nullptr;
    game::TakePredmet* inspector = nullptr;
    game::FixedButton* take = nullptr;
    game::FixedButton* drop = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace itest
