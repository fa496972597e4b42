// What the interface model puts into the 3D world: line renderers (a trap's beam, drawn as a
// ribbon that faces the camera), particle effects (soft round sprites), 3D text (signs, the
// clock's numbers) and the texts and pictures of world-space canvases (the receptacle's
// count, the ghost shop's countdown), read from the front, looking along the canvas's +Z. Drawn after the world's shapes, tested against their depth, and
// dimmed by the fog like everything else.
#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/gfx/SceneView.h"
#include "engine/ui/RectTransform.h"
#include "render/gl/Font.h"
#include "render/gl/Shader.h"
#include "render/gl/StreamBuffer.h"
#include "render/gl/Sprites.h"

namespace render {

class WorldEffects {
public:
    WorldEffects(engine::World& world, gl::Font& font, const gl::SpriteAtlas& sprites) : world_(world), font_(font), sprites_(sprites) {}
    WorldEffects(const WorldEffects&) = delete;
    WorldEffects& operator=(const WorldEffects&) = delete;

    bool init(std::string& error);
    void draw(const engine::SceneView& view);

private:
    struct Vertex {
        float x, y, z, u, v;
        float r, g, b, a;
        float mode;  // 0 flat colour, 1 soft round particle, 2 glyph from the font atlas, 3 sprite
    };
    void quad(const engine::Vec3 p[4], const engine::Vec2 uv[4], const engine::Color& c, float mode);
    // The elements below a world-space canvas, laid out in its units and placed by its transform.
    void canvasElements(const engine::SceneObject& node, const engine::Rect& parent, const engine::Mat4& canvasToWorld);

    engine::World& world_;
    gl::Font& font_;
    const gl::SpriteAtlas& sprites_;
    gl::Shader shader_;
    gl::StreamBuffer buffer_;
    std::vector<Vertex> verts_;
};

}  // namespace render
