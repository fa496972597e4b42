#include "render/gl/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/Primitives.h"

namespace render::gl {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * w;
}
)";

// Lighting happens in linear light: colours given by designers are sRGB and are converted on
// the way in and out. Lamps fall off smoothly to nothing at their range; spot cones have a soft
// rim and a brighter core like a real flashlight's reflector.
const char* kFragmentCommon = R"(
out vec4 fragColor;
uniform vec3 uEye;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmooth;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPos[16];    // xyz position, w type (0 spot, 1 directional, 2 point)
uniform vec4 uLightDir[16];    // xyz direction, w range
uniform vec3 uLightColor[16];
uniform vec2 uLightCone[16];   // cos outer, cos inner

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

// Night darkens the edges of the view, the way eyes in the dark do.
uniform vec2 uViewport;
float vignette() {
    if (uFog == 0) return 1.0;
    vec2 q = gl_FragCoord.xy / uViewport * 2.0 - 1.0;
    q.x *= uViewport.x / uViewport.y * 0.75;
    return 1.0 - 0.55 * smoothstep(0.55, 1.45, length(q));
}

// Light scattered by the foggy air along the view ray: the flashlight's beam seen from the
// side. Sampled in steps, each shifted by a per-pixel jitter so no banding shows.
uniform int uHaze;
uniform float uHazeStrength;
vec3 haze(vec3 eye, vec3 dir, float dist) {
    if (uHaze < 0) return vec3(0.0);
    vec3 lp = uLightPos[uHaze].xyz;
    vec3 ld = normalize(uLightDir[uHaze].xyz);
    float range = uLightDir[uHaze].w;
    float len = min(dist, range);
    const int N = 16;
    float stepLen = len / float(N);
    float jitter = hash(gl_FragCoord.xy + 0.37);
    float sum = 0.0;
    for (int k = 0; k < N; ++k) {
        float t = (float(k) + jitter) * stepLen;
        vec3 d = eye + dir * t - lp;
        float r = length(d);
        float c = dot(d / max(r, 1e-3), ld);
        float cone = smoothstep(uLightCone[uHaze].x, uLightCone[uHaze].y, c);
        float q = clamp(r / range, 0.0, 1.0);
        float e = 1.0 - q * q;
        sum += cone * e * e / (1.0 + 8.0 * q * q) * exp(-pow(uFogDensity * t, 2.0)) * stepLen;
    }
    return uLightColor[uHaze] * sum * uHazeStrength;
}

#ifdef SKY
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 color = (toLinear(uSky) + haze(uEye, dir, 1e4)) * vignette();
    color = toSrgb(color) + (hash(gl_FragCoord.xy) - 0.5) / 255.0;
    fragColor = vec4(color, 1.0);
}
#else
in vec3 vWorld;
in vec3 vNormal;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uEye - vWorld;
    float eyeDist = length(toEye);
    vec3 v = toEye / max(eyeDist, 1e-4);
    vec3 albedo = toLinear(uColor.rgb);

    // Ambient: a little more from the sky than from the ground.
    vec3 lit = toLinear(uAmbient) * (0.75 + 0.25 * n.y);
    vec3 specular = vec3(0.0);
    float shininess = mix(8.0, 96.0, uSmooth);
    for (int i = 0; i < uLightCount; ++i) {
        int type = int(uLightPos[i].w + 0.5);
        vec3 l;
        float att = 1.0;
        if (type == 1) {
            l = -normalize(uLightDir[i].xyz);
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float t = clamp(dist / uLightDir[i].w, 0.0, 1.0);
            float edge = 1.0 - t * t;
            att = edge * edge / (1.0 + 8.0 * t * t);
            if (type == 0) {
                float c = dot(-l, normalize(uLightDir[i].xyz));
                float cone = smoothstep(uLightCone[i].x, uLightCone[i].y, c);
                float core = smoothstep(uLightCone[i].y, mix(uLightCone[i].y, 1.0, 0.6), c);
                att *= cone * (0.65 + 0.55 * core);
            }
        }
        if (att <= 0.0) continue;
        float ndl = max(dot(n, l), 0.0);
        vec3 c = uLightColor[i] * att;
        lit += c * ndl;
        vec3 h = normalize(l + v);
        specular += c * pow(max(dot(n, h), 0.0), shininess) * uSmooth * 0.6 * step(0.0, ndl);
    }
    vec3 color = albedo * lit + specular + toLinear(uEmission);
    if (uFog != 0) {
        float f = exp(-pow(uFogDensity * eyeDist, 2.0));
        color = mix(toLinear(uFogColor), color, f);
        color += haze(uEye, -v, eyeDist);
    }
    color = toSrgb(color * vignette());
    // A touch of noise hides the banding of dark gradients.
    color += (hash(gl_FragCoord.xy) - 0.5) / 255.0;
    fragColor = vec4(color, uColor.a);
}
#endif
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A soft halo around a lamp, facing the camera, added on top of what is behind it. It is not
// cut by the surfaces around the lamp: instead the world's depth at the lamp says whether the
// lamp itself is in sight, and the halo fades with that.
const char* kGlowVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCenter;
uniform vec3 uTest;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uSize;
uniform sampler2D uDepth;
uniform vec2 uTexel;
out vec2 vUv;
out float vVis;
void main() {
    const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
    vec2 c = corners[gl_VertexID];
    vUv = c;
    vec4 t = uViewProj * vec4(uTest, 1.0);
    vVis = 0.0;
    if (t.w > 0.0) {
        vec3 n = t.xyz / t.w;
        vec2 uv = n.xy * 0.5 + 0.5;
        float d = n.z * 0.5 + 0.5;
        const vec2 taps[5] = vec2[5](vec2(0, 0), vec2(2, 0), vec2(-2, 0), vec2(0, 2), vec2(0, -2));
        for (int i = 0; i < 5; ++i) {
            vec2 q = uv + taps[i] * uTexel;
            if (q.x >= 0.0 && q.x <= 1.0 && q.y >= 0.0 && q.y <= 1.0) vVis += step(d, texture(uDepth, q).r + 1e-6);
        }
        vVis /= 5.0;
    }
    gl_Position = uViewProj * vec4(uCenter + (uRight * c.x + uUp * c.y) * uSize, 1.0);
    // A lamp out of sight adds nothing: its quad is moved out of view so no pixel is shaded.
    if (vVis <= 0.0) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}
)";
const char* kGlowFragment = R"(#version 330 core
in vec2 vUv;
in float vVis;
out vec4 fragColor;
uniform vec3 uGlow;
void main() {
    float r = length(vUv);
    float a = max(0.0, 1.0 - r);
    a = a * a * (0.35 + 0.65 * exp(-r * r * 18.0)) * vVis;
    fragColor = vec4(uGlow * a, 1.0);
}
)";

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (depthTex_) glDeleteTextures(1, &depthTex_);
    for (Mesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
}

bool SceneRenderer::init(std::string& error) {
    const std::string lit = std::string("#version 330 core\n") + kFragmentCommon;
    const std::string sky = std::string("#version 330 core\n#define SKY\n") + kFragmentCommon;
    if (!shader_.build(kVertex, lit.c_str(), error)) return false;
    if (!sky_.build(kSkyVertex, sky.c_str(), error)) return false;
    if (!glow_.build(kGlowVertex, kGlowFragment, error)) return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenTextures(1, &depthTex_);
    glBindTexture(GL_TEXTURE_2D, depthTex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    for (int p = 0; p < int(meshes_.size()); ++p) {
        const engine::MeshData data = engine::makePrimitiveMesh(engine::Primitive(p));
        Mesh& m = meshes_[size_t(p)];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(data.vertices[0])), data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(data.vertices[0]), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(data.vertices[0]), reinterpret_cast<void*>(sizeof(engine::Vec3)));
        m.count = int(data.indices.size());
    }
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::setFrameUniforms(Shader& s, const engine::SceneView& view) {
    const engine::Mat4 viewProj = view.projection * view.view;
    glUniformMatrix4fv(s.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(s.uniform("uEye"), 1, &view.eye.x);
    glUniform3f(s.uniform("uAmbient"), view.ambient.r, view.ambient.g, view.ambient.b);
    glUniform1i(s.uniform("uFog"), view.fog ? 1 : 0);
    glUniform3f(s.uniform("uFogColor"), view.fogColor.r, view.fogColor.g, view.fogColor.b);
    glUniform1f(s.uniform("uFogDensity"), view.fogDensity);
    glUniform2f(s.uniform("uViewport"), float(viewport_[0]), float(viewport_[1]));
    // The beam in the air: the spot light carried at the eye (the flashlight), in fog only.
    int hazeLight = -1;
    for (int i = 0; i < int(view.lights.size()) && i < engine::SceneView::kMaxLights; ++i) {
        const engine::LightItem& l = view.lights[size_t(i)];
        if (view.fog && l.type == engine::LightType::Spot && glm::length(l.position - view.eye) < 1.5f) {
            hazeLight = i;
            break;
        }
    }
    glUniform1f(s.uniform("uHazeStrength"), std::min(0.015f, view.fogDensity * 0.09f));
    frameLights_.assign(view.lights.begin(), view.lights.begin() + std::min<size_t>(view.lights.size(), engine::SceneView::kMaxLights));
    hazeLight_ = hazeLight;
    uploaded_.clear();
    std::vector<int> all;
    for (int i = 0; i < int(frameLights_.size()); ++i) all.push_back(i);
    uploadLights(s, all, hazeLight);
}

void SceneRenderer::uploadLights(Shader& s, const std::vector<int>& which, int hazeIndex) {
    const int n = std::min(int(which.size()), int(engine::SceneView::kMaxLights));
    float pos[16 * 4], dir[16 * 4], col[16 * 3], cone[16 * 2];
    for (int k = 0; k < n; ++k) {
        const engine::LightItem& l = frameLights_[size_t(which[size_t(k)])];
        const float type = l.type == engine::LightType::Spot ? 0.0f : l.type == engine::LightType::Directional ? 1.0f : 2.0f;
        pos[k * 4 + 0] = l.position.x, pos[k * 4 + 1] = l.position.y, pos[k * 4 + 2] = l.position.z, pos[k * 4 + 3] = type;
        dir[k * 4 + 0] = l.direction.x, dir[k * 4 + 1] = l.direction.y, dir[k * 4 + 2] = l.direction.z, dir[k * 4 + 3] = l.range;
        col[k * 3 + 0] = l.color.x, col[k * 3 + 1] = l.color.y, col[k * 3 + 2] = l.color.z;
        cone[k * 2 + 0] = l.cosOuter, cone[k * 2 + 1] = l.cosInner;
    }
    glUniform1i(s.uniform("uLightCount"), n);
    glUniform1i(s.uniform("uHaze"), hazeIndex);
    if (n > 0) {
        glUniform4fv(s.uniform("uLightPos"), n, pos);
        glUniform4fv(s.uniform("uLightDir"), n, dir);
        glUniform3fv(s.uniform("uLightColor"), n, col);
        glUniform2fv(s.uniform("uLightCone"), n, cone);
    }
}

// Each surface is lit only by the lights whose range reaches its bounding sphere (the others
// add nothing there): on a software renderer the per-pixel loop is most of the frame's cost.
void SceneRenderer::selectLights(const engine::DrawItem& it, std::vector<int>& out, int& hazeIndex) const {
    out.clear();
    hazeIndex = -1;
    if (hazeLight_ >= 0) {
        out.push_back(hazeLight_);
        hazeIndex = 0;
    }
    const engine::Vec3 center(it.model[3]);
    const float scale = std::max({glm::length(engine::Vec3(it.model[0])), glm::length(engine::Vec3(it.model[1])),
                                  glm::length(engine::Vec3(it.model[2]))});
    const float radius = engine::primitiveBoundingRadius(it.primitive) * scale;
    for (int i = 0; i < int(frameLights_.size()); ++i) {
        if (i == hazeLight_) continue;
        const engine::LightItem& l = frameLights_[size_t(i)];
        if (l.type == engine::LightType::Directional || glm::length(l.position - center) <= l.range + radius) out.push_back(i);
    }
}

void SceneRenderer::drawItems(const std::vector<const engine::DrawItem*>& items) {
    std::vector<int> lights;
    int haze = -1;
    for (const engine::DrawItem* it : items) {
        selectLights(*it, lights, haze);
        if (lights != uploaded_) {
            uploadLights(shader_, lights, haze);
            uploaded_ = lights;
        }
        const Mesh& m = meshes_[size_t(it->primitive)];
        const engine::Mat4& model = it->model;
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(shader_.uniform("uModel"), 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(shader_.uniform("uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
        glUniform4f(shader_.uniform("uColor"), it->color.r, it->color.g, it->color.b, it->color.a);
        glUniform3f(shader_.uniform("uEmission"), it->emission.r, it->emission.g, it->emission.b);
        glUniform1f(shader_.uniform("uSmooth"), it->smoothness);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    }
}

void SceneRenderer::drawGlows(const engine::SceneView& view) {
    const engine::Mat4 viewProj = view.projection * view.view;
    const engine::Mat4 camToWorld = glm::inverse(view.view);
    const engine::Vec3 right = glm::normalize(engine::Vec3(camToWorld[0])), up = glm::normalize(engine::Vec3(camToWorld[1]));
    bool started = false;
    for (const engine::LightItem& l : view.lights) {
        if (l.type != engine::LightType::Point) continue;
        const float dist = glm::length(l.position - view.eye);
        // Fog dims a halo less than a surface: the glow is the light in the air itself.
        const float through = view.fog ? std::exp(-0.5f * std::pow(view.fogDensity * dist, 2.0f)) : 1.0f;
        const engine::Vec3 c = l.color * (0.22f * through);
        if (std::max({c.x, c.y, c.z}) < 0.004f || dist < 0.05f) continue;
        if (!started) {
            // The world's depth so far, for the halos' line of sight.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, depthTex_);
            if (depthSize_[0] != viewport_[0] || depthSize_[1] != viewport_[1]) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, viewport_[0], viewport_[1], 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
                depthSize_[0] = viewport_[0];
                depthSize_[1] = viewport_[1];
            }
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, viewport_[0], viewport_[1]);
            glow_.use();
            glUniformMatrix4fv(glow_.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
            glUniform3fv(glow_.uniform("uRight"), 1, &right.x);
            glUniform3fv(glow_.uniform("uUp"), 1, &up.x);
            glUniform1i(glow_.uniform("uDepth"), 0);
            glUniform2f(glow_.uniform("uTexel"), 1.0f / float(viewport_[0]), 1.0f / float(viewport_[1]));
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDepthMask(GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(emptyVao_);
            started = true;
        }
        // The line of sight is tested a little in front of the lamp, so that its own glass
        // does not hide it.
        const engine::Vec3 test = l.position + (view.eye - l.position) * (std::min(0.4f, dist * 0.5f) / dist);
        glUniform3fv(glow_.uniform("uCenter"), 1, &l.position.x);
        glUniform3fv(glow_.uniform("uTest"), 1, &test.x);
        glUniform1f(glow_.uniform("uSize"), std::clamp(l.range * 0.22f, 0.3f, 4.0f));
        glUniform3fv(glow_.uniform("uGlow"), 1, &c.x);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    if (started) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }
}

void SceneRenderer::draw(const engine::SceneView& view, int width, int height, const std::function<void()>& afterWorld) {
    viewport_[0] = std::max(1, width);
    viewport_[1] = std::max(1, height);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(view.background.r, view.background.g, view.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view.hasCamera) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our triangles wind with their outward cross product; in a left-handed world seen through
    // a left-handed projection that is clockwise on screen.
    glFrontFace(GL_CW);
    if (view.fog) {
        // The sky: fog colour with the beam in it, behind everything.
        sky_.use();
        setFrameUniforms(sky_, view);
        const engine::Mat4 inv = glm::inverse(view.projection * view.view);
        glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
        glUniform3f(sky_.uniform("uSky"), view.background.r, view.background.g, view.background.b);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }
    shader_.use();
    setFrameUniforms(shader_, view);

    auto pass = [&](const std::vector<engine::DrawItem>& list) {
        std::vector<const engine::DrawItem*> solid, clear;
        for (const auto& it : list) (it.color.a < 0.999f ? clear : solid).push_back(&it);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        drawItems(solid);
        if (clear.empty()) return;
        std::reverse(clear.begin(), clear.end());  // far to near
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawItems(clear);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    };
    pass(view.world);
    drawGlows(view);
    if (afterWorld) {
        afterWorld();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (!view.inHand.empty()) {
        shader_.use();
        glClear(GL_DEPTH_BUFFER_BIT);
        pass(view.inHand);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace render::gl
