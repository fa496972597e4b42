// The components of the ending scene: FinalTimeLine raises its event when it starts (and on
// React, from a timeline or animation event), StatFinMenu brings the player to the ending's
// spawn point and shows the end menu, FinelMenu goes back to the main menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class FinalTimeLine : public engine::Component {
public:
    engine::SceneEvent m_MyEvent;  // designer event
    bool _reactcomplit = false;    // no effect

    void onStart() override;
    void React();
};

class StatFinMenu : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _endMenu;  // setting

    void onStart() override;
};

class FinelMenu : public engine::Component {
public:
    // Loads the main menu. With the game-flow controller of a played game still in charge, its
    // main menu is brought back as well (the menu scene's own copy removes itself, and nothing
    // else would switch the level's canvases and the fade off).
    void StepMenu();
};

}  // namespace game
