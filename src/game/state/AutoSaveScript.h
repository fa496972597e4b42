// AutoSaveScript: a saving spot in a level. The first time the player enters its trigger volume
// it writes the progress file and records the saved position; every entry shows the message,
// unless textHide is set. Three seconds after the save the message goes and the spot is removed.
//
// The message: the Text of "InfKeyText" gets the text and is shown, with the Canvas of
// "INFoCanvas".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class SaveLoad;

class AutoSaveScript : public engine::Component {
public:
    engine::Ref<SaveLoad> _savel;                // the SaveLoad of "INVENTAR"
    bool saveactive = false;                     // this spot has saved
    bool textHide = false;                       // setting: no message
    int _textID = 19;                            // setting: text id of the message ("Game Saved")
    engine::Ref<engine::SceneObject> textRt;     // text label "InfKeyText"
    engine::Ref<engine::SceneObject> _infCanvas; // canvas "INFoCanvas"
    engine::Ref<engine::SceneObject> _savePoint; // optional setting: its position is the saved position
    bool _active = false;                        // set at start, no effect

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    // Hides the message and removes the saving spot.
    void Dest();

private:
    void showMessage(bool on);
};

}  // namespace game
