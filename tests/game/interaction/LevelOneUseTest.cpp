// Using things on the first level as a player does, with the game's own menu, player and items:
// carrying a crate, the drop blocker before a wall, the take prompt against the reach of the
// take, a tap on the take button, the controls switched while playing, and the texts of what is
// looked at. The player is put where each case needs him and turned as the look would turn him.
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/gfx/Light.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/interaction/ActivHand.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/DragDropObjects.h"
#include "game/interaction/Item.h"
#include "game/menu/FlowFixture.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/ui/DesktopOptions.h"
#include "game/ui/Leng_select.h"

namespace flowtest {
namespace {

using engine::Key;
using engine::Vec3;

class LevelOne : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        enterLevelOne();
        run(3.5f);  // the level's message and first save are over
        player = world->findWithTag("Player");
        ASSERT_TRUE(player);
        look = player->getComponent<game::CameraFPS>();
        inv = player->getComponent<game::DragDropKey>();
        props = world->findObjectOfType<game::DragDropObjects>();
        ASSERT_TRUE(look && inv && props);
    }

    // The player standing at `feet`, his body turned to `yaw` and his camera pitched to `pitch`
    // degrees (positive looks down).
    void standAt(Vec3 feet, float yaw, float pitch) {
        player->transform().setPosition(feet);
        look->_Playerfinal.y = yaw;
        look->camFinel.x = pitch;
        step(3);
    }
    Vec3 camera() const { return world->findPathAny("Player/MainCamera")->transform().position(); }
    // Standing 1.4 m from the thing at `path`, facing it along `yaw`, looking at its middle.
    bool lookAt(const std::string& path, float yaw) {
        engine::SceneObject* thing = at(path);
        if (!thing) return false;
        const Vec3 target = thing->getComponent<engine::Collider>()->bounds().center();
        const float rad = yaw * float(M_PI) / 180;
        const Vec3 from = target - 1.4f * Vec3(std::sin(rad), 0, std::cos(rad));
        standAt({from.x, 0.05f, from.z}, yaw, 0);
        const float drop = camera().y - target.y;
        standAt({from.x, 0.05f, from.z}, yaw, std::atan2(drop, 1.4f) * 180 / float(M_PI));
        return true;
    }
    // Looking straight along +z at a real clock detail `distance` metres ahead, at eye height
    // (it hangs there: its gravity is off).
    engine::SceneObject* detailAhead(float distance) {
        standAt({4, 0.05f, -4}, 0, 0);
        engine::SceneObject* d = world->instantiate(engine::TemplateRef{"ClockDetail"});
        d->transform().setPosition(camera() + Vec3(0, 0, distance));
        d->getComponent<engine::Rigidbody>()->useGravity = false;
        step(2);
        return d;
    }
    void keyboard(bool on) { game::setKeyboardMode(*world, on); }
    void pressKey(Key k) {
        engine::input(*world).setKey(k, true);
        step();
        engine::input(*world).setKey(k, false);
        step();
    }
    // A touch on the shown take button that lasts `frames` frames; 0: down and up before a
    // single frame has run.
    void touchTake(int frames) {
        engine::UiService& ui = engine::ui(*world);
        ui.layout();
        engine::SceneObject* button = shownTake();
        ASSERT_TRUE(button);
        auto centre = ui.centerOf(*button);
        ASSERT_TRUE(centre);
        ui.pointerDown(*centre);
        step(frames);
        ui.pointerUp(*centre);
        step(2);
    }
    engine::SceneObject* shownTake() const {
        for (const char* hand : {"All MENU/JOYSTICK_can/HandRight/Hand_Take", "All MENU/JOYSTICK_can/HandLeft/Hand_Take"})
            if (engine::SceneObject* o = at(hand); o && o->activeInHierarchy()) return o;
        return nullptr;
    }
    // The take prompt a player sees: the hand icon in keyboard mode, the take button in touch mode.
    bool takePrompt() const {
        if (menu()._androiOff) return at("All MENU/ItemsUi/Icon_Hand")->activeInHierarchy();
        engine::SceneObject* b = shownTake();
        return b && b->getComponent<engine::Image>()->enabled();
    }
    // Taken from a handle made while the object still lived: a removed object reads as gone.
    static bool alive(const engine::Ref<engine::SceneObject>& o) { return o.get() != nullptr; }

    engine::SceneObject* player = nullptr;
    game::CameraFPS* look = nullptr;
    game::DragDropKey* inv = nullptr;
    game::DragDropObjects* props = nullptr;
};

TEST_F(LevelOne, ACrateIsCarriedAtTheHoldPointAndThrownWhenLetGo) {
    keyboard(true);
    engine::SceneObject* crate = at("Level1/Level1_Items/Crate_1");
    ASSERT_TRUE(crate);
    // In its room, 1.6 m north of it, looking down at its middle.
    const Vec3 c = crate->transform().position();
    standAt({c.x, 0.05f, c.z + 1.6f}, 180, 0);
    const float drop = camera().y - c.y;
    standAt({c.x, 0.05f, c.z + 1.6f}, 180, std::atan2(drop, 1.6f) * 180 / float(M_PI));
    EXPECT_TRUE(game::ActivHand::_BoolFKey) << "the F prompt";
    EXPECT_TRUE(at("All MENU/ItemsUi/Icon_FKey")->activeInHierarchy());
    pressKey(Key::F);
    run(1);
    ASSERT_TRUE(props->Grab) << "a crate taken with F is held";
    const Vec3 hold = world->findPathAny("Player/MainCamera/HoldPoint")->transform().position();
    EXPECT_LT(glm::length(crate->transform().position() - hold), 0.35f) << "it hangs at the hold point";
    run(1);
    EXPECT_TRUE(props->Grab) << "and stays held while looked at";
    pressKey(Key::F);
    EXPECT_FALSE(props->Grab);
    EXPECT_GT(glm::length(crate->getComponent<engine::Rigidbody>()->velocity), 5.0f) << "let go, it is thrown";
}

TEST_F(LevelOne, AnItemIsNotDroppedIntoAWall) {
    keyboard(true);
    const engine::Ref<engine::SceneObject> d{detailAhead(1.2f)};
    pressKey(Key::F);
    ASSERT_FALSE(alive(d));
    ASSERT_TRUE(inv->Grab);
    // Nose to the front wall of the house: the blocker in front of him touches it.
    standAt({4, 0.05f, -0.5f}, 0, 0);
    pressKey(Key::F);
    EXPECT_TRUE(inv->Grab) << "the item stays in the hand";
    EXPECT_TRUE(at("All MENU/TextHelpConvas/InformPanel")->activeSelf());
    EXPECT_EQ(at("All MENU/TextHelpConvas/InformPanel")->getComponentInChildren<engine::Text>(true)->text,
              game::Leng_select::text(44));
    // A step back and it drops.
    standAt({4, 0.05f, -2.5f}, 0, 0);
    pressKey(Key::F);
    EXPECT_FALSE(inv->Grab);
}

struct ReachCase {
    float distance;
    bool keyboardMode;
    bool within;
};
class Reach : public LevelOne, public ::testing::WithParamInterface<ReachCase> {};

// Whatever the distance, the prompt shows exactly when taking works, in both modes.
TEST_P(Reach, ThePromptShowsExactlyWhenTheTakeWorks) {
    const ReachCase c = GetParam();
    keyboard(c.keyboardMode);
    const engine::Ref<engine::SceneObject> d{detailAhead(c.distance)};
    EXPECT_EQ(takePrompt(), c.within) << c.distance << " m";
    if (c.keyboardMode) {
        EXPECT_EQ(at("All MENU/ItemsUi/Icon_Crosshair")->activeInHierarchy(), !c.within) << "the crosshair gives way to the hand";
        pressKey(Key::F);
    } else {
        EXPECT_TRUE(at("All MENU/ItemsUi/Icon_Crosshair")->activeInHierarchy());
        if (shownTake()) touchTake(2);
    }
    EXPECT_EQ(!alive(d), c.within) << c.distance << " m";
    EXPECT_EQ(inv->Grab, c.within);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reach,
                         ::testing::Values(ReachCase{1.5f, true, true}, ReachCase{2.2f, true, true}, ReachCase{2.4f, true, true},
                                           ReachCase{2.7f, true, false}, ReachCase{1.5f, false, true},
                                           ReachCase{2.2f, false, true}, ReachCase{2.4f, false, true},
                                           ReachCase{2.7f, false, false}));

TEST_F(LevelOne, ATapShorterThanAFrameTakesOnce) {
    const engine::Ref<engine::SceneObject> first{detailAhead(1.2f)};
    ASSERT_TRUE(takePrompt());
    touchTake(0);
    EXPECT_FALSE(alive(first)) << "the tap took it";
    EXPECT_TRUE(inv->Grab);
    // One tap, one take: a second detail ahead stays until the next tap.
    const engine::Ref<engine::SceneObject> second{detailAhead(1.2f)};
    step(5);
    EXPECT_TRUE(alive(second));
    touchTake(0);
    EXPECT_FALSE(alive(second));
}

// The controls switched while playing (the help panel's option) reach the walk, the look and the
// prompts at once, both ways.
TEST_F(LevelOne, SwitchingTheControlsWhilePlayingReachesEveryPart) {
    auto* walker = player->getComponent<game::FPSCharControlerPlayer>();
    standAt({4, 0.05f, -4}, 0, 0);
    for (bool kb : {true, false, true}) {
        keyboard(kb);
        const Vec3 before = player->transform().position();
        // W walks in keyboard mode only; the joystick in touch mode only.
        engine::input(*world).setKey(Key::W, true);
        run(0.5f);
        engine::input(*world).setKey(Key::W, false);
        step();
        EXPECT_EQ(player->transform().position().z - before.z > 0.5f, kb) << (kb ? "keyboard" : "touch");
        const float yaw = look->_Playerfinal.y;
        engine::input(*world).setAxis("Mouse X", 1);
        step(5);
        engine::input(*world).setAxis("Mouse X", 0);
        step();
        EXPECT_EQ(look->_Playerfinal.y != yaw, kb) << "the mouse turns the view in keyboard mode only";
        EXPECT_EQ(walker->_androidOFF, kb);
        EXPECT_EQ(at("All MENU/JOYSTICK_can")->getComponent<engine::Canvas>()->enabled(), !kb);
        const engine::Ref<engine::SceneObject> d{detailAhead(1.2f)};
        EXPECT_TRUE(takePrompt()) << (kb ? "keyboard" : "touch");
        EXPECT_EQ(at("All MENU/ItemsUi/Icon_Hand")->activeInHierarchy(), kb);
        world->destroy(*d);
        step();
    }
}

struct TextCase {
    const char* path;  // an interactable of the level
    int info;          // the info line's text id
    float yaw;         // the way the player faces it
};
class Texts : public LevelOne, public ::testing::WithParamInterface<TextCase> {};

// Looking at a thing tells the player what it is, in his language.
TEST_P(Texts, LookingAtAThingShowsItsInfoLine) {
    const TextCase c = GetParam();
    game::Leng_select::FRLang();
    ASSERT_TRUE(lookAt(c.path, c.yaw)) << c.path;
    engine::SceneObject* info = at("All MENU/ItemsUi/All_PANEL/Text_Info");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->activeInHierarchy()) << c.path;
    EXPECT_EQ(info->getComponent<engine::Text>()->text, game::Leng_select::text(c.info)) << c.path;
    EXPECT_FALSE(game::Leng_select::text(c.info).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Texts,
                         ::testing::Values(TextCase{"Level1/Level1_Items/HealthCrystal", 75, 0},
                                           TextCase{"Level1/Level1_Items/FirstAidKit", 111, 0},
                                           TextCase{"Level1/Level1_Items/GhostShop", 116, 0},
                                           TextCase{"Level1/Level1_Items/ElectricPanel", 78, 90},
                                           TextCase{"Level1/Level1_Items/Flashlight", 135, 180},
                                           TextCase{"Level1/Level1_Items/SavePoint", 132, 0},
                                           TextCase{"Level1/Level1_Items/Crate_0", 134, 90}));

TEST_F(LevelOne, ADetailShowsItsInfoLineAndItsName) {
    game::Leng_select::DutchLang();
    detailAhead(1.2f);
    engine::SceneObject* info = at("All MENU/ItemsUi/All_PANEL/Text_Info");
    engine::SceneObject* name = at("All MENU/ItemsUi/All_PANEL/InfPredmetNamePanel");
    EXPECT_TRUE(info->activeInHierarchy());
    EXPECT_EQ(info->getComponent<engine::Text>()->text, game::Leng_select::text(76));
    EXPECT_TRUE(name->activeInHierarchy());
    EXPECT_EQ(name->getComponentInChildren<engine::Text>(true)->text, game::Leng_select::text(46));
}

// Every inventory item of the content names itself and says what it is for; every other
// interactable says what it is (the flashlight, the save point, the crates and the electric door
// lock too), in each of the five languages.
TEST_F(LevelOne, EveryInteractableOfTheContentHasItsTexts) {
    int checked = 0;
    auto check = [&](const game::Item& it, const std::string& what) {
        ++checked;
        for (auto lang : {&game::Leng_select::RULang, &game::Leng_select::USLang, &game::Leng_select::DutchLang,
                          &game::Leng_select::FRLang, &game::Leng_select::EspanLang}) {
            lang();
            if (it._choseMove == game::ChouseMove::_dragDropKey) {
                EXPECT_GT(it._NameID_text, 0) << what;
                EXPECT_FALSE(game::Leng_select::text(it._NameID_text).empty()) << what;
            }
            EXPECT_GE(it.TextIndex, 0) << what;
            EXPECT_FALSE(game::Leng_select::text(it.TextIndex).empty()) << what << " in language " << game::Leng_select::_langSelekt;
        }
    };
    world->forEachObject([&](engine::SceneObject& o) {
        for (game::Item* it : o.getComponents<game::Item>()) check(*it, o.path());
    });
    for (const char* templ : {"ClockDetail", "RoomKey_3", "RoomKey_4", "Valve"}) {
        engine::SceneObject* o = world->instantiate(engine::TemplateRef{templ});
        ASSERT_TRUE(o) << templ;
        check(*o->getComponent<game::Item>(), templ);
    }
    EXPECT_GT(checked, 15);
}

// ---- what the player is told ----

TEST_F(LevelOne, TheSavePointSaysGameSavedWithASound) {
    keyboard(true);
    game::Leng_select::EspanLang();
    ASSERT_TRUE(lookAt("Level1/Level1_Items/SavePoint", 0));
    std::filesystem::remove(progressFile());
    EXPECT_TRUE(game::ActivHand::_BoolHActive) << "the hand: the save point can be used";
    pressKey(Key::E);
    EXPECT_TRUE(std::filesystem::exists(progressFile())) << "the save point wrote the progress";
    engine::SceneObject* panel = at("All MENU/TextHelpConvas/InformPanel");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->getComponentInChildren<engine::Text>(true)->text, "Partida guardada");
    EXPECT_TRUE(at<engine::AudioSource>("Level1/Level1_Items/SavePoint")->isPlaying());
    run(2.5f);
    EXPECT_FALSE(panel->activeSelf()) << "and the word goes";
}

TEST_F(LevelOne, TheElectricPanelClicksAndLightsUpWhenItsSwitchTurns) {
    keyboard(true);
    ASSERT_TRUE(lookAt("Level1/Level1_Items/ElectricPanel", 90));
    auto* lamp = at<engine::Light>("Level1/Level1_Items/ElectricPanel/Lamp");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->intensity, 0) << "dark while off";
    pressKey(Key::E);
    EXPECT_TRUE(at<engine::AudioSource>("Level1/Level1_Items/ElectricPanel")->isPlaying());
    run(0.3f);
    EXPECT_NEAR(lamp->intensity, 1.6f, 0.01f) << "lit while on";
    run(0.5f);
    pressKey(Key::E);
    run(0.3f);
    EXPECT_EQ(lamp->intensity, 0) << "and dark again";
}

TEST_F(LevelOne, TheSlotInTheHandIsLit) {
    keyboard(true);
    auto lit = [&] {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += at("All MENU/ItemsUi/All_PANEL/Inventar_panel/Slot" + std::to_string(i) + "/Selected")->activeInHierarchy() ? "x" : ".";
        return s;
    };
    EXPECT_EQ(lit(), "...") << "nothing in the hand";
    detailAhead(1.2f);
    pressKey(Key::F);
    EXPECT_EQ(lit(), "x..");
    detailAhead(1.2f);
    pressKey(Key::F);
    EXPECT_EQ(lit(), ".x.") << "the new one is in the hand";
    pressKey(Key::Alpha1);
    EXPECT_EQ(lit(), "x..");
    pressKey(Key::Alpha1);
    EXPECT_EQ(lit(), "...") << "put away: no slot is in the hand";
}

TEST_F(LevelOne, TheReceptaclesCountReadsFromEverySide) {
    engine::SceneObject* count = at("Level1/Level1_Items/ClockReceptacle/CountCanvas");
    ASSERT_TRUE(count);
    const Vec3 centre = count->transform().position();
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f}) {
        const float rad = yaw * float(M_PI) / 180;
        standAt({centre.x - 3 * std::sin(rad), 0.05f, centre.z - 3 * std::cos(rad)}, yaw, 0);
        // The text is drawn to be read looking along the canvas's forward axis.
        Vec3 away = centre - camera();
        away.y = 0;
        EXPECT_GT(glm::dot(count->transform().forward(), glm::normalize(away)), 0.99f) << "from " << yaw;
        EXPECT_NEAR(count->transform().forward().y, 0, 1e-4f) << "upright";
    }
}

}  // namespace
}  // namespace flowtest
