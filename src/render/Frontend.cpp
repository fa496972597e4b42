#include "render/Frontend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/gfx/SceneView.h"
#include "render/DesktopSettings.h"
#include "render/ResolutionScale.h"
#include "render/gl/RenderTarget.h"
#include "render/gl/SceneRenderer.h"
#include "render/gl/Screenshot.h"
#include "render/input/SdlInput.h"

#include "engine/gfx/Gfx.h"
#ifdef MORV_RENDER_UI
#include "engine/ui/UiService.h"
#include "render/ui/UiRenderer.h"
#include "render/ui/WorldEffects.h"
#endif
#if defined(MORV_RENDER_UI) && defined(MORV_RENDER_PHYSICS)
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#endif
#ifdef MORV_RENDER_PLATFORM
#include "engine/platform/Platform.h"
#endif
#ifdef MORV_RENDER_AUDIO
#include "engine/audio/Audio.h"
#include "render/audio/AlOutput.h"
#endif

namespace render {

struct Frontend::Impl {
    explicit Impl(engine::World& w)
#ifdef MORV_RENDER_UI
        : ui(w), effects(w, ui.font(), ui.sprites())
#endif
    {
        (void)w;
    }
    gl::SceneRenderer scene;
    ResolutionScale resolution;
    gl::RenderTarget scaled;  // the world at a share of the window's resolution
#ifdef MORV_RENDER_UI
    UiRenderer ui;
    WorldEffects effects;
#endif
#ifdef MORV_RENDER_AUDIO
    AlOutput* sound = nullptr;  // owned by the world's audio service
#endif
};

Frontend::Frontend(engine::World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {}
Frontend::~Frontend() = default;

bool Frontend::init(std::string& error) {
    if (!impl_->scene.init(error)) return false;
#ifdef MORV_RENDER_UI
    if (!impl_->ui.init(error) || !impl_->effects.init(error)) return false;
#ifdef MORV_RENDER_PHYSICS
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
#endif
#endif
#ifdef MORV_RENDER_AUDIO
    // Every clip is made now, so that nothing is synthesised in the middle of play.
    engine::ClipLibrary::builtin().synthesizeAll();
    auto out = std::make_unique<AlOutput>();
    impl_->sound = out.get();
    engine::audio(world_).setOutput(std::move(out));
#endif
    return true;
}

void Frontend::applySettings(const DesktopSettings& s) {
    setRenderScale(s.renderScale);
    impl_->scene.setBrightness(s.brightness);
#ifdef MORV_RENDER_AUDIO
    if (impl_->sound) impl_->sound->setVolumes({s.masterVolume, s.musicVolume, s.effectsVolume});
#endif
}

bool Frontend::hasSound() const {
#ifdef MORV_RENDER_AUDIO
    return impl_->sound && !impl_->sound->silent();
#else
    return false;
#endif
}

void Frontend::connectInput(SdlInput& input) {
#ifdef MORV_RENDER_UI
    engine::World* w = &world_;
    input.setPointerSink([w](const PointerAction& a) {
        engine::UiService& ui = engine::ui(*w);
        switch (a.kind) {
        case PointerAction::Down: ui.pointerDown(a.position, a.pointerId); break;
        case PointerAction::Move: ui.pointerMove(a.position, a.pointerId); break;
        case PointerAction::Up: ui.pointerUp(a.position, a.pointerId); break;
        }
    });
#else
    (void)input;
#endif
}

void Frontend::beginFrame(int width, int height) {
    if (engine::Screen* screen = world_.service<engine::Screen>()) {
        screen->width = width;
        screen->height = height;
    }
#ifdef MORV_RENDER_UI
    engine::ui(world_).setScreenSize({float(width), float(height)});
#endif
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
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    const engine::SceneView view = engine::buildSceneView(world_, aspect);
    // The world at a share of the resolution when asked (a slow renderer), stretched onto the
    // window; the interface then at full resolution over it.
    const float share = impl_->resolution.scale();
    const int sw = std::max(1, int(std::lround(float(width) * share))), sh = std::max(1, int(std::lround(float(height) * share)));
    const bool scaled = share < 0.999f && impl_->scaled.bind(sw, sh);
    const int ww = scaled ? sw : width, wh = scaled ? sh : height;
#ifdef MORV_RENDER_UI
    impl_->scene.draw(view, ww, wh, [&] { impl_->effects.draw(view); });
    if (scaled) impl_->scaled.blitToWindow(width, height);
    impl_->ui.draw(width, height);
#else
    impl_->scene.draw(view, ww, wh);
    if (scaled) impl_->scaled.blitToWindow(width, height);
#endif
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
#ifdef MORV_RENDER_PLATFORM
    const engine::PlatformService* p = world_.service<engine::PlatformService>();
    return p && p->quitRequested();
#else
    return false;
#endif
}

}  // namespace render
