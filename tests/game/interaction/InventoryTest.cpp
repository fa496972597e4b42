// Carrying: taking into the slots, the full inventory, selecting, dropping, dropping at death,
// the drop blocker, and delivering a detail into the clock receptacle.
#include "InteractionFixture.h"

using namespace itest;

namespace {

// Tests fill the slots by real touches through takeOne and then call the inventory directly or
// press the drop button. What the hand holds are copies; the world object is destroyed when taken,
// and a drop makes a new instance.
class Inventory : public InteractionFixture {
protected:
    // Puts a template's object in front of the camera and takes it with one touch.
    Ref<SceneObject> takeOne(const char* templ) {
        // A Ref is returned because it reads as null once its object is destroyed, which lets the
        // caller tell a taken item from a refused one. The frames before and after the touch let
        // the new object settle into the world and the destruction finish.
        Ref<SceneObject> o = placed(templ);
        frames(1);
        touch(take, 2);
        frames(1);
        return o;
    }
    // Null means that the slot is empty; a copy that is put away is still returned, only inactive.
    SceneObject* slotCopy(int i) const { return inv->slot(i); }
};

// Each take selects the new item and puts the previous one away, and the key flags follow the
// selection: taking the valve clears flag 3 and sets flag 7.
TEST_F(Inventory, ADetailAKeyAndAValveFillTheSlotsInOrder) {
    Ref<SceneObject> detail = takeOne("ClockDetail");
    EXPECT_FALSE(alive(detail)) << "the world object is gone";
    ASSERT_TRUE(slotCopy(0));
    EXPECT_EQ(slotCopy(0)->parent(), hand);
    EXPECT_EQ(slotCopy(0)->transform().child(0).layer(), 28);
    // The copy keeps its collider disabled and loses its rigid body, so a carried item neither
    // bumps into things nor falls out of the hand.
    EXPECT_FALSE(slotCopy(0)->getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(slotCopy(0)->getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(count("pickup"), 1);

    takeOne("RoomKey_3");
    ASSERT_TRUE(slotCopy(1));
    EXPECT_FALSE(slotCopy(0)->activeSelf()) << "the previous item is put away";
    EXPECT_TRUE(slotCopy(1)->activeSelf());
    EXPECT_TRUE(InventDoorKeys::key(3)) << "the selected key's flag is set";

    takeOne("Valve");
    ASSERT_TRUE(slotCopy(2));
    EXPECT_FALSE(slotCopy(1)->activeSelf());
    EXPECT_FALSE(InventDoorKeys::key(3)) << "a key put away clears its flag";
    EXPECT_TRUE(InventDoorKeys::key(7));
    EXPECT_EQ(inv->_activobjNamber, 2);

    SceneObject* panel = find("All MENU/ItemsUi/All_PANEL/Inventar_panel");
    ASSERT_TRUE(panel);
    // The panel's children stand in slot order, so child 1 shows the picture for slot 1, the room
    // key.
    EXPECT_EQ(panel->transform().child(1).getComponent<Image>()->sprite.name, "key");

    Ref<SceneObject> fourth = takeOne("ClockDetail");
    // With all three slots taken the touch must leave the world object alive and add no fourth
    // copy to the hand.
    EXPECT_TRUE(alive(fourth)) << "a full inventory takes nothing";
    EXPECT_EQ(hand->transform().childCount(), 3u);
}

TEST_F(Inventory, DroppingSelectsTheHighestRemainingSlot) {
    takeOne("ClockDetail");
    takeOne("RoomKey_3");
    takeOne("Valve");
    // The last take left slot 2 selected, so slot 0 is chosen first. Dropping it must then select
    // slot 2, the highest one filled, rather than the neighbouring slot 1; the next drop leaves
    // slot 1.
    inv->ActivObj(0);
    EXPECT_TRUE(slotCopy(0)->activeSelf());
    inv->DounDrop();
    frames(1);
    EXPECT_EQ(slotCopy(0), nullptr);
    EXPECT_EQ(inv->_activobjNamber, 2);
    EXPECT_TRUE(slotCopy(2)->activeSelf());
    inv->DounDrop();
    frames(1);
    EXPECT_EQ(inv->_activobjNamber, 1);
    EXPECT_TRUE(InventDoorKeys::key(3)) << "the key selected again sets its flag";
    EXPECT_EQ(drops->transform().childCount(), 2u) << "each drop is a new instance under ForDataleSpaun";
    // The first child is the first item dropped, the detail, and the new instance carries the
    // detail's tag.
    EXPECT_TRUE(drops->transform().child(0).compareTag("KeyNight"));
}

TEST_F(Inventory, SelectingTheSelectedSlotHidesAndShowsItWithItsFlag) {
    takeOne("RoomKey_3");
    ASSERT_TRUE(InventDoorKeys::key(3));
    // Choosing the slot already selected toggles it: the first call hides the key and clears its
    // flag, the second brings both back.
    inv->ActivObj(0);
    EXPECT_FALSE(slotCopy(0)->activeSelf());
    EXPECT_FALSE(InventDoorKeys::key(3));
    inv->ActivObj(0);
    EXPECT_TRUE(slotCopy(0)->activeSelf());
    EXPECT_TRUE(InventDoorKeys::key(3));
    inv->DeactivObj();
    EXPECT_FALSE(InventDoorKeys::key(3)) << "hiding in a wardrobe or grabbing a prop puts it away";
    // The selection must stay on slot 0 instead of moving to a slot with nothing in it.
    inv->ActivObj(2);  // empty: nothing happens
    EXPECT_EQ(inv->_activobjNamber, 0);
}

TEST_F(Inventory, TheDropButtonThrowsTheItemForward) {
    takeOne("ClockDetail");
    touch(drop, 2);
    ASSERT_EQ(drops->transform().childCount(), 1u);
    SceneObject& thrown = drops->transform().child(0);
    // The player looks along +z, so a forward throw shows up as positive z speed; a plain release
    // would leave it near zero.
    EXPECT_GT(thrown.getComponent<Rigidbody>()->velocity.z, 0.5f);
    EXPECT_FALSE(inv->Grab);
    EXPECT_EQ(slotCopy(0), nullptr);
}

TEST_F(Inventory, ABlockedDropKeepsTheItem) {
    takeOne("ClockDetail");
    auto& blocker = w->createObject("Blocker").addComponent<game::CantDrop>();
    // The blocker is handed to the inventory directly, so no obstacle has to be placed in front of
    // the player.
    inv->_cantDrop = &blocker;
    blocker._canDrop = false;
    touch(drop, 2);
    // Both sides are checked: nothing appeared in the world and the slot still holds its copy, so
    // the item is neither doubled nor lost.
    EXPECT_EQ(drops->transform().childCount(), 0u);
    EXPECT_TRUE(slotCopy(0));
}

TEST_F(Inventory, DeathDropsEverythingCarried) {
    takeOne("ClockDetail");
    takeOne("RoomKey_3");
    takeOne("Valve");
    // Called directly, without killing the player. It must drop the two items that are put away as
    // well as the selected one, and clear the key flags.
    inv->dounDropAfterDead();
    frames(1);
    EXPECT_EQ(drops->transform().childCount(), 3u);
    EXPECT_EQ(hand->transform().childCount(), 0u);
    EXPECT_FALSE(inv->Grab);
    EXPECT_FALSE(InventDoorKeys::key(3) || InventDoorKeys::key(7));
}

TEST_F(Inventory, ACopyDestroyedThisFrameLeavesItsSlotFree) {
    takeOne("ClockDetail");
    takeOne("RoomKey_3");
    // The level start clears the hand anchor; a take in the same frame must find a slot.
    for (SceneObject* c : hand->transform().children()) w->destroy(*c);
    // No frame runs between the destruction and the take, so the slots have to count as free
    // before the old copies are really gone.
    inv->DellObg();
    SceneObject* fresh = w->instantiate(TemplateRef{"Valve"});
    // The take is set up by hand because a touch would run frames and let the destruction finish
    // first.
    inv->_GrabOB = fresh;
    inv->_item = fresh->getComponent<Item>();
    inv->Grab = true;
    inv->UpDrop();
    EXPECT_EQ(inv->_activobjNamber, 0);
    frames(1);
    EXPECT_TRUE(slotCopy(0));
    EXPECT_EQ(slotCopy(1), nullptr);
    // After the frame the old copies are gone and only the valve's copy hangs in the hand.
    EXPECT_EQ(hand->transform().childCount(), 1u);
}

// A level start throws away everything in the hand: every slot shows its empty frame again,
// not only the selected one.
TEST_F(Inventory, ALevelStartEmptiesTheShownSlotsToo) {
    takeOne("ClockDetail");
    takeOne("RoomKey_3");
    takeOne("Valve");
    SceneObject* panel = find("All MENU/ItemsUi/All_PANEL/Inventar_panel");
    ASSERT_TRUE(panel);
    // The picture must be the key's beforehand, or finding the empty frame later would prove
    // nothing.
    EXPECT_EQ(panel->transform().child(1).getComponent<Image>()->sprite.name, "key");
    // The copies are destroyed from outside the inventory, so it is left to DellObg to bring the
    // slots and their pictures back in line.
    for (SceneObject* c : hand->transform().children()) w->destroy(*c);
    inv->DellObg();
    frames(1);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slotCopy(int(i)), nullptr);
        EXPECT_EQ(panel->transform().child(i).getComponent<Image>()->sprite.name, "frame") << "slot " << i;
    }
    EXPECT_FALSE(inv->Grab);
}

// ---- the clock receptacle ----

class Receptacle : public InteractionFixture {
protected:
    // Filled by makeBox, which has to run before shown() or any other use of the box.
    SceneObject* box = nullptr;
    // The need comes from the level controller when there is one; here it is given directly
    // and the receptacle reads the counts again.
    void makeBox(int need, int delivered) {
        // The level index and the delivered count come before the box is created, since the
        // receptacle reads the count for the current level.
        AllScore::_LevelIndex = 1;
        (*AllScore::_leveldetaleGet)[1] = delivered;
        box = w->instantiate(TemplateRef{"ClockReceptacle"}, Vec3(0, 0, 3), Quat(1, 0, 0, 0));
        ASSERT_TRUE(box);
        auto* bhc = box->getComponent<game::BoxHaveClock>();
        bhc->_DetalOnLevel = need;
        // A second onCreate is needed because the first read came before the need was set.
        bhc->onCreate();
    }
    std::string shown() const { return box->findChild("CountCanvas/Count")->getComponent<Text>()->text; }
};

TEST_F(Receptacle, CountsADetailDroppedIntoIt) {
    makeBox(8, 2);
    EXPECT_EQ(box->getComponent<game::BoxHaveClock>()->_getDetal, 2);
    EXPECT_EQ(shown(), "2/8");
    Ref<SceneObject> detail = placed("ClockDetail", Vec3(0, 1.5f, 3));
    // The detail is let go 1.5 m above the box's base; a free fall over that height takes about
    // 0.55 s, so one second covers the landing and the delivery.
    detail->getComponent<Rigidbody>()->useGravity = true;
    seconds(1.0f);
    EXPECT_FALSE(alive(detail));
    // One delivery takes the stored count from 2 to 3 and the text from "2/8" to "3/8"; it also
    // sets key flag 45 and starts the portal sound exactly once.
    EXPECT_EQ((*AllScore::_leveldetaleGet)[1], 3);
    EXPECT_EQ(shown(), "3/8");
    EXPECT_TRUE(InventDoorKeys::key(45));
    EXPECT_EQ(count("portal"), 1);
}

TEST_F(Receptacle, IgnoresKeysAndProps) {
    makeBox(8, 2);
    // The same drop from the same height with a room key, so only the kind of item can explain
    // that it survives and the count stays at 2.
    Ref<SceneObject> key = placed("RoomKey_3", Vec3(0, 1.5f, 3));
    key->getComponent<Rigidbody>()->useGravity = true;
    seconds(1.0f);
    EXPECT_TRUE(alive(key));
    EXPECT_EQ((*AllScore::_leveldetaleGet)[1], 2);
}

}  // namespace
