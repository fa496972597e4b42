// The scene-graphics model: cameras, lights, drawn primitives and the scene's air (ambient
// light, fog). Headless: the desktop front end draws what buildSceneView gathers.
#pragma once

#include "engine/core/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderSettings.h"
#include "engine/gfx/SceneView.h"

namespace engine {

class Registry;

// The screen the world is shown on: set by the front end, read by components that place
// things on the screen (the headless runner keeps the default).
class Screen : public Service {
public:
    int width = 1280;
    int height = 720;
    float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

void registerGfxTypes(Registry& r);
void installGfx(World& w);

}  // namespace engine
