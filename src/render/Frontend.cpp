#include "render/Frontend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/gfx/Gfx.h"
#include "engine/gfx/SceneView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiService.h"
#include "render/DesktopSettings.h"
#include "render/ResolutionScale.h"
#include "render/audio/AlOutput.h"
#include "render/gl/RenderTarget.h"
#include "render/gl/SceneRenderer.h"
#include "render/gl/Screenshot.h"
#include "render/input/SdlInput.h"
#include "render/ui/UiRenderer.h"
#include "render/ui/WorldEffects.h"

namespace render {

struct Frontend::Impl {
    explicit Impl(engine::World& w) : ui(w), effects(w, ui.font(), ui.sprites()) {}
    gl::SceneRenderer scene;
    ResolutionScale resolution;
    gl::RenderTarget scaled;  // the world at a share of the window's resolution
    UiRenderer ui;
    WorldEffects effects;
    AlOutput* sound = nullptr;  // owned by the world's audio service
};

Frontend::Frontend(engine::World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {}
Frontend::~Frontend() = default;

bool Frontend::init(std::string& error) {
    if (!impl_->scene.init(error)) return false;
    if (!impl_->ui.init(error) || !impl_->effects.init(error)) return false;
    // A press that hits no interface goes to the collider under it, seen through the camera.
    engine::World* w = &world_;
    engine::ui(world_).setWorldPicker([w](engine::Vec2 screen) -> engine::SceneObject* {
        engine::Camera* cam = engine::drawnCamera(*w);
        engine::PhysicsWorld* phys = engine::physics(*w);
        if (!cam || !phys) return nullptr;
        const engine::Vec2 size = engine::ui(*w).screenSize();
        const engine::Camera::Ray ray = cam->screenPointToRay(screen, size);
        engine::RaycastHit hit;
        if (!phys->raycast(ray.origin, ray.direction, hit, cam->farClipPlane)) return nullptr;
        return hit.object.get();
    });
    // Every clip is made now, so that nothing is synthesised in the middle of play.
    engine::ClipLibrary::builtin().synthesizeAll();
    auto out = std::make_unique<AlOutput>();
    impl_->sound = out.get();
    engine::audio(world_).setOutput(std::move(out));
    return true;
}

void Frontend::applySettings(const DesktopSettings& s) {
    setRenderScale(s.renderScale);
    impl_->scene.setBrightness(s.brightness);
    if (impl_->sound) impl_->sound->setVolumes({s.masterVolume, s.musicVolume, s.effectsVolume});
}

bool Frontend::hasSound() const {
    return impl_->sound && !impl_->sound->silent();
}

void Frontend::connectInput(SdlInput& input) {
    engine::World* w = &world_;
    input.setPointerSink([w](const PointerAction& a) {
        engine::UiService& ui = engine::ui(*w);
        switch (a.kind) {
        case PointerAction::Down: ui.pointerDown(a.position, a.pointerId); break;
        case PointerAction::Move: ui.pointerMove(a.position, a.pointerId); break;
        case PointerAction::Up: ui.pointerUp(a.position, a.pointerId); break;
        }
    });
}

void Frontend::beginFrame(int width, int height) {
    if (engine::Screen* screen = world_.service<engine::Screen>()) {
        screen->width = width;
        screen->height = height;
    }
    engine::ui(world_).setScreenSize({float(width), float(height)});
}

void Frontend::setRenderScale(float share) {
    // Asked again for the same (the settings applied for a new volume), the automatic share
    // keeps what it has learnt.
    if (impl_->resolution.asked() == (share <= 0 ? 0.0f : share)) return;
    impl_->resolution = ResolutionScale(share);
}

float Frontend::renderScale() const { return impl_->resolution.scale(); }

void Frontend::draw(int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    // An opaque panel over the whole screen (the menu's background) hides the world and what
    // the interface drew before it: the screen is cleared to its colour instead.
    engine::Color cover;
    const int covered = impl_->ui.opaqueCover(width, height, cover);
    worldDrawn_ = covered < 0;
    if (worldDrawn_) {
        const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
        const engine::SceneView view = engine::buildSceneView(world_, aspect);
        // The world at a share of the resolution when asked (a slow renderer), stretched onto
        // the window; the interface then at full resolution over it.
        const float share = impl_->resolution.scale();
        const int sw = std::max(1, int(std::lround(float(width) * share))), sh = std::max(1, int(std::lround(float(height) * share)));
        const bool scaled = share < 0.999f && impl_->scaled.bind(sw, sh);
        const int ww = scaled ? sw : width, wh = scaled ? sh : height;
        impl_->scene.draw(view, ww, wh, [&] { impl_->effects.draw(view); });
        if (scaled) impl_->scaled.blitToWindow(width, height);
    } else {
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        glClearColor(cover.r, cover.g, cover.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    impl_->ui.draw(width, height, covered);
    if (impl_->resolution.automatic()) {
        // The time the picture really took, not the time the driver took to queue it.
        glFinish();
        impl_->resolution.frame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
}

bool Frontend::screenshot(const std::string& file, int width, int height, std::string& error) const {
    return gl::writePng(file, gl::readPixels(width, height), error);
}

bool Frontend::quitRequested() const {
    const engine::PlatformService* p = world_.service<engine::PlatformService>();
    return p && p->quitRequested();
}

}  // namespace render
