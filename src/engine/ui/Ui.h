// The user-interface model: canvases and rect layout (Canvas.h, RectTransform.h), images and
// text (Graphic.h, Text.h, RichText.h), controls (Selectable.h, Slider.h), touch controls
// (TouchControls.h), lines and particles (Effects.h), and the service that lays them out and
// routes the pointer (UiService.h). The desktop front end draws UiService::drawList() after
// every frame and feeds pointerDown/Move/Up; nothing here draws.
#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchControls.h"
#include "engine/ui/UiService.h"

namespace engine {

class Registry;

// Registers every ui type with its designer fields and operations.
void registerUiTypes(Registry& r);
// Adds the ui service to a world.
void installUi(World& w);

}  // namespace engine
