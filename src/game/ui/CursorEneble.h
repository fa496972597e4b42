// CursorEneble: keeps the hand icon "handActiveRawImage" hidden, every frame.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class CursorEneble : public engine::Component {
public:
    static inline engine::Ref<engine::SceneObject> _handActive;  // "handActiveRawImage"

    void onStart() override;
    void onUpdate() override;
};

void describeCursorEneble(engine::Registry& r);

}  // namespace game
