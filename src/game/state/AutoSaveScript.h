// AutoSaveScript: a saving spot in a level. The first time the player enters its trigger volume
// it writes the progress file and records the saved position; every entry shows the message,
// unless textHide is set. Three seconds after the save the message goes and the spot is removed.
//
// The message: the component of "InfKeyText" that has a "text" field gets the text, and that
// component and the "Canvas" component of "INFoCanvas" are enabled (when an object has no such
// component, the object itself is activated instead).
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
};

}  // namespace game
