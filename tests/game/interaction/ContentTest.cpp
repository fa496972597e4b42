// The first level's items and the items interface load from their templates and are wired:
// details at their spawn points, the locked door and its key, the padlock's event, the valve
// socket, the receptacle's count; a detail taken there and dropped into the receptacle counts.
#include "InteractionFixture.h"

using namespace itest;

namespace {

TEST_F(InteractionFixture, TheFirstLevelsItemsLoadAndAreWired) {
    SceneObject* items = w->instantiate(TemplateRef{"Level1_Items"});
    ASSERT_TRUE(items);
    frames(1);
    // Twenty points for the level's detail spawner; no detail lies in the layout itself.
    EXPECT_EQ(w->findAllWithTag("KeySpPoint").size(), 20u);
    EXPECT_EQ(w->findAllWithTag("KeyNight").size(), 0u);
    EXPECT_GE(w->findAllWithTag("Hide_Skaf").size(), 8u) << "the wardrobes by the patrol zones";
    EXPECT_EQ(w->findAllWithTag("Key Room").size(), 3u) << "two keys and the valve";
    auto* door = items->findChild("Door_Room")->getComponent<game::SkaffDoorOpen>();
    ASSERT_TRUE(door);
    EXPECT_EQ(door->ZamokIndex, 3);
    auto* lock = items->findChild("Shed/Padlock")->getComponent<Item>();
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->_event.actions.size(), 2u);
    EXPECT_FALSE(lock->_transperentObj->activeSelf()) << "the preview is hidden at start";
    auto* socket = items->findChild("ValveSocket")->getComponent<Item>();
    EXPECT_FALSE(socket->_zamenaObg->activeSelf());
    auto* electric = items->findChild("Door_Electric")->getComponent<game::SkaffDoorOpen>();
    EXPECT_FALSE(electric->enabled());
    EXPECT_TRUE(w->findObjectOfType<game::InfoDetaleOnLevel>());
    EXPECT_TRUE(w->findObjectOfType<game::BoxHaveClock>());
}

TEST_F(InteractionFixture, ADetailTakenAndThrownIntoTheReceptacleCounts) {
    AllScore::_LevelIndex = 1;
    SceneObject* box = w->instantiate(TemplateRef{"ClockReceptacle"}, Vec3(0, 0, 1.6f), Quat(1, 0, 0, 0));
    ASSERT_TRUE(box);
    placed("ClockDetail", cam->transform().position() + Vec3(0, 0, 0.9f));
    frames(1);
    touch(take, 2);
    ASSERT_TRUE(inv->slot(0));
    inv->throwPower = 2;
    touch(drop, 2);
    seconds(1.5f);
    EXPECT_EQ((*AllScore::_leveldetaleGet)[1], 1);
    EXPECT_EQ(box->findChild("CountCanvas/Count")->getComponent<Text>()->text, "1/0");
    EXPECT_EQ(drops->transform().childCount(), 0u) << "the delivered detail is gone";
}

}  // namespace
