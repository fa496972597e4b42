// The saving spot of a level, its trigger callback called directly (as physics delivers it).
#include <gtest/gtest.h>

#include "StateFixture.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/state/AutoSaveScript.h"
#include "game/state/SaveCodec.h"
#include "game/ui/Leng_select.h"

namespace {

using game::AllScore;

// Exercises the saving spot in a small world holding a message canvas with its label, a tagged
// player, an untagged crate and the spot itself. The tests call onTriggerEnter with one of the two
// colliders, then look at the progress file, the static AllScore fields and the message. Stepping
// the world moves the spot's clock, which decides when it disappears.
class AutoSaveTest : public statetest::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // The message's canvas and label, as the menu has them.
        engine::SceneObject& canvasObject = world->createObject("INFoCanvas");
        canvas = &canvasObject.addComponent<engine::Canvas>();
        // Canvas and label start disabled, so finding them enabled later shows that the spot
        // switched them on.
        canvas->setEnabled(false);
        engine::SceneObject& textObject = world->createObject("InfKeyText", &canvasObject);
        label = &textObject.addComponent<engine::Text>();
        label->setEnabled(false);
        engine::SceneObject& player = world->createObject("FPSController");
        player.setTag("Player");
        // A position away from the origin, recognisable as the saved one when the spot has no save
        // point.
        player.transform().setPosition({5, 0, 7});
        playerCollider = &player.addComponent<engine::BoxCollider>();
        engine::SceneObject& stranger = world->createObject("Crate");
        otherCollider = &stranger.addComponent<engine::BoxCollider>();
        spotObject = &world->createObject("SaveSpot");
        spot = &spotObject->addComponent<game::AutoSaveScript>();
        enterLevel();  // saving spots are placed in levels
        world->step(0.02f);
    }

    // Reads the index from the file, so it shows what was written and not the current static
    // value. An unreadable record marks the test failed and gives -1; ASSERT_TRUE cannot be used
    // in a function that returns a value.
    int savedLevelIndex() {
        std::string error;
        auto record = game::readProgressRecord(statetest::readBytes(progressFile()), error);
        EXPECT_TRUE(record) << error;
        return record ? record->_LevelIndexVs : -1;
    }

    engine::Canvas* canvas = nullptr;
    engine::Text* label = nullptr;
    engine::Collider* playerCollider = nullptr;
    engine::Collider* otherCollider = nullptr;
    engine::SceneObject* spotObject = nullptr;
    game::AutoSaveScript* spot = nullptr;
};

TEST_F(AutoSaveTest, SavesOnceShowsTheMessageEachTimeAndIsGoneAfterThreeSeconds) {
    ASSERT_TRUE(spot->_active);
    ASSERT_EQ(spot->_savel.get(), save);
    AllScore::_LevelIndex = 2;
    spot->onTriggerEnter(*playerCollider);
    EXPECT_TRUE(spot->saveactive);
    EXPECT_EQ(savedLevelIndex(), 2);
    EXPECT_EQ(AllScore::_playerSavesPosition, engine::Vec3(5, 0, 7));
    EXPECT_EQ(label->text, "Game Saved");
    EXPECT_TRUE(label->enabled());
    EXPECT_TRUE(canvas->enabled());

    label->text.clear();
    // With the label emptied and the index changed, a second entry leaves a trace: the text must
    // come back, while a second save would put 3 in the file.
    AllScore::_LevelIndex = 3;
    for (int i = 0; i < 50; ++i) world->step(0.02f);  // one second
    spot->onTriggerEnter(*playerCollider);
    EXPECT_EQ(label->text, "Game Saved") << "the message again";
    EXPECT_EQ(savedLevelIndex(), 2) << "no second save";

    // 50 + 105 steps of 0.02 s make 3.1 s since the save but only 2.1 s since the second entry, so
    // that entry must not restart the countdown. The spot is gone after this; its pointers must
    // not be used.
    for (int i = 0; i < 105; ++i) world->step(0.02f);  // past three seconds after the save
    EXPECT_EQ(world->find("SaveSpot"), nullptr);
    EXPECT_FALSE(label->enabled()) << "the message is hidden";
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(AutoSaveTest, WithoutASavePointTheKeysAreNotCaptured) {
    AllScore::KeySave = nullptr;
    spot->onTriggerEnter(*playerCollider);
    EXPECT_EQ(AllScore::KeySave, nullptr);
}

TEST_F(AutoSaveTest, ASavePointGivesThePositionAndCapturesTheKeyArrayItself) {
    engine::SceneObject& point = world->createObject("SavePoint");
    // Differs from the player's (5, 0, 7), so the check tells which of the two positions was
    // saved.
    point.transform().setPosition({1, 2, 3});
    spot->_savePoint = &point;
    spot->onTriggerEnter(*playerCollider);
    EXPECT_EQ(AllScore::_playerSavesPosition, engine::Vec3(1, 2, 3));
    EXPECT_EQ(AllScore::KeySave, keys) << "the same array object, not a copy";
}

TEST_F(AutoSaveTest, OnlyThePlayerTriggersItAndTextHideKeepsItQuiet) {
    // The crate goes first, while no progress file exists yet; after the player's entry its
    // absence could not be checked.
    spot->onTriggerEnter(*otherCollider);
    EXPECT_FALSE(spot->saveactive);
    EXPECT_FALSE(std::filesystem::exists(progressFile()));
    spot->textHide = true;
    spot->onTriggerEnter(*playerCollider);
    EXPECT_TRUE(std::filesystem::exists(progressFile()));
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(label->enabled());
}

TEST_F(AutoSaveTest, TheMessageComesFromTheCurrentTextTable) {
    game::TextRU::fill();
    game::Leng_select::RULang();
    spot->onTriggerEnter(*playerCollider);
    EXPECT_EQ(label->text, "Игра сохранена");
    spot->_textID = 33;
    // The spot has already saved, but a repeated entry looks the message up again, so the new id
    // takes effect.
    spot->onTriggerEnter(*playerCollider);
    EXPECT_EQ(label->text, "") << "an id without text shows the empty text";
}

}  // namespace
