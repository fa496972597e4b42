// What the interface model puts into the 3D world: line renderers (a trap's beam, drawn as a
// ribbon that faces the camera), particle effects (soft round sprites) and 3D text (signs,
// the clock's numbers). Drawn after the world's shapes, tested against their depth, and
// dimmed by the fog like everything else.
#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/gfx/SceneView.h"
#include "render/gl/Font.h"
#include "render/gl/Shader.h"

namespace render {

class WorldEffects {
public:
    WorldEffects(engine::World& world, gl::Font& font) : world_(world), font_(font) {}
    ~WorldEffects();
    WorldEffects(const WorldEffects&) = delete;
    WorldEffects& operator=(const WorldEffects&) = delete;

    bool init(std::string& error);
    void draw(const engine::SceneView& view);

private:
    struct Vertex {
        float x, y, z, u, v;
        float r, g, b, a;
        float mode;  // 0 flat colour, 1 soft round particle, 2 glyph from the font atlas
    };
    void quad(const engine::Vec3 p[4], const engine::Vec2 uv[4], const engine::Color& c, float mode);

    engine::World& world_;
    gl::Font& font_;
    gl::Shader shader_;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> verts_;
};

}  // namespace render
