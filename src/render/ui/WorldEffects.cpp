/*
 * Gathers lines, particles, world-space canvases and text meshes of the active objects into one
 * vertex list, rebuilt by each draw() that has a camera, and sends it to the GPU in a single call.
 * This works because every vertex carries a mode that tells the shader how to colour it: 0 plain,
 * 1 a soft dot, 2 a letter from the font texture, 3 a picture from the sprite atlas. Quads blend
 * in the order they were collected, without sorting by distance. They are tested against the depth
 * buffer but don't write to it, so solid geometry has to be drawn first to hide them.
 */
#include "render/ui/WorldEffects.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/ui/UiRenderer.h"

namespace render {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// The four input locations follow the order of the sizes given to buffer_.init(). All corners of a
// quad share one mode, so interpolation leaves it unchanged.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec2 vUv;
out vec4 vColor;
out float vMode;
out float vDist;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    vDist = length(aPos - uEye);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The thresholds lie halfway between the modes, so small float errors can't pick the wrong branch.
// The dot's alpha factor is 1.6 in the centre, 0.25 * 1.6 = 0.4 halfway out and 0 from the rim on.
// Fog changes only the colour, not the alpha: a density of 0.02 at distance 50 keeps exp(-1),
// about 37 percent, of the original colour.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vMode;
in float vDist;
out vec4 fragColor;
uniform sampler2D uFont;
uniform sampler2D uSprites;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
void main() {
    vec4 c = vColor;
    if (vMode > 2.5) {
        c *= texture(uSprites, vUv);
    } else if (vMode > 1.5) {
        c.a *= texture(uFont, vUv).a;
    } else if (vMode > 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0) * 1.6;
    }
    if (uFog != 0) {
        float f = exp(-pow(uFogDensity * vDist, 2.0));
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    if (c.a < 0.003) discard;
    fragColor = c;
}
)";

}  // namespace

bool WorldEffects::init(std::string& error) {
    if (!shader_.build(kVertex, kFragment, error)) return false;
    // Ten floats per vertex, in the order quad() writes them and the vertex shader reads them; a
    // change in one place needs the same change in the others.
    buffer_.init({3, 2, 4, 1});  // position, texture coordinates, colour, mode
    return true;
}

void WorldEffects::quad(const Vec3 p[4], const Vec2 uv[4], const Color& c, float mode) {
    // Expects the corners in order around the edge and splits them along the diagonal from 0 to 2.
    for (int i : {0, 1, 2, 0, 2, 3}) verts_.push_back({p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, mode});
}

// Draws everything below `node`, but not the components of `node` itself. Each element's rect is
// computed from its parent's, and `m`, the canvas's matrix, takes the result into the world.
// Parents come before their children, so children blend over them.
void WorldEffects::canvasElements(const engine::SceneObject& node, const engine::Rect& parent, const engine::Mat4& m) {
    for (const engine::SceneObject* child : node.transform().children()) {
        // Skips the whole branch below an inactive child, since the recursion never enters it.
        if (!child->activeSelf()) continue;
        const engine::RectTransform* rt = child->getComponent<engine::RectTransform>();
        // A child without a RectTransform passes its parent's rect on, so its own children are
        // still placed.
        const engine::Rect r = rt ? rt->layoutIn(parent) : parent;
        auto at = [&](Vec2 p) { return Vec3(m * engine::Vec4(p.x, p.y, 0, 1)); };
        if (const auto* text = child->getComponent<engine::Text>(); text && text->enabled() && text->color.a > 0.001f) {
            // Scale 1 keeps the letters in canvas units, as the matrix already does the scaling.
            for (const gl::PlacedGlyph& g : layoutText(font_, *text, r, text->fontSize, 1).glyphs) {
                const Vec3 p[4] = {at(g.min), at({g.max.x, g.min.y}), at(g.max), at({g.min.x, g.max.y})};
                const Vec2 uv[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
                quad(p, uv, g.color, 2);
            }
        }
        if (const auto* img = child->getComponent<engine::Image>(); img && img->enabled() && img->color.a > 0.001f) {
            const gl::SpriteFrame* f = img->sprite ? &sprites_.find(img->sprite.name) : nullptr;
            // Without a sprite the quad is plain colour, and mode 0 ignores the texture
            // coordinates.
            const float mode = f ? 3 : 0;
            auto uvAt = [&](Vec2 frac) { return f ? f->uvMin + (f->uvMax - f->uvMin) * frac : frac; };
            const bool radial = img->type == engine::ImageType::Filled && img->fillMethod != engine::FillMethod::Horizontal &&
                                img->fillMethod != engine::FillMethod::Vertical;
            if (radial) {
                // A dial that empties as a countdown runs: the fan of the filled part.
                for (const auto& t : radialFan(*img, r)) {
                    // Passes a triangle through quad() by repeating its last point; the second
                    // half, 0-2-3, then has no area.
                    const Vec3 p[4] = {at(r.min() + t[0] * r.size()), at(r.min() + t[1] * r.size()), at(r.min() + t[2] * r.size()),
                                       at(r.min() + t[2] * r.size())};
                    const Vec2 uv[4] = {uvAt(t[0]), uvAt(t[1]), uvAt(t[2]), uvAt(t[2])};
                    quad(p, uv, img->color, mode);
                }
            } else {
                const engine::Rect shown = img->filledPart(r);
                if (shown.w > 0 && shown.h > 0) {
                    // The shown part as fractions of the whole rect, so that a partial fill crops
                    // the picture instead of squeezing it.
                    const Vec2 a = (shown.min() - r.min()) / r.size(), b = (shown.max() - r.min()) / r.size();
                    const Vec3 p[4] = {at(shown.min()), at({shown.x + shown.w, shown.y}), at(shown.max()), at({shown.x, shown.y + shown.h})};
                    const Vec2 uv[4] = {uvAt(a), uvAt({b.x, a.y}), uvAt(b), uvAt({a.x, b.y})};
                    quad(p, uv, img->color, mode);
                }
            }
        }
        // This child's rect becomes the parent for the next level, while the matrix stays the
        // canvas's.
        canvasElements(*child, r, m);
    }
}

void WorldEffects::draw(const engine::SceneView& view) {
    if (!view.hasCamera) return;
    verts_.clear();
    // The first two columns of the inverse view are the camera's right and up in the world;
    // particles use them to face the screen.
    const engine::Mat4 camToWorld = glm::inverse(view.view);
    const Vec3 right = glm::normalize(Vec3(camToWorld[0])), up = glm::normalize(Vec3(camToWorld[1]));
    const Vec2 unitUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    world_.forEachObject([&](engine::SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& comp : o.components()) {
            if (!comp->enabled()) continue;
            if (auto* line = dynamic_cast<const engine::LineRenderer*>(comp.get())) {
                const std::vector<Vec3> pts = line->worldPositions();
                const int n = int(pts.size());
                for (int i = 0; i + 1 < n; ++i) {
                    // How far along the line each end lies, counted by points and not by length:
                    // with 5 points, segment 1 goes from 0.25 to 0.5. The loop runs only for two
                    // points or more, so n - 1 is never zero.
                    const float t0 = float(i) / float(n - 1), t1 = float(i + 1) / float(n - 1);
                    const Vec3 a = pts[size_t(i)], b = pts[size_t(i + 1)];
                    // Perpendicular both to the segment and to the direction from its middle to
                    // the eye, which turns the ribbon's flat side to the viewer.
                    Vec3 side = glm::cross(b - a, view.eye - (a + b) * 0.5f);
                    // A segment without length, or one pointing straight at the eye, has no such
                    // direction and can't be normalised.
                    if (glm::length(side) < 1e-6f) continue;
                    side = glm::normalize(side);
                    // Half the width, as the ribbon extends to both sides: from 0.4 to 0.2, the
                    // middle of the line gets 0.15.
                    const float w0 = 0.5f * (line->startWidth + (line->endWidth - line->startWidth) * t0);
                    const float w1 = 0.5f * (line->startWidth + (line->endWidth - line->startWidth) * t1);
                    auto mix = [&](float t) {
                        const Color& s = line->startColor;
                        const Color& e = line->endColor;
                        return Color{s.r + (e.r - s.r) * t, s.g + (e.g - s.g) * t, s.b + (e.b - s.b) * t, s.a + (e.a - s.a) * t};
                    };
                    const Vec3 p[4] = {a - side * w0, a + side * w0, b + side * w1, b - side * w1};
                    // One colour for the whole segment, taken at its middle: 0.375 for the segment
                    // from 0.25 to 0.5.
                    quad(p, unitUv, mix((t0 + t1) / 2), 0);
                }
            } else if (auto* ps = dynamic_cast<const engine::ParticleSystem*>(comp.get())) {
                const bool local = ps->simulationSpace == engine::SimulationSpace::Local;
                const engine::Mat4 m = o.transform().localToWorld();
                for (const engine::Particle& pt : ps->particles()) {
                    // Local particles follow the object's matrix. Only their centre is
                    // transformed, so the object's scale doesn't change their size.
                    const Vec3 c = local ? Vec3(m * engine::Vec4(pt.position, 1)) : pt.position;
                    const float h = pt.size * 0.5f;
                    const Vec3 p[4] = {c - right * h - up * h, c + right * h - up * h, c + right * h + up * h, c - right * h + up * h};
                    quad(p, unitUv, pt.color, 1);
                }
            } else if (auto* canvas = dynamic_cast<const engine::Canvas*>(comp.get())) {
                if (canvas->renderMode != engine::CanvasRenderMode::WorldSpace) continue;
                // The canvas's own rectangle, around its pivot; one canvas unit is one unit of
                // its transform, which designers scale down (0.005: 200 units are a metre).
                const engine::RectTransform* rt = o.getComponent<engine::RectTransform>();
                const Vec2 size = rt ? rt->sizeDelta : Vec2(100, 100), pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
                // Places the pivot at the object's origin: 200x100 with a central pivot starts at
                // (-100, -50).
                canvasElements(o, engine::Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}, o.transform().localToWorld());
            } else if (auto* tm = dynamic_cast<const engine::TextMesh*>(comp.get())) {
                // Laid out at a fixed pixel size and scaled into the world: a line is
                // fontSize × characterSize / 10 metres high.
                constexpr float kPixels = 48;
                const float size = float(tm->fontSize > 0 ? tm->fontSize : 13);
                // With font size 40 and character size 0.5, a line of 48 * 1.17 = 56.16 pixels
                // becomes 2 metres, about 0.0356 per pixel.
                const float metresPerPixel = size * tm->characterSize * 0.1f / (kPixels * 1.17f);
                gl::TextBox box;
                // The box's upper left corner is the origin, and its size is far beyond what a
                // text needs.
                box.min = {0, -1e5f};
                box.max = {1e5f, 0};
                box.pixelSize = kPixels;
                box.wrap = false;
                box.lineSpacing = tm->lineSpacing;
                std::vector<gl::TextRun> runs;
                // Keeps a run's size in proportion to the mesh's: 26 in a mesh of 13 gives 96
                // pixels.
                for (const engine::TextRun& r : tm->runs()) runs.push_back({r.text, r.color, r.bold, r.italic, r.size > 0 ? float(r.size) * kPixels / size : 0.0f});
                const gl::TextLayout l = font_.layout(runs, box);
                // The anchor picks the point of the text block that sits at the object.
                const int a = int(tm->anchor);
                // Relies on the anchors being numbered row by row from the upper left. Anchor 4,
                // the middle, gives ax = ay = 0.5 and shifts the text left by half its width and
                // up by half its height.
                const float ax = (a % 3) * 0.5f, ay = 1.0f - (a / 3) * 0.5f;
                const Vec2 offset(-ax * l.size.x, -(ay - 1) * l.size.y);
                const engine::Mat4 m = o.transform().localToWorld();
                for (const gl::PlacedGlyph& g : l.glyphs) {
                    const Vec2 mn = (g.min + offset) * metresPerPixel, mx = (g.max + offset) * metresPerPixel;
                    // Seen from the front (looking along +Z at the object), left to right.
                    const Vec3 p[4] = {Vec3(m * engine::Vec4(mn.x, mn.y, 0, 1)), Vec3(m * engine::Vec4(mx.x, mn.y, 0, 1)),
                                       Vec3(m * engine::Vec4(mx.x, mx.y, 0, 1)), Vec3(m * engine::Vec4(mn.x, mx.y, 0, 1))};
                    const Vec2 uv[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
                    quad(p, uv, g.color, 2);
                }
            }
        }
    });
    // Leaves before any GL state is touched when there is nothing to draw.
    if (verts_.empty()) return;

    shader_.use();
    const engine::Mat4 viewProj = view.projection * view.view;
    glUniformMatrix4fv(shader_.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(shader_.uniform("uEye"), 1, &view.eye.x);
    glUniform1i(shader_.uniform("uFog"), view.fog ? 1 : 0);
    glUniform3f(shader_.uniform("uFogColor"), view.fogColor.r, view.fogColor.g, view.fogColor.b);
    glUniform1f(shader_.uniform("uFogDensity"), view.fogDensity);
    glUniform1i(shader_.uniform("uFont"), 0);
    glUniform1i(shader_.uniform("uSprites"), 1);
    // Binds unit 1 first, so that unit 0 is the active one afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sprites_.texture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_.texture());
    glEnable(GL_DEPTH_TEST);
    // Without depth writes, a transparent quad can't cut holes into those drawn after it.
    glDepthMask(GL_FALSE);
    // Makes flat texts and canvases visible from behind as well, whatever the winding of their
    // corners.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    buffer_.draw(verts_.data(), verts_.size(), sizeof(Vertex));
    // Depth writes must come back on, because the mask also blocks clearing the depth buffer.
    // Depth testing stays on and face culling stays off for whatever is drawn next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace render
