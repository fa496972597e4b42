// The level's memory: capturing the details, keys, padlocks, doors and the player's position of
// a level, and rebuilding the level from the records.
#include "InteractionFixture.h"

using namespace itest;
using game::InfoDetaleOnLevel;

namespace {

// Each test arranges a level, calls DetalFoSave to write it into the records, changes something,
// and calls Spaundetal to rebuild from them. The records live in static tables of AllScore under
// the active scene, so a save has to come before a restore or a look at records(). Objects removed
// by a restore are gone only after the next frame, so until then old and rebuilt ones exist side
// by side.
class LevelMemory : public InteractionFixture {
protected:
    InfoDetaleOnLevel* reg = nullptr;
    std::vector<SceneObject*> points;
    void SetUp() override {
        InteractionFixture::SetUp();
        SceneObject& spawns = w->createObject("DetalSpoun");
        // The points lie at x = -3, 0 and 3. A record names its point by this index, so a detail
        // at points[2] is saved with _spPointNamber 2.
        for (int i = 0; i < 3; ++i) {
            SceneObject& p = w->createObject("Point" + std::to_string(i), &spawns);
            p.setTag("KeySpPoint");
            p.transform().setPosition({-3.0f + 3.0f * float(i), 0.2f, 5});
            points.push_back(&p);
        }
        reg = &w->createObject("LevelMemory").addComponent<InfoDetaleOnLevel>();
    }
    // Takes a template's object into the inventory with one touch.
    void carry(const char* templ) {
        placed(templ);
        frames(1);
        touch(take, 2);
        frames(1);
    }
    SceneObject* atPoint(const char* templ, int p) {
        SceneObject* o = w->instantiate(TemplateRef{templ}, points[size_t(p)]);
        o->getComponent<Rigidbody>()->isKinematic = true;
        return o;
    }
    SceneObject* loose(const char* templ, Vec3 at) {
        SceneObject* o = placed(templ, at, drops);
        // Kinematic, so that it does not fall: the height it was given, 0.3, is expected back
        // after the restore.
        o->getComponent<Rigidbody>()->isKinematic = true;
        return o;
    }
    // Follows two pointers without a check, so call it only after a save has made an entry for the
    // active scene; the entry may be an empty list.
    const game::PrefGoList& records() const { return **AllScore::_dict->find(w->activeScene()); }
};

TEST_F(LevelMemory, ThreeDetailsComeBackLooseAtTheirPointAndCarried) {
    loose("ClockDetail", {2, 0.3f, 3});
    atPoint("ClockDetail", 2);
    carry("ClockDetail");
    player->transform().setPosition({1, 0.05f, -2});
    ASSERT_TRUE(reg->DetalFoSave());
    ASSERT_EQ(records().size(), 3);
    // The records come as loose, carried, at a point, although the carried detail was made last.
    EXPECT_TRUE(records()[0]->_detalFree);
    EXPECT_FLOAT_EQ(records()[0]->_svX, 2);
    EXPECT_TRUE(records()[1]->_hendOfset);
    EXPECT_EQ(records()[2]->_spPointNamber, 2);
    EXPECT_EQ(records()[2]->_namPrefab, "ClockDetail");
    const auto* pos = AllScore::_plspPoint->find(w->activeScene());
    ASSERT_TRUE(pos && *pos);
    EXPECT_FLOAT_EQ((*pos)->items().front()->PlPonitX, 1);

    reg->Spaundetal();
    ASSERT_GE(drops->transform().childCount(), 1u);
    // The old loose detail may still be a child here, so the rebuilt one is taken from the end of
    // the list.
    SceneObject& again = *drops->transform().children().back();
    EXPECT_NEAR(again.transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(again.transform().position().y, 0.3f, 1e-4f);
    EXPECT_NEAR(again.transform().position().z, 3, 1e-4f);
    frames(1);
    EXPECT_EQ(drops->transform().childCount(), 1u) << "the old loose detail is gone, the rebuilt one is there";
    ASSERT_EQ(points[2]->transform().childCount(), 1u);
    EXPECT_TRUE(points[2]->transform().child(0).compareTag("KeyNight"));
    EXPECT_EQ(points[0]->transform().childCount(), 0u);
    ASSERT_EQ(hand->transform().childCount(), 1u);
    SceneObject* carried = inv->slot(0);
    ASSERT_TRUE(carried) << "the rebuilt copy has a slot although the old one died in the same frame";
    EXPECT_FALSE(carried->activeSelf()) << "hidden";
    EXPECT_TRUE(inv->Grab) << "and selected";
    EXPECT_EQ(inv->slot(1), nullptr);
}

TEST_F(LevelMemory, NothingActiveMeansNoDetailRecordsAndTheLayoutIsStillCleared) {
    carry("ClockDetail");
    inv->ActivObj(0);  // hidden: no active detail is left in the level
    ASSERT_FALSE(inv->slot(0)->activeSelf());
    reg->DetalFoSave();
    EXPECT_EQ(records().size(), 0);
    // Made after the save, so no record knows it; its removal shows that a restore clears the
    // points even when the list is empty.
    SceneObject* layout = atPoint("ClockDetail", 1);
    Ref<SceneObject> layoutRef = layout;
    reg->Spaundetal();
    frames(1);
    EXPECT_FALSE(alive(layoutRef));
    EXPECT_EQ(hand->transform().childCount(), 0u) << "the carried one is lost";
}

TEST_F(LevelMemory, AnOpenedPadlockStaysOpenAcrossTwoSavesAndRestores) {
    Item& lock = usable(ChouseMove::_zamokEvent, "Padlock");
    lock.object().setTag("ActivObj");
    lock.object().transform().setPosition({4, 1, 4});
    lock._zamokOky = true;
    auto* col = lock.object().getComponent<BoxCollider>();
    reg->DetalFoSave();
    // A reload makes the padlock afresh: closed, with its collider.
    lock._zamokOky = false;
    reg->Spaundetal();
    EXPECT_FALSE(col->enabled());
    // Acts as a second reload: only a record that outlives the next save can switch the collider
    // off once more.
    col->setEnabled(true);
    reg->DetalFoSave();  // the restored padlock is not marked opened, but its record is kept
    reg->Spaundetal();
    EXPECT_FALSE(col->enabled());
    const auto* doors = AllScore::_doorzaglushaka->find(w->activeScene());
    ASSERT_TRUE(doors && *doors);
    ASSERT_GE((*doors)->size(), 1);
    EXPECT_TRUE((*doors)->items().front()->_zaglushkaDerevo);
}

TEST_F(LevelMemory, AnUnlockedDoorOpensAfterTheRestoreWithoutItsKey) {
    auto makeDoor = [&](const char* name, int zamok) -> game::SkaffDoorOpen& {
        SceneObject& d = w->createObject(name);
        d.transform().setPosition({-5, 1, 4});
        auto& s = d.addComponent<game::SkaffDoorOpen>();
        s.ZamokIndex = zamok;
        s.doorActiv = true;
        return s;
    };
    auto& free = makeDoor("Free", 0);
    auto& locked = makeDoor("Locked", 3);
    reg->DetalFoSave();
    const auto* doors = AllScore::_doorzaglushaka->find(w->activeScene());
    ASSERT_TRUE(doors && *doors);
    ASSERT_EQ((*doors)->size(), 1) << "a door without a key is never recorded";
    // The id is 1 although this is the only record: the keyless door made first takes 0, so ids
    // also count doors that are left out.
    EXPECT_EQ((*doors)->items().front()->_doorId, 1);
    free.doorActiv = false;
    locked.doorActiv = false;
    // Raised to show that the restore clears it, and that the door still ends up open.
    InventDoorKeys::setKey(3, true);
    reg->Spaundetal();
    EXPECT_TRUE(locked.doorActiv);
    EXPECT_FALSE(free.doorActiv);
    EXPECT_FALSE(InventDoorKeys::key(3)) << "the restore clears every key flag but 0";
    EXPECT_TRUE(InventDoorKeys::key(0));
}

TEST_F(LevelMemory, ACarriedKeySetsItsFlagOnlyWhenSelectedAgain) {
    carry("RoomKey_3");
    reg->DetalFoSave();
    reg->Spaundetal();
    frames(1);
    EXPECT_FALSE(InventDoorKeys::key(3));
    // The restored key sits in its slot but is put away, with flag 3 off; selecting the slot shows
    // it and raises the flag.
    inv->ActivObj(inv->_activobjNamber);
    EXPECT_TRUE(InventDoorKeys::key(3));
    EXPECT_TRUE(inv->slot(0)->activeSelf());
}

}  // namespace
