// Draws the 3D part of a frame: the primitives lit per pixel by the lights the scene view
// chose (lamps, the flashlight's cone, the moon), ambient light and night fog; transparent
// shapes after the solid ones; then the in-hand layer over everything after clearing depth.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/SceneView.h"
#include "render/gl/Shader.h"

namespace render::gl {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL 3.3 context; false with the reason.
    bool init(std::string& error);
    // Clears and draws into the bound framebuffer of `width` × `height` pixels. `afterWorld`
    // draws what else belongs to the world (lines, particles, 3D text) while the world's depth
    // is still there, before the in-hand layer.
    void draw(const engine::SceneView& view, int width, int height, const std::function<void()>& afterWorld = {});

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
    };
    void drawItems(const std::vector<const engine::DrawItem*>& items);
    void uploadLights(Shader& s, const std::vector<int>& which, int hazeIndex);
    void selectLights(const engine::DrawItem& it, std::vector<int>& out, int& hazeIndex) const;
    void setFrameUniforms(Shader& shader, const engine::SceneView& view);
    void drawGlows(const engine::SceneView& view);

    Shader shader_, sky_, glow_;
    unsigned emptyVao_ = 0;
    int viewport_[2] = {1, 1};
    std::vector<engine::LightItem> frameLights_;  // this frame's lights, nearest first
    int hazeLight_ = -1;                          // the flashlight whose beam shows in the fog
    std::vector<int> uploaded_;                   // the lights the shader holds now
    unsigned depthTex_ = 0;
    int depthSize_[2] = {0, 0};
    std::array<Mesh, 6> meshes_{};
};

}  // namespace render::gl
