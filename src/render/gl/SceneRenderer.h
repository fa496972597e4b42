// Draws the 3D part of a frame: the primitives lit per pixel by the lights the scene view
// chose (lamps, the flashlight's cone, the moon), ambient light and night fog; transparent
// shapes after the solid ones; then the in-hand layer over everything after clearing depth.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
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
    // The player's brightness, 0..1: 0.5 draws the light as it is; each step of 0.5 halves or
    // doubles it before it reaches the screen, so the dark reads better or worse, black stays black.
    void setBrightness(float b) { exposure_ = std::exp2((std::clamp(b, 0.0f, 1.0f) - 0.5f) * 2.0f); }
    float exposure() const { return exposure_; }
    // The screen's value (0..1) of a surface lit to `linearLight` at that brightness, in the
    // middle of the view: what the lit program's exposure and tone curve make of it.
    static float shownLevel(float linearLight, float brightness);

    // How many lights of each kind a lit program takes, and whether it draws the beam in the fog.
    struct LitKey {
        int points = 0, spots = 0, directional = 0;
        bool haze = false;
        bool shadow = false;  // its first spot is the flashlight, shadowed by the depth map
        bool textured = false;  // the surface has a material
        auto operator<=>(const LitKey&) const = default;
    };

private:
    static constexpr int kMaxPoints = 12, kMaxSpots = 2, kMaxDirectional = 2;
    static constexpr int kMaxLit = kMaxPoints + kMaxSpots + kMaxDirectional;
    struct LitProgram {
        Shader shader;
        bool failed = false;
        unsigned frame = 0;       // the frame whose uniforms it holds
        std::optional<std::vector<int>> lights;  // the lights it holds, when known
    };
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
    };
    // Draws the surfaces lit; in any order that suits the renderer when `anyOrder` (their
    // depth is already down), else in the order given (blended ones, far to near).
    void drawItems(const std::vector<const engine::DrawItem*>& items, bool anyOrder);
    void uploadLights(Shader& s, const std::vector<int>& which);
    LitKey selectLights(const engine::DrawItem& it, std::vector<int>& out);
    LitProgram* litProgram(const LitKey& key, std::string* error = nullptr);
    void setFrameUniforms(Shader& shader, const engine::SceneView& view);
    void testGlows(const engine::SceneView& view);
    void drawGlows(const engine::SceneView& view);
    void drawSky(const engine::SceneView& view);
    void drawDepth(const std::vector<const engine::DrawItem*>& items);
    void drawShadowMap(const std::vector<const engine::DrawItem*>& solid);
    void uploadMaterials();

    std::map<LitKey, LitProgram> lit_;
    Shader sky_[2], glow_, glowTest_, depth_;  // the sky without and with the beam in its air
    unsigned frame_ = 0;
    const engine::SceneView* view_ = nullptr;  // the frame being drawn
    unsigned emptyVao_ = 0;
    int viewport_[2] = {1, 1};
    std::vector<std::pair<float, int>> points_;  // selectLights' lists
    std::vector<int> spots_, directional_;
    struct Job {
        LitKey key;
        LitProgram* program;
        uint32_t lightsAt, lightCount;  // its lights in jobLights_
        const engine::DrawItem* item;
    };
    static constexpr size_t kDrawsPerFlush = 40;
    std::vector<Job> jobs_;  // drawItems' list, kept from frame to frame
    std::vector<int> jobLights_, itemLights_;
    std::vector<engine::LightItem> frameLights_;  // this frame's lights, nearest first
    int hazeLight_ = -1;                          // the flashlight whose beam shows in the fog
    int shadowLight_ = -1;                        // the flashlight, which casts shadows
    // The flashlight's depth map: 512² texels of 24 bits (1 MB), drawn once per frame.
    static constexpr int kShadowSize = 512, kShadowUnit = 3;
    unsigned shadowTex_ = 0, shadowFbo_ = 0;
    uint64_t shadowKey_ = 0;                           // what the map holds, hashed
    std::vector<const engine::DrawItem*> casters_;     // what the lamp sees this frame
    bool shadowUsable_ = true, shadowReady_ = false;
    engine::Mat4 shadowMat_{1};
    // The materials' texture array.
    static constexpr int kAlbedoUnit = 4;
    unsigned materialTex_ = 0;
    unsigned target_ = 0;  // the framebuffer the frame is drawn into
    float exposure_ = 1;   // from the brightness setting
    static constexpr int kGlowTaps = 5;
    std::array<unsigned, kGlowTaps * engine::SceneView::kMaxLights> glowQueries_{};
    struct Halo {
        const engine::LightItem* light;
        engine::Vec3 color;
        int query;  // its first tap's query
    };
    std::vector<Halo> halos_;  // this frame's lamps with a halo
    // The primitives' meshes, then the built shapes' (see Meshes.h).
    static constexpr int kPrimitives = 6;
    std::array<Mesh, kPrimitives + engine::kMeshCount> meshes_{};
    static size_t meshSlot(const engine::DrawItem& it) {
        return it.mesh == engine::Mesh::None ? size_t(it.primitive) : size_t(kPrimitives + int(it.mesh));
    }
};

}  // namespace render::gl
