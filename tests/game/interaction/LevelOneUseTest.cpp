// Using things on the first level as a player does, with the game's own menu, player and items:
// carrying a crate, the drop blocker before a wall, the take prompt against the reach of the
// take, a tap on the take button, the controls switched while playing, and the texts of what is
// looked at. The player is put where each case needs him and turned as the look would turn him.
#include <cmath>
#include <set>
#include <string>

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
    engine::SceneObject* thing = at(c.path);
    ASSERT_TRUE(thing) << c.path;
    const Vec3 target = thing->getComponent<engine::Collider>()->bounds().center();
    const float rad = c.yaw * float(M_PI) / 180;
    const Vec3 from = target - 1.4f * Vec3(std::sin(rad), 0, std::cos(rad));
    standAt({from.x, 0.05f, from.z}, c.yaw, 0);
    const float drop = camera().y - target.y;
    standAt({from.x, 0.05f, from.z}, c.yaw, std::atan2(drop, 1.4f) * 180 / float(M_PI));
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
                                           TextCase{"Level1/Level1_Items/ElectricPanel", 78, 90}));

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

// Every inventory item of the content names itself and says what it is for; the other
// interactables say what they are, but for those no text of the tables names (the flashlight,
// the save point, the crates, the electric door lock).
TEST_F(LevelOne, EveryInteractableOfTheContentHasItsTexts) {
    const std::set<std::string> unnamed = {"Flashlight", "SavePoint", "Crate_0", "Crate_1", "Door_Electric"};
    int checked = 0;
    auto check = [&](const game::Item& it, const std::string& what) {
        ++checked;
        if (it._choseMove == game::ChouseMove::_dragDropKey) {
            EXPECT_GT(it._NameID_text, 0) << what;
            EXPECT_FALSE(game::Leng_select::text(it._NameID_text).empty()) << what;
        }
        if (unnamed.count(it.object().name())) return;
        EXPECT_GE(it.TextIndex, 0) << what;
        EXPECT_FALSE(game::Leng_select::text(it.TextIndex).empty()) << what;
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

}  // namespace
}  // namespace flowtest
