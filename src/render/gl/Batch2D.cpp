/*
 * Gathers coloured, textured triangles in verts_ and draws them together until the texture or the
 * clip changes. begin sets the GL state and empties the batch, the quad and triangle calls append
 * to it, and flush draws what has gathered. The program and texture unit chosen in begin must stay
 * in place until end, because flush itself binds only the texture.
 */
#include "render/gl/Batch2D.h"

#include <epoxy/gl.h>

#include <cmath>

namespace render::gl {

namespace {
// Maps pixels to clip space: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";
}  // namespace

bool Batch2D::init(std::string& error) {
    if (!shader_.build(kVertex, kFragment, error)) return false;
    buffer_.init({2, 2, 4});  // position, atlas coordinates, colour
    return true;
}

void Batch2D::clearScreen(const engine::Color& c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Batch2D::begin(int width, int height) {
    // The vertex program divides by this size, so it is kept at 1 or more.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up as coverage: 0.5 over an opaque 1 gives 0.5 + 1 * 0.5 = 1, where the colour's
    // factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.use();
    glUniform2f(shader_.uniform("uScreen"), float(width_), float(height_));
    glUniform1i(shader_.uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    texture_ = 0;
    verts_.clear();
}

void Batch2D::use(unsigned texture) {
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
}

void Batch2D::quad(unsigned texture, engine::Vec2 mn, engine::Vec2 mx, engine::Vec2 uv0, engine::Vec2 uv1, const engine::Color& c) {
    const engine::Vec2 p[4] = {mn, {mx.x, mn.y}, mx, {mn.x, mx.y}};
    const engine::Vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    quad(texture, p, uv, c);
}

void Batch2D::quad(unsigned texture, const engine::Vec2 p[4], const engine::Vec2 uv[4], const engine::Color& c) {
    use(texture);
    for (int i : {0, 1, 2, 0, 2, 3}) verts_.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
}

void Batch2D::triangle(unsigned texture, const engine::Vec2 p[3], const engine::Vec2 uv[3], const engine::Color& c) {
    use(texture);
    for (int i = 0; i < 3; ++i) verts_.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
}

void Batch2D::setClip(engine::Vec2 mn, engine::Vec2 mx) {
    // The vertices gathered so far belong to the old clip, so they are drawn before it changes.
    flush();
    glEnable(GL_SCISSOR_TEST);
    // The origin rounds down and the size up: 10.4 to 20.6 starts at 10 and is ceil(10.2) = 11
    // wide. GL rejects a negative size, hence the floor of 0.
    glScissor(int(std::floor(mn.x)), int(std::floor(mn.y)), std::max(0, int(std::ceil(mx.x - mn.x))), std::max(0, int(std::ceil(mx.y - mn.y))));
}

void Batch2D::clearClip() {
    flush();
    glDisable(GL_SCISSOR_TEST);
}

void Batch2D::flush() {
    if (verts_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    buffer_.draw(verts_.data(), verts_.size(), sizeof(Vertex));
    verts_.clear();
}

void Batch2D::end() {
    flush();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace render::gl
