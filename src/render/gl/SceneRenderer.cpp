#include "render/gl/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>

#include "engine/core/Log.h"
#include "engine/gfx/Materials.h"
#include "engine/gfx/Meshes.h"
#include "engine/gfx/Primitives.h"

namespace render::gl {

namespace {

// The vertex program's text, after the "#version" line and TEXTURED's definition. A textured
// surface takes its texture coordinates from its own position in metres (the local position
// times the object's scale) on the plane its normal faces most.
const char* kVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vTint;
#if TEXTURED
uniform vec3 uTexScale;  // xy the object's shift of the texture, z repeats per metre
uniform vec3 uHalf;      // the shape's half sizes at scale 1; 0 where its faces do not meet
out vec2 vUv;
// Where on its face the point lies, in metres from the face's middle (x, y), and the face's
// half sizes (z, w): the sky's light dims towards the edges where faces meet.
out vec4 vFace;
#endif
#if SHADOW
// Where the point lies in the flashlight's depth map, a little along its normal so that a lit
// surface does not shadow itself: a linear function of the position, so it is found here
// and interpolated rather than multiplied out for every pixel.
uniform mat4 uShadowMat;  // world to the map's texture space, depth included
out vec4 vShadow;
#endif
invariant gl_Position;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vTint = aTint;
#if SHADOW
    vShadow = uShadowMat * vec4(w.xyz + normalize(vNormal) * 0.02, 1.0);
#endif
#if TEXTURED
    vec3 size = vec3(length(uModel[0].xyz), length(uModel[1].xyz), length(uModel[2].xyz));
    vec3 p = aPos * size;
    vec3 halfSize = uHalf * size;
    vec3 a = abs(aNormal);
    vec2 uv;
    if (a.x >= a.y && a.x >= a.z) {
        uv = p.zy;
        vFace = vec4(p.zy, halfSize.zy);
    } else if (a.y >= a.z) {
        uv = p.xz;
        vFace = vec4(p.xz, halfSize.xz);
    } else {
        uv = p.xy;
        vFace = vec4(p.xy, halfSize.xy);
    }
    vUv = uv * uTexScale.z + uTexScale.xy;
#endif
    gl_Position = uViewProj * w;
}
)";

// Lighting happens in linear light: colours given by designers are sRGB; they reach the shader
// already converted (uColor, uEmission, uAmbient, uFogColor, uSky) and leave it converted back.
// Lamps fall off smoothly to nothing at their range; spot cones have a soft rim and a brighter
// core like a real flashlight's reflector.
//
// The numbers of lights are fixed per program (POINTS, SPOTS, DIRECTIONAL, HAZE are defined in
// front of this text): the loops then unroll and every light is read at a constant place, which
// a software renderer runs several times faster than a loop over a count in a uniform.
const char* kFragmentCommon = R"(
#define LIGHTS (POINTS + SPOTS + DIRECTIONAL)
out vec4 fragColor;
uniform vec3 uEye;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmooth;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uExposure;  // the player's brightness
#if TEXTURED
// The materials: one layer per material, the colour's square root in linear light (one
// multiplication gives it back, where a software renderer decodes sRGB texel by texel) and
// the surface's height, 0..1 over uRelief metres.
uniform sampler2DArray uAlbedoMap;
uniform float uLayer;
uniform float uRelief;
in vec2 vUv;
in vec4 vFace;
#endif
// Points first, then spots, then directional lights.
uniform vec4 uLightPos[LIGHTS + 1];    // xyz position, w 1 / range
uniform vec4 uLightDir[LIGHTS + 1];    // xyz unit direction, w range
uniform vec3 uLightColor[LIGHTS + 1];
uniform vec2 uLightCone[LIGHTS + 1];   // cos outer, cos inner

// Light above 0.6 is eased towards white instead of clipped at it, so a wall in the flashlight
// at arm's length keeps its shape and colour; the night below that is left as it is.
// The power 1 / 2.2 as a blend of square roots (within 2 % down to 1 / 10000): a software
// renderer takes a root in one step and a power in dozens.
vec3 toSrgb(vec3 c) {
    vec3 over = max(c - 0.6, vec3(0.0));
    c = max(min(c, vec3(0.6)) + over / (1.0 + over / 0.4), vec3(0.0));
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    return 0.8822687 * s1 + 0.1705158 * s2 - 0.0346211 * s3;
}
// Interleaved gradient noise: cheap, and even enough for dithering and jitter.
float hash(vec2 p) { return fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715)))); }

// Night darkens the edges of the view, the way eyes in the dark do.
uniform vec2 uViewport;
float vignette() {
    if (uFog == 0) return 1.0;
    vec2 q = gl_FragCoord.xy / uViewport * 2.0 - 1.0;
    q.x *= uViewport.x / uViewport.y * 0.75;
    // On the squared distance from the middle: no root per pixel.
    return 1.0 - 0.55 * smoothstep(0.3025, 2.1025, dot(q, q));
}

// Light scattered by the foggy air along the view ray: the flashlight's beam seen from the
// side. Only the part of the ray inside the beam's cone is integrated; rays that miss the cone
// cost next to nothing.
uniform vec3 uHazePos;
uniform vec4 uHazeDir;     // xyz unit direction, w range
uniform vec3 uHazeColor;
uniform vec2 uHazeCone;
uniform float uHazeStrength;
#if HAZE
// The beam's light scattered towards the eye at distance t along the ray from w0 (the eye
// relative to the lamp): the cone's soft rim, the fall-off with range, the fog on the way back.
float beamAt(vec3 w0, vec3 dir, float t) {
    vec3 d = w0 + dir * t;
    float r = length(d);
    float cone = smoothstep(uHazeCone.x, uHazeCone.y, dot(d / max(r, 1e-3), uHazeDir.xyz));
    float q = min(r / uHazeDir.w, 1.0);
    float e = 1.0 - q * q;
    float ft = uFogDensity * t;
    return cone * e * e / (1.0 + 8.0 * q * q) * exp(-ft * ft);
}
#endif

vec3 haze(vec3 eye, vec3 dir, float dist) {
#if HAZE
    vec3 ld = uHazeDir.xyz;
    float range = uHazeDir.w;
    float cosOuter = uHazeCone.x;
    vec3 w0 = eye - uHazePos;
    float t0 = 0.0, t1 = min(dist, range + length(w0));
    // In front of the lamp: dot(w, ld) >= 0 for w = w0 + dir * t.
    float hd = dot(dir, ld), h0 = dot(w0, ld);
    if (abs(hd) > 1e-6) {
        if (hd > 0.0) t0 = max(t0, -h0 / hd);
        else t1 = min(t1, -h0 / hd);
    } else if (h0 < 0.0) {
        t1 = -1.0;
    }
    // Inside the cone: dot(w, ld)^2 >= cosOuter^2 |w|^2, a quadratic in t.
    float c2 = cosOuter * cosOuter;
    float qa = hd * hd - c2;
    float qb = 2.0 * (hd * h0 - c2 * dot(dir, w0));
    float qc = h0 * h0 - c2 * dot(w0, w0);
    float disc = qb * qb - 4.0 * qa * qc;
    if (abs(qa) < 1e-6) {
        if (abs(qb) > 1e-6) {
            if (qb > 0.0) t0 = max(t0, -qc / qb);
            else t1 = min(t1, -qc / qb);
        } else if (qc < 0.0) {
            t1 = -1.0;
        }
    } else if (disc < 0.0) {
        if (qa < 0.0) t1 = -1.0;
    } else {
        float sq = sqrt(disc);
        float lo = min((-qb - sq) / (2.0 * qa), (-qb + sq) / (2.0 * qa));
        float hi = max((-qb - sq) / (2.0 * qa), (-qb + sq) / (2.0 * qa));
        if (qa < 0.0) {
            t0 = max(t0, lo);
            t1 = min(t1, hi);
        } else {
            // Outside [lo, hi] is inside the double cone; the front half holds one piece.
            float a1 = min(t1, lo) - t0, b1 = t1 - max(t0, hi);
            if (a1 >= b1) t1 = min(t1, lo);
            else t0 = max(t0, hi);
        }
    }
    // The light along that piece, by two-point Gauss-Legendre quadrature: the integrand is
    // smooth there (the cone's rim and the range fade it out softly).
    if (t1 <= t0) return vec3(0.0);
    float mid = 0.5 * (t0 + t1), halfLen = 0.5 * (t1 - t0);
    float sum = beamAt(w0, dir, mid - 0.5773502692 * halfLen) + beamAt(w0, dir, mid + 0.5773502692 * halfLen);
    return uHazeColor * (sum * halfLen * uHazeStrength);
#else
    return vec3(0.0);
#endif
}

#if SHADOW
// The flashlight's shadows: its depth map, compared with linear filtering (the four nearest
// texels blend, so a shadow's edge is soft rather than stepped).
uniform sampler2DShadow uShadowMap;
in vec4 vShadow;  // the point in the map's texture space (see the vertex program)
float spotShadow() {
    if (vShadow.w <= 0.0) return 1.0;
    return textureProj(uShadowMap, vShadow);
}
#endif

// Diffuse and specular light of one light of colour `c` (already attenuated) from direction l.
// The highlight is Schlick's rational form of the Blinn-Phong power: the same peak and width
// for a division instead of a pow, which a software renderer pays for per light and pixel.
void addLight(vec3 c, vec3 l, vec3 n, vec3 v, float shininess, inout vec3 lit, inout vec3 shine) {
    float nl = dot(n, l);
    lit += c * max(nl, 0.0);
    vec3 h = normalize(l + v);
    float nh = max(dot(n, h), 0.0);
    shine += c * (nh / (shininess - shininess * nh + nh) * float(nl > 0.0));
}

#ifdef SKY
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 color = (uSky + haze(uEye, dir, 1e4)) * vignette() * uExposure;
    color = toSrgb(color) + (hash(gl_FragCoord.xy) - 0.5) / 255.0;
    fragColor = vec4(color, 1.0);
}
#else
in vec3 vWorld;
in vec3 vNormal;
in vec3 vTint;  // a built shape's darker or paler parts
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = uColor.rgb * vTint;
#if TEXTURED
    vec4 tex = texture(uAlbedoMap, vec3(vUv, uLayer));
    albedo *= tex.rgb * tex.rgb;
    // The relief: the height's slopes across the screen tilt the normal (bump mapping from
    // screen-space derivatives: no tangents, one texture read).
    float h = tex.a * uRelief;
    vec3 dpdx = dFdx(vWorld), dpdy = dFdy(vWorld);
    vec3 r1 = cross(dpdy, n), r2 = cross(n, dpdx);
    float det = dot(dpdx, r1);
    vec3 grad = sign(det) * (dFdx(h) * r1 + dFdy(h) * r2);
    n = normalize(abs(det) * n - grad);
#endif
    vec3 toEye = uEye - vWorld;
    float eyeDist = length(toEye);
    vec3 v = toEye / max(eyeDist, 1e-4);

    // Ambient: a little more from the sky than from the ground.
    float sky = 0.75 + 0.25 * n.y;
#if TEXTURED
    // Less of it reaches into corners: it fades within half a metre of where a face meets
    // its neighbours (a small box's edges darken less), so a room's walls read in the dark
    // while its corners stay black.
    vec2 edge = max(vFace.zw - abs(vFace.xy), vec2(0.0)) / clamp(vFace.zw * 0.5, vec2(0.05), vec2(0.5)) + step(vFace.zw, vec2(0.0)) * 1e3;
    vec2 open = smoothstep(0.0, 1.0, edge);
    float reach = mix(0.25, 1.0, open.x * open.y);
    sky *= reach;
#endif
    vec3 lit = uAmbient * sky;
    vec3 specular = vec3(0.0);
    float shininess = mix(8.0, 96.0, uSmooth);
    for (int i = 0; i < POINTS; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float d2 = max(dot(d, d), 1e-8);
        float inv = inversesqrt(d2);
        float t = min(d2 * inv * uLightPos[i].w, 1.0);
        float edge = 1.0 - t * t;
        vec3 c = uLightColor[i] * (edge * edge / (1.0 + 8.0 * t * t));
        vec3 l = d * inv;
        addLight(c, l, n, v, shininess, lit, specular);
    }
    for (int i = POINTS; i < POINTS + SPOTS; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float t = min(dist / uLightDir[i].w, 1.0);
        float edge = 1.0 - t * t;
        float c = dot(-l, uLightDir[i].xyz);
        float cone = smoothstep(uLightCone[i].x, uLightCone[i].y, c);
        float core = smoothstep(uLightCone[i].y, mix(uLightCone[i].y, 1.0, 0.6), c);
        float shadow = 1.0;
#if SHADOW
        // The first spot is the shadowed one (the flashlight).
        if (i == POINTS) shadow = spotShadow();
#endif
        addLight(uLightColor[i] * (edge * edge / (1.0 + 8.0 * t * t) * cone * (0.65 + 0.55 * core) * shadow), l, n, v, shininess, lit, specular);
    }
    for (int i = POINTS + SPOTS; i < LIGHTS; ++i) {
#if TEXTURED
        // The moon's light through the night air fades into corners as the sky's does.
        addLight(uLightColor[i] * reach, -uLightDir[i].xyz, n, v, shininess, lit, specular);
#else
        addLight(uLightColor[i], -uLightDir[i].xyz, n, v, shininess, lit, specular);
#endif
    }
    vec3 color = albedo * lit + specular * (uSmooth * 0.6) + uEmission;
    if (uFog != 0) {
        float fd = uFogDensity * eyeDist;
        color = mix(uFogColor, color, exp(-fd * fd));
        color += haze(uEye, -v, eyeDist);
    }
    color = toSrgb(color * vignette() * uExposure);
    // A touch of noise hides the banding of dark gradients.
    color += (hash(gl_FragCoord.xy) - 0.5) / 255.0;
    fragColor = vec4(color, uColor.a);
}
#endif
)";

// The depth of the solid surfaces, drawn before they are shaded: each pixel then runs the
// costly lighting once, for the surface that is really seen there. The position is computed
// exactly as the lit program computes it.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";
const char* kDepthFragment = R"(#version 330 core
void main() {}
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
// cut by the surfaces around the lamp: instead five points just in front of the lamp are tested
// against the world's depth (occlusion queries), and the halo fades with the share in sight.
const char* kGlowTestVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uTest;
uniform vec2 uTexel;
void main() {
    const vec2 taps[5] = vec2[5](vec2(0, 0), vec2(2, 0), vec2(-2, 0), vec2(0, 2), vec2(0, -2));
    vec4 t = uViewProj * vec4(uTest, 1.0);
    gl_PointSize = 1.0;
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    if (t.w > 0.0) gl_Position = vec4(t.xy / t.w + taps[gl_VertexID] * uTexel * 2.0, t.z / t.w, 1.0);
}
)";
const char* kGlowTestFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";
const char* kGlowVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCenter;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uSize;
out vec2 vUv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
    vec2 c = corners[gl_VertexID];
    vUv = c;
    gl_Position = uViewProj * vec4(uCenter + (uRight * c.x + uUp * c.y) * uSize, 1.0);
}
)";
const char* kGlowFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform vec3 uGlow;
uniform float uVis;
void main() {
    float r = length(vUv);
    float a = max(0.0, 1.0 - r);
    a = a * a * (0.35 + 0.65 * exp(-r * r * 18.0)) * uVis;
    fragColor = vec4(uGlow * a, 1.0);
}
)";

// A light's direction as the shaders take it: of unit length, +Z when it has none.
engine::Vec3 unitDirection(const engine::Vec3& d) { return glm::length(d) > 1e-6f ? glm::normalize(d) : engine::Vec3(0, 0, 1); }

// A designer's sRGB colour in linear light, as the shaders compute with it.
engine::Vec3 toLinear(const engine::Color& c) {
    auto f = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
    return {f(c.r), f(c.g), f(c.b)};
}

}  // namespace

float SceneRenderer::shownLevel(float linearLight, float brightness) {
    // The same steps as the lit program's: exposure, the ease above 0.6, then the blend of
    // roots that stands for the power 1 / 2.2.
    float c = std::max(linearLight, 0.0f) * std::exp2((std::clamp(brightness, 0.0f, 1.0f) - 0.5f) * 2.0f);
    const float over = std::max(c - 0.6f, 0.0f);
    c = std::min(c, 0.6f) + over / (1.0f + over / 0.4f);
    const float s1 = std::sqrt(c), s2 = std::sqrt(s1), s3 = std::sqrt(s2);
    return std::clamp(0.8822687f * s1 + 0.1705158f * s2 - 0.0346211f * s3, 0.0f, 1.0f);
}

SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (glowQueries_[0]) glDeleteQueries(GLsizei(glowQueries_.size()), glowQueries_.data());
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (materialTex_) glDeleteTextures(1, &materialTex_);
    for (Mesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
}

namespace {

std::string vertexSource(const SceneRenderer::LitKey& k) {
    return std::string("#version 330 core\n#define TEXTURED ") + (k.textured ? "1" : "0") + "\n#define SHADOW " + (k.shadow ? "1" : "0") +
           "\n" + kVertexBody;
}

std::string fragmentSource(const SceneRenderer::LitKey& k, bool sky) {
    std::string s = "#version 330 core\n";
    if (sky) s += "#define SKY\n";
    s += std::string("#define TEXTURED ") + (k.textured ? "1" : "0") + "\n";
    s += "#define POINTS " + std::to_string(k.points) + "\n#define SPOTS " + std::to_string(k.spots) + "\n#define DIRECTIONAL " +
         std::to_string(k.directional) + "\n#define HAZE " + (k.haze ? "1" : "0") +
         "\n#define SHADOW " + (k.shadow ? "1" : "0") + "\n";
    return s + kFragmentCommon;
}

}  // namespace

bool SceneRenderer::init(std::string& error) {
    // The programs for the usual light counts are built now, so that the first frames do not
    // stop to build them; the others when a surface first needs them.
    for (int textured = 0; textured < 2; ++textured)
        for (int haze = 0; haze < 2; ++haze)
            for (int points = 0; points <= 4; ++points)
                for (int spot = 0; spot < 2; ++spot)
                    if (!litProgram({points, spot, 1, haze == 1, spot == 1, textured == 1}, &error)) return false;
    for (int haze = 0; haze < 2; ++haze)
        if (!sky_[haze].build(kSkyVertex, fragmentSource({0, 0, 0, haze == 1, false}, true).c_str(), error)) return false;
    if (!depth_.build(kDepthVertex, kDepthFragment, error)) return false;
    if (!glow_.build(kGlowVertex, kGlowFragment, error)) return false;
    if (!glowTest_.build(kGlowTestVertex, kGlowTestFragment, error)) return false;
    uploadMaterials();
    glGenVertexArrays(1, &emptyVao_);
    glGenQueries(GLsizei(glowQueries_.size()), glowQueries_.data());
    for (int p = 0; p < int(meshes_.size()); ++p) {
        // The primitives, then the built shapes.
        const engine::MeshData data = p < kPrimitives ? engine::makePrimitiveMesh(engine::Primitive(p))
                                                      : engine::meshData(engine::Mesh(p - kPrimitives));
        Mesh& m = meshes_[size_t(p)];
        if (data.indices.empty()) continue;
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
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(data.vertices[0]), reinterpret_cast<void*>(2 * sizeof(engine::Vec3)));
        m.count = int(data.indices.size());
    }
    glBindVertexArray(0);
    return true;
}

SceneRenderer::LitProgram* SceneRenderer::litProgram(const LitKey& key, std::string* error) {
    auto [it, added] = lit_.try_emplace(key);
    LitProgram& p = it->second;
    if (added) {
        std::string why;
        p.failed = !p.shader.build(vertexSource(key).c_str(), fragmentSource(key, false).c_str(), why);
        if (p.failed) {
            if (error) *error = why;
            else engine::logError("the lit program for " + std::to_string(key.points) + " lamps and " + std::to_string(key.spots) +
                                  " spots was refused: " + why);
        }
    }
    return p.failed ? nullptr : &p;
}

void SceneRenderer::setFrameUniforms(Shader& s, const engine::SceneView& view) {
    const engine::Mat4 viewProj = view.projection * view.view;
    glUniformMatrix4fv(s.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(s.uniform("uEye"), 1, &view.eye.x);
    const engine::Vec3 ambient = toLinear(view.ambient), fogColor = toLinear(view.fogColor);
    glUniform3fv(s.uniform("uAmbient"), 1, &ambient.x);
    glUniform1i(s.uniform("uFog"), view.fog ? 1 : 0);
    glUniform3fv(s.uniform("uFogColor"), 1, &fogColor.x);
    glUniform1f(s.uniform("uFogDensity"), view.fogDensity);
    glUniform1f(s.uniform("uExposure"), exposure_);
    glUniform2f(s.uniform("uViewport"), float(viewport_[0]), float(viewport_[1]));
    // The beam in the air, when there is one.
    engine::LightItem beam;
    beam.color = engine::Vec3(0);
    if (hazeLight_ >= 0) beam = frameLights_[size_t(hazeLight_)];
    const engine::Vec3 dir = unitDirection(beam.direction);
    glUniform3fv(s.uniform("uHazePos"), 1, &beam.position.x);
    glUniform4f(s.uniform("uHazeDir"), dir.x, dir.y, dir.z, std::max(beam.range, 1e-3f));
    glUniform3fv(s.uniform("uHazeColor"), 1, &beam.color.x);
    glUniform2f(s.uniform("uHazeCone"), beam.cosOuter, beam.cosInner);
    glUniform1f(s.uniform("uHazeStrength"), std::min(0.015f, view.fogDensity * 0.09f));
    glUniform1i(s.uniform("uAlbedoMap"), kAlbedoUnit);
    if (shadowReady_) {
        glUniformMatrix4fv(s.uniform("uShadowMat"), 1, GL_FALSE, &shadowMat_[0][0]);
        glUniform1i(s.uniform("uShadowMap"), kShadowUnit);
    }
}

void SceneRenderer::uploadLights(Shader& s, const std::vector<int>& which) {
    float pos[kMaxLit * 4], dir[kMaxLit * 4], col[kMaxLit * 3], cone[kMaxLit * 2];
    const int n = std::min(int(which.size()), kMaxLit);
    for (int k = 0; k < n; ++k) {
        const engine::LightItem& l = frameLights_[size_t(which[size_t(k)])];
        const engine::Vec3 d = unitDirection(l.direction);
        pos[k * 4 + 0] = l.position.x, pos[k * 4 + 1] = l.position.y, pos[k * 4 + 2] = l.position.z, pos[k * 4 + 3] = 1.0f / std::max(l.range, 1e-3f);
        dir[k * 4 + 0] = d.x, dir[k * 4 + 1] = d.y, dir[k * 4 + 2] = d.z, dir[k * 4 + 3] = std::max(l.range, 1e-3f);
        col[k * 3 + 0] = l.color.x, col[k * 3 + 1] = l.color.y, col[k * 3 + 2] = l.color.z;
        cone[k * 2 + 0] = l.cosOuter, cone[k * 2 + 1] = l.cosInner;
    }
    if (n > 0) {
        glUniform4fv(s.uniform("uLightPos"), n, pos);
        glUniform4fv(s.uniform("uLightDir"), n, dir);
        glUniform3fv(s.uniform("uLightColor"), n, col);
        glUniform2fv(s.uniform("uLightCone"), n, cone);
    }
}

// Each surface is lit only by the lights whose range reaches its box (the others add nothing
// there), nearest first when there are more lamps than a program takes: on a software renderer
// the per-pixel light loop is most of the frame's cost.
SceneRenderer::LitKey SceneRenderer::selectLights(const engine::DrawItem& it, std::vector<int>& out) {
    out.clear();
    // The distance from a lamp to the surface's box, along the box's own axes.
    const engine::Vec3 center(it.model[3]);
    const engine::Vec3 half = engine::drawHalfExtents(it);
    engine::Vec3 axis[3];
    float extent[3];
    for (int k = 0; k < 3; ++k) {
        const engine::Vec3 column(it.model[k]);
        const float len = glm::length(column);
        axis[k] = len > 1e-6f ? column / len : engine::Vec3(0);
        extent[k] = half[k] * len;
    }
    auto outside = [&](const engine::LightItem& l) {
        const engine::Vec3 q = l.position - center;
        float sum = 0;
        for (int k = 0; k < 3; ++k) {
            const float e = std::max(std::abs(glm::dot(q, axis[k])) - extent[k], 0.0f);
            sum += e * e;
        }
        return sum;
    };
    // Lists kept from item to item, so that a frame allocates nothing here.
    std::vector<std::pair<float, int>>& points = points_;
    std::vector<int>& spots = spots_;
    std::vector<int>& directional = directional_;
    points.clear();
    spots.clear();
    directional.clear();
    // A spot lights nothing outside its cone: a surface whose bounding sphere lies wholly
    // outside it is drawn without it (and without its shadow).
    const float radius = glm::length(half) * std::max({extent[0] / std::max(half[0], 1e-6f), extent[1] / std::max(half[1], 1e-6f),
                                                        extent[2] / std::max(half[2], 1e-6f)});
    auto inCone = [&](const engine::LightItem& l) {
        const engine::Vec3 q = center - l.position;
        const float dist = glm::length(q);
        if (dist <= radius) return true;
        const float toAxis = std::acos(std::clamp(glm::dot(q, unitDirection(l.direction)) / dist, -1.0f, 1.0f));
        const float cone = std::acos(std::clamp(l.cosOuter, -1.0f, 1.0f));
        return toAxis - std::asin(radius / dist) <= cone + 0.01f;
    };
    auto reaches = [&](const engine::LightItem& l) { return outside(l) <= l.range * l.range && inCone(l); };
    // The shadowed spot first when it reaches the surface: the program shadows its first spot.
    if (shadowLight_ >= 0 && reaches(frameLights_[size_t(shadowLight_)])) spots.push_back(shadowLight_);
    if (hazeLight_ >= 0 && hazeLight_ != shadowLight_ && reaches(frameLights_[size_t(hazeLight_)])) spots.push_back(hazeLight_);
    for (int i = 0; i < int(frameLights_.size()); ++i) {
        if (i == hazeLight_ || i == shadowLight_) continue;
        const engine::LightItem& l = frameLights_[size_t(i)];
        if (l.type == engine::LightType::Directional) {
            if (int(directional.size()) < kMaxDirectional) directional.push_back(i);
            continue;
        }
        const float d = outside(l);
        if (d > l.range * l.range) continue;
        if (l.type == engine::LightType::Spot && !inCone(l)) continue;
        if (l.type == engine::LightType::Spot) {
            if (int(spots.size()) < kMaxSpots) spots.push_back(i);
        } else {
            points.emplace_back(d, i);
        }
    }
    if (int(points.size()) > kMaxPoints) {
        std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        points.resize(kMaxPoints);
    }
    for (const auto& p : points) out.push_back(p.second);
    out.insert(out.end(), spots.begin(), spots.end());
    out.insert(out.end(), directional.begin(), directional.end());
    const bool shadow = shadowReady_ && !spots.empty() && spots[0] == shadowLight_;
    return {int(points.size()), int(spots.size()), int(directional.size()), hazeLight_ >= 0, shadow,
            it.material != engine::Material::None && materialTex_ != 0};
}

void SceneRenderer::drawItems(const std::vector<const engine::DrawItem*>& items, bool anyOrder) {
    // Each surface's program and lights first; solid surfaces, whose depth is already down, are
    // then drawn program by program and light set by light set: every switch of program costs
    // a software renderer a look-up of its compiled variant and a new copy of its uniforms.
    std::vector<Job>& jobs = jobs_;
    std::vector<int>& jobLights = jobLights_;
    jobs.clear();
    jobLights.clear();
    std::vector<int>& lights = itemLights_;
    for (const engine::DrawItem* it : items) {
        const LitKey key = selectLights(*it, lights);
        LitProgram* p = litProgram(key);
        if (!p) continue;
        jobs.push_back({key, p, uint32_t(jobLights.size()), uint32_t(lights.size()), it});
        jobLights.insert(jobLights.end(), lights.begin(), lights.end());
    }
    if (anyOrder) {
        std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) {
            if (a.key != b.key) return a.key < b.key;
            return std::lexicographical_compare(jobLights.begin() + a.lightsAt, jobLights.begin() + a.lightsAt + a.lightCount,
                                                jobLights.begin() + b.lightsAt, jobLights.begin() + b.lightsAt + b.lightCount);
        });
    }
    LitProgram* current = nullptr;
    size_t queued = 0;
    for (const Job& job : jobs) {
        // A software renderer shades only what was handed to its threads: handed over in
        // parts, the first surfaces are shaded while the next are still being queued.
        if (anyOrder && queued > 0 && queued % kDrawsPerFlush == 0) glFlush();
        ++queued;
        LitProgram* p = job.program;
        const engine::DrawItem* it = job.item;
        Shader& s = p->shader;
        if (p != current) {
            s.use();
            current = p;
            if (p->frame != frame_) {
                p->frame = frame_;
                p->lights.reset();
                setFrameUniforms(s, *view_);
            }
        }
        const auto first = jobLights.begin() + job.lightsAt, last = first + job.lightCount;
        if (!p->lights || !std::equal(first, last, p->lights->begin(), p->lights->end())) {
            p->lights.emplace(first, last);
            uploadLights(s, *p->lights);
        }
        const Mesh& m = meshes_[meshSlot(*it)];
        const engine::Mat4& model = it->model;
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(s.uniform("uModel"), 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(s.uniform("uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
        const engine::Vec3 albedo = toLinear(it->color), emission = toLinear(it->emission);
        glUniform4f(s.uniform("uColor"), albedo.x, albedo.y, albedo.z, it->color.a);
        glUniform3fv(s.uniform("uEmission"), 1, &emission.x);
        glUniform1f(s.uniform("uSmooth"), it->smoothness);
        if (it->material != engine::Material::None) {
            // The object's own shift of its texture, so that like objects differ.
            const float tile = 1.0f / engine::materialTileMetres(it->material);
            glUniform3f(s.uniform("uTexScale"), it->variation * 7.31f, it->variation * 3.17f, tile);
            glUniform1f(s.uniform("uLayer"), float(int(it->material) - 1));
            glUniform1f(s.uniform("uRelief"), engine::materialReliefMetres(it->material));
            // Boxes' faces meet at their edges; a round or built shape has no such corners.
            const float half = it->mesh == engine::Mesh::None && it->primitive == engine::Primitive::Box ? 0.5f : 0.0f;
            glUniform3f(s.uniform("uHalf"), half, half, half);
        }
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    }
}

// The line of sight to each lamp, tested against the solid surfaces' depth as soon as it is
// down: the answers are read when the halos are drawn, after the surfaces' shading, so the
// software renderer need not stop in the middle of the frame to give them.
void SceneRenderer::testGlows(const engine::SceneView& view) {
    const engine::Mat4 viewProj = view.projection * view.view;
    std::vector<Halo>& halos = halos_;
    halos.clear();
    for (const engine::LightItem& l : view.lights) {
        if (l.type != engine::LightType::Point) continue;
        const float dist = glm::length(l.position - view.eye);
        // Fog dims a halo less than a surface: the glow is the light in the air itself.
        const float through = view.fog ? std::exp(-0.5f * std::pow(view.fogDensity * dist, 2.0f)) : 1.0f;
        const engine::Vec3 c = l.color * (0.22f * through);
        if (std::max({c.x, c.y, c.z}) < 0.004f || dist < 0.05f) continue;
        if (int(halos.size()) * kGlowTaps >= int(glowQueries_.size())) break;
        halos.push_back({&l, c, int(halos.size()) * kGlowTaps});
    }
    if (halos.empty()) return;
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // One point per tap, a little in front of the lamp so that its own glass does not hide it.
    glowTest_.use();
    glUniformMatrix4fv(glowTest_.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform2f(glowTest_.uniform("uTexel"), 1.0f / float(viewport_[0]), 1.0f / float(viewport_[1]));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (!esContext()) glEnable(GL_PROGRAM_POINT_SIZE);
    for (const Halo& h : halos) {
        const engine::Vec3 p = h.light->position;
        const float dist = glm::length(p - view.eye);
        const engine::Vec3 test = p + (view.eye - p) * (std::min(0.4f, dist * 0.5f) / dist);
        glUniform3fv(glowTest_.uniform("uTest"), 1, &test.x);
        for (int t = 0; t < kGlowTaps; ++t) {
            glBeginQuery(GL_ANY_SAMPLES_PASSED, glowQueries_[size_t(h.query + t)]);
            glDrawArrays(GL_POINTS, t, 1);
            glEndQuery(GL_ANY_SAMPLES_PASSED);
        }
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::drawGlows(const engine::SceneView& view) {
    std::vector<Halo>& halos = halos_;
    if (halos.empty()) return;
    const engine::Mat4 viewProj = view.projection * view.view;
    const engine::Mat4 camToWorld = glm::inverse(view.view);
    const engine::Vec3 right = glm::normalize(engine::Vec3(camToWorld[0])), up = glm::normalize(engine::Vec3(camToWorld[1]));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // The halos, over everything, faded by the share of their taps in sight.
    glow_.use();
    glUniformMatrix4fv(glow_.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(glow_.uniform("uRight"), 1, &right.x);
    glUniform3fv(glow_.uniform("uUp"), 1, &up.x);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    for (const Halo& h : halos) {
        int seen = 0;
        for (int t = 0; t < kGlowTaps; ++t) {
            GLuint any = 0;
            glGetQueryObjectuiv(glowQueries_[size_t(h.query + t)], GL_QUERY_RESULT, &any);
            seen += any ? 1 : 0;
        }
        // A lamp out of sight adds nothing: no pixel is shaded for it.
        if (seen == 0) continue;
        glUniform3fv(glow_.uniform("uCenter"), 1, &h.light->position.x);
        glUniform1f(glow_.uniform("uSize"), std::clamp(h.light->range * 0.22f, 0.3f, 4.0f));
        glUniform3fv(glow_.uniform("uGlow"), 1, &h.color.x);
        glUniform1f(glow_.uniform("uVis"), float(seen) / float(kGlowTaps));
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// The materials' texture, made now: one array layer per material with its mipmaps (the far
// floor shimmers without them), the colour kept as the square root of its linear light.
void SceneRenderer::uploadMaterials() {
    const int size = engine::kMaterialTextureSize, layers = engine::kMaterialCount - 1;
    glGenTextures(1, &materialTex_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, materialTex_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Made side by side on the machine's cores: a material takes tens of milliseconds.
    std::vector<std::future<engine::MaterialImage>> made;
    for (int m = 1; m <= layers; ++m) made.push_back(std::async(std::launch::async, engine::makeMaterialImage, engine::Material(m), size));
    // sRGB to the square root of linear light: the power 2.2 / 2.
    std::array<uint8_t, 256> root{};
    for (int v = 0; v < 256; ++v) root[size_t(v)] = uint8_t(std::lround(std::pow(float(v) / 255.0f, 1.1f) * 255.0f));
    for (int m = 1; m <= layers; ++m) {
        engine::MaterialImage img = made[size_t(m - 1)].get();
        for (size_t i = 0; i < img.albedo.size(); i += 4)
            for (size_t c = 0; c < 3; ++c) img.albedo[i + c] = root[img.albedo[i + c]];
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, m - 1, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, img.albedo.data());
    }
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // The nearest mipmap, filtered within it: a software renderer reads half the texels of a
    // blend between two.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    engine::logInfo("materials: " + std::to_string(layers) + " of " + std::to_string(size) + "x" + std::to_string(size) + ", " +
                    std::to_string(engine::materialTextureBytes(size) / 1024) + " KiB of textures");
}

// The flashlight's depth map: the solid surfaces seen from the lamp, through a square frustum
// a little wider than its cone.
void SceneRenderer::drawShadowMap(const std::vector<const engine::DrawItem*>& solid) {
    shadowReady_ = false;
    if (shadowLight_ < 0) return;
    if (!shadowFbo_) {
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowUsable_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!shadowUsable_) engine::logError("the flashlight's shadow map cannot be drawn into: no shadows");
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target_));
    }
    if (!shadowUsable_) return;
    const engine::LightItem& l = frameLights_[size_t(shadowLight_)];
    const engine::Vec3 dir = unitDirection(l.direction);
    const engine::Vec3 up = std::abs(dir.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
    const float fov = std::min(2.0f * std::acos(std::clamp(l.cosOuter, -1.0f, 1.0f)) + glm::radians(4.0f), glm::radians(170.0f));
    const engine::Mat4 lightViewProj = glm::perspectiveLH_NO(fov, 1.0f, 0.05f, std::max(l.range, 0.1f)) * glm::lookAtLH(l.position, l.position + dir, up);
    // From clip space (-1..1) to the map's texture space (0..1), depth included.
    const engine::Mat4 bias = glm::translate(engine::Mat4(1), engine::Vec3(0.5f)) * glm::scale(engine::Mat4(1), engine::Vec3(0.5f));
    shadowMat_ = bias * lightViewProj;

    // What the lamp sees: the solid surfaces inside its frustum, glowing glass (a lamp's bulb)
    // aside, which casts no shadow of its own light.
    const engine::Frustum lightView(lightViewProj);
    std::vector<const engine::DrawItem*>& casters = casters_;
    casters.clear();
    uint64_t key = 1469598103934665603ull;  // what was drawn into the map, hashed
    auto mix = [&key](const void* data, size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) key = (key ^ b[i]) * 1099511628211ull;
    };
    mix(&lightViewProj[0][0], sizeof(lightViewProj));
    for (const engine::DrawItem* it : solid) {
        if (it->emission.r + it->emission.g + it->emission.b > 0.05f) continue;
        const engine::Vec3 centre(it->model[3]);
        const float scale = std::max({glm::length(engine::Vec3(it->model[0])), glm::length(engine::Vec3(it->model[1])),
                                      glm::length(engine::Vec3(it->model[2]))});
        if (!lightView.sphereVisible(centre, glm::length(engine::drawHalfExtents(*it)) * scale)) continue;
        casters.push_back(it);
        const size_t slot = meshSlot(*it);
        mix(&slot, sizeof(slot));
        mix(&it->model[0][0], sizeof(it->model));
    }
    // Nothing moved since the map was drawn (the player stands still): it still holds.
    if (key != shadowKey_) {
        shadowKey_ = key;
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        depth_.use();
        glUniformMatrix4fv(depth_.uniform("uViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
        for (const engine::DrawItem* it : casters) {
            const Mesh& m = meshes_[meshSlot(*it)];
            glUniformMatrix4fv(depth_.uniform("uModel"), 1, GL_FALSE, &it->model[0][0]);
            glBindVertexArray(m.vao);
            glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target_));
        glViewport(0, 0, viewport_[0], viewport_[1]);
    }
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    shadowReady_ = true;
}

void SceneRenderer::drawDepth(const std::vector<const engine::DrawItem*>& items) {
    if (items.empty()) return;
    depth_.use();
    const engine::Mat4 viewProj = view_->projection * view_->view;
    glUniformMatrix4fv(depth_.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const engine::DrawItem* it : items) {
        const Mesh& m = meshes_[meshSlot(*it)];
        glUniformMatrix4fv(depth_.uniform("uModel"), 1, GL_FALSE, &it->model[0][0]);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SceneRenderer::drawSky(const engine::SceneView& view) {
    // The beam's haze costs most of the sky's pixels: the plain sky when there is no beam.
    Shader& sky_ = this->sky_[hazeLight_ >= 0 ? 1 : 0];
    sky_.use();
    setFrameUniforms(sky_, view);
    const engine::Mat4 inv = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
    const engine::Vec3 sky = toLinear(view.background);
    glUniform3fv(sky_.uniform("uSky"), 1, &sky.x);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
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
    ++frame_;
    view_ = &view;
    frameLights_.assign(view.lights.begin(), view.lights.begin() + std::min<size_t>(view.lights.size(), engine::SceneView::kMaxLights));
    // The spot light carried at the eye (the flashlight) casts shadows, and in fog its beam
    // shows in the air.
    hazeLight_ = shadowLight_ = -1;
    for (int i = 0; i < int(frameLights_.size()); ++i) {
        const engine::LightItem& l = frameLights_[size_t(i)];
        if (l.type == engine::LightType::Spot && glm::length(l.position - view.eye) < 1.5f) {
            shadowLight_ = i;
            if (view.fog) hazeLight_ = i;
            break;
        }
    }
    if (materialTex_) {
        glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
        glBindTexture(GL_TEXTURE_2D_ARRAY, materialTex_);
        glActiveTexture(GL_TEXTURE0);
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    target_ = unsigned(target);

    auto pass = [&](const std::vector<engine::DrawItem>& list, bool world) {
        std::vector<const engine::DrawItem*> solid, clear;
        for (const auto& it : list) (it.color.a < 0.999f ? clear : solid).push_back(&it);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        if (world) drawShadowMap(solid);
        else shadowReady_ = false;
        drawDepth(solid);
        glDepthMask(GL_FALSE);
        if (world) {
            testGlows(view);
            // What is drawn so far goes to the renderer's threads while the shading is queued.
            glFlush();
            glDepthMask(GL_FALSE);
        }
        drawItems(solid, true);
        glDepthMask(GL_TRUE);
        if (world && view.fog) {
            // The sky, fog colour with the beam in it, only where no surface was drawn: it is at
            // the far plane, and the depth test spares every covered pixel its costly haze.
            drawSky(view);
        }
        if (clear.empty()) return;
        std::reverse(clear.begin(), clear.end());  // far to near
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawItems(clear, false);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    };
    pass(view.world, true);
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
        glClear(GL_DEPTH_BUFFER_BIT);
        pass(view.inHand, false);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    view_ = nullptr;
}

}  // namespace render::gl
