// Looking at usable objects and using them: prompts by kind, the info text, pick-ups, the
// first-aid kit, doors and lids, switches, sockets and padlocks.
#include "InteractionFixture.h"
#include "engine/core/TypeInfo.h"

using namespace itest;

namespace {

// Each test places one object of a given kind in front of the player, runs a frame or two so that
// the look finds it, then uses it with the E key or the on-screen take button. Results are read
// from the item and from shared static state: the prompt flags of ActivHand, the key flags of
// InventDoorKeys and the health in AllScore. The frames have to come before the input, as an item
// must be looked at before it can be used. Kinds with several outcomes run from tables of cases.
struct PromptCase {
    const char* name;
    ChouseMove kind;
    int zamokIndex;
    bool keyFlag3;  // key flag 3 before looking
    bool hand;      // ActivHand._BoolHActive afterwards
    bool lock;      // ActivHand._BoolZamok afterwards
};

class Prompts : public InteractionFixture, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(Prompts, FollowTheKindAndTheKey) {
    const PromptCase& c = GetParam();
    Item& it = usable(c.kind);
    it.ZamokIndex = c.zamokIndex;
    // Flag 3 belongs to the lid rows, whose index is also 3: the same lid raises the lock prompt
    // with the flag off and the hand with it on.
    InventDoorKeys::setKey(3, c.keyFlag3);
    frames(2);
    EXPECT_EQ(inspector->_item.get(), &it);
    EXPECT_EQ(ActivHand::_BoolHActive, c.hand);
    EXPECT_EQ(ActivHand::_BoolZamok, c.lock);
}

INSTANTIATE_TEST_SUITE_P(
    Item, Prompts,
    ::testing::Values(PromptCase{"NotUsable", ChouseMove::_NoMoved, -1, false, false, false},
                      PromptCase{"HelpInfo", ChouseMove::_HelpInfo, -1, false, false, false},
                      PromptCase{"KeyLevel", ChouseMove::_KeyLevel, -1, false, false, false},
                      PromptCase{"Tool", ChouseMove::_Wipon, -1, false, true, false},
                      PromptCase{"LockedLidShowsTheLock", ChouseMove::_Moved, 3, false, false, true},
                      PromptCase{"UnlockedLidShowsTheHand", ChouseMove::_Moved, 3, true, true, false},
                      PromptCase{"InventoryItem", ChouseMove::_dragDropKey, -1, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionFixture, LookingAwayClearsThePromptsAndHidesTheInfoText) {
    Item& it = usable(ChouseMove::_Wipon);
    it.TextIndex = 0;
    frames(2);
    SceneObject* info = find("All MENU/ItemsUi/All_PANEL/Text_Info");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->activeSelf()) << "TextIndex 0 shows the label with the empty entry";
    EXPECT_EQ(info->getComponent<Text>()->text, "");
    EXPECT_TRUE(ActivHand::_BoolHActive);
    it.TextIndex = -1;
    frames(1);
    EXPECT_FALSE(info->activeSelf()) << "a negative TextIndex hides it";
    it.TextIndex = 0;
    // So far the test has seen only the hand flag go up, so the other three are forced on;
    // otherwise they might pass the check below without anything having cleared them.
    ActivHand::_BoolZamok = ActivHand::_BoolFKey = ActivHand::_BoolZamokEL = true;
    it.object().transform().setPosition(front() + Vec3(5, 0, 0));
    frames(2);
    EXPECT_FALSE(ActivHand::_BoolHActive || ActivHand::_BoolZamok || ActivHand::_BoolFKey || ActivHand::_BoolZamokEL);
    EXPECT_FALSE(info->activeSelf());
}

TEST_F(InteractionFixture, AKeyIsTakenOncePerTouchAndDisappearsSoonAfter) {
    Item& it = usable(ChouseMove::_Key);
    it.KeyIndex = 5;
    // The handle is taken while the key still exists: the reference `it` dangles once the key is
    // destroyed, but alive() can still ask the handle.
    Ref<SceneObject> key = &it.object();
    frames(1);
    take->Pressed = true;
    // Six frames with the button down would play six sounds if each frame counted as a new take.
    frames(6);
    EXPECT_TRUE(InventDoorKeys::key(5));
    EXPECT_EQ(count("pickup"), 1) << "keeping the finger on the button plays the sound once";
    take->Pressed = false;
    seconds(0.3f);
    EXPECT_FALSE(alive(key));
}

struct CrystalCase {
    const char* name;
    int before;
    int after;
    // True when the crystal refuses: at health 3 it clicks and stays, while 2 becomes 3 with the
    // pick-up sound and the crystal goes.
    bool stays;
    const char* clip;
};

class Crystals : public InteractionFixture, public ::testing::WithParamInterface<CrystalCase> {};

TEST_P(Crystals, FillUpToThreeOrRefuse) {
    const CrystalCase& c = GetParam();
    AllScore::CurentPlayerHelth = c.before;
    Item& it = usable(ChouseMove::_HelthPluss);
    Ref<SceneObject> crystal = &it.object();
    frames(1);
    press(Key::E);
    seconds(0.5f);
    EXPECT_EQ(AllScore::CurentPlayerHelth, c.after);
    EXPECT_EQ(alive(crystal), c.stays);
    EXPECT_EQ(count(c.clip), 1);
}

INSTANTIATE_TEST_SUITE_P(Item, Crystals,
                         ::testing::Values(CrystalCase{"FullRefuses", 3, 3, true, "click"},
                                           CrystalCase{"TwoBecomeThree", 2, 3, false, "pickup"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionFixture, TheFirstAidKitRefillsOnePerPressAndNeverRunsOut) {
    AllScore::StartPlayerHelth = 3;
    // Starting at 1 gives two presses that count, 1 to 2 and 2 to 3, and a third that finds the
    // health full and leaves it at 3.
    AllScore::CurentPlayerHelth = 1;
    Item& kit = usable(ChouseMove::Apteka);
    Ref<SceneObject> kitObj = &kit.object();
    frames(1);
    press(Key::E);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 2);
    press(Key::E);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
    press(Key::E);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
    EXPECT_TRUE(alive(kitObj));
    AllScore::CurentPlayerHelth = 2;
    press(Key::E);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3) << "still usable";
}

TEST_F(InteractionFixture, AnAnimatedLidNeedsItsKeyOnlyTheFirstTime) {
    Item& lid = usable(ChouseMove::_Moved);
    // The lid needs key flag 7 once. The first successful press sets ZamokIndex to 0, and from
    // then on the lid toggles whatever the flag says, which is why the flag is taken away before
    // the last two presses.
    lid.ZamokIndex = 7;
    auto& anim = lid.object().addComponent<Animator>();
    anim.addParameter("OpenClose", AnimParamType::Bool);
    lid._anim = &anim;
    frames(1);
    press(Key::E);
    EXPECT_FALSE(anim.GetBool("OpenClose")) << "locked: it does not move";
    EXPECT_TRUE(ActivHand::_BoolZamok);
    InventDoorKeys::setKey(7, true);
    press(Key::E);
    EXPECT_TRUE(anim.GetBool("OpenClose"));
    EXPECT_EQ(lid.ZamokIndex, 0);
    InventDoorKeys::setKey(7, false);
    press(Key::E);
    EXPECT_FALSE(anim.GetBool("OpenClose")) << "closes without the key";
    press(Key::E);
    EXPECT_TRUE(anim.GetBool("OpenClose"));
}

TEST_F(InteractionFixture, ASwitchFlipsEveryFrameTheButtonIsHeldAndOncePerPressOfE) {
    Item& sw = usable(ChouseMove::ElShit);
    sw.KeyIndex = 12;
    frames(1);
    take->Pressed = true;
    // A held button flips the switch on each frame: on, off, on. The count has to be odd, since an
    // even one would end where it began and look like no flip at all. Key flag 12 follows the
    // switch.
    frames(3);
    take->Pressed = false;
    EXPECT_TRUE(sw.elShitokActiv) << "three flips";
    EXPECT_TRUE(InventDoorKeys::key(12));
    press(Key::E);
    EXPECT_FALSE(sw.elShitokActiv);
    EXPECT_FALSE(InventDoorKeys::key(12));
}

// A socket with a hidden part; the fitting item is "carried" by setting its key flag.
struct SocketCase {
    const char* name;
    bool touchInput;
    int presses;
    // True when the first input both installs the part and fires the event, as one press of E
    // does; a touch only installs, and a second touch fires it.
    bool turnedAfterFirst;
};

class Sockets : public InteractionFixture, public ::testing::WithParamInterface<SocketCase> {};

TEST_P(Sockets, InstallAndTurn) {
    const SocketCase& c = GetParam();
    Item& socket = usable(ChouseMove::_Transperent);
    socket._transperIndex = 7;
    socket._prefabName = "ValveInstalled";
    SceneObject& part = w->createObject("Part", &socket.object());
    part.setActive(false);
    socket._zamenaObg = &part;
    auto& counter = w->createObject("Counter").addComponent<EventCounter>();
    socket._event.actions.push_back({&counter.object(), registry().findType("EventCounter"), registry().findType("EventCounter")->op("Hit"), Value()});
    InventDoorKeys::setKey(7, true);
    frames(1);
    if (c.touchInput) touch(take, 2);
    else press(Key::E);
    EXPECT_TRUE(part.activeSelf()) << "installed";
    EXPECT_EQ(counter.calls, c.turnedAfterFirst ? 1 : 0);
    if (!c.turnedAfterFirst) {
        touch(take, 2);
        EXPECT_EQ(counter.calls, 1);
    }
    // The turn takes time, so the part and the collider are checked only after it has ended.
    seconds(1.5f);
    EXPECT_FALSE(part.activeSelf()) << "the turned part is replaced by the template's object";
    EXPECT_FALSE(socket.object().getComponent<BoxCollider>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Item, Sockets,
                         ::testing::Values(SocketCase{"OnePressOfEInstallsAndTurns", false, 1, true},
                                           SocketCase{"TouchNeedsTwoTouches", true, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionFixture, APadlockShowsItsPreviewWithoutTheKeyAndOpensOnceWithIt) {
    Item& lock = usable(ChouseMove::_zamokEvent);
    lock.ZamokIndex = 4;
    SceneObject& preview = w->createObject("Preview", &lock.object());
    lock._transperentObj = &preview;
    auto& counter = w->createObject("Counter").addComponent<EventCounter>();
    lock._event.actions.push_back({&counter.object(), registry().findType("EventCounter"), registry().findType("EventCounter")->op("Hit"), Value()});
    frames(1);
    // Switched off after the look has settled, so that the next check passes only if the press
    // without the key brings the preview back.
    preview.setActive(false);
    press(Key::E);
    EXPECT_TRUE(preview.activeSelf());
    EXPECT_EQ(counter.calls, 0);
    EXPECT_FALSE(lock._zamokOky);
    InventDoorKeys::setKey(4, true);
    press(Key::E);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_TRUE(lock._zamokOky);
    // Opening switches the collider off, so another press with the key has nothing to hit and the
    // event does not fire twice.
    EXPECT_FALSE(lock.object().getComponent<BoxCollider>()->enabled());
    press(Key::E);
    EXPECT_EQ(counter.calls, 1) << "the ray no longer finds it";
    seconds(3.5f);
    EXPECT_FALSE(preview.activeSelf()) << "the preview fades once the lock is not looked at";
}

}  // namespace
