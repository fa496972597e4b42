// The world: the objects of the loaded scene (and the persistent ones), the frame loop, time,
// routines, delayed calls, the random source and the services.
//
// One frame, World::step(dt):
//   1. a scene load asked for during the previous frame happens now
//   2. services sample input
//   3. physics steps: per-physics-step callbacks, then the physics services, per fixed step
//   4. "first becomes active" callbacks (onStart)
//   5. per-frame callbacks (onUpdate)
//   6. due delayed calls, then due timed routines; then the services' frame update
//      (navigation agents, animation)
//   7. late per-frame callbacks (onLateUpdate)
//   8. the services' end of frame (user interface, audio); the front end draws after step()
//   9. objects destroyed during the frame are removed, with their children, routines and
//      delayed calls. Until then they still exist and count.
// Every pass runs over a snapshot: adding or removing during a pass is safe.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/SceneDesc.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

struct DecodeContext;
struct OpInfo;

// content/project.json: the build list and the settings every scene shares.
struct Project {
    std::string contentDir;              // folder holding project.json
    std::vector<std::string> scenes;     // build list: scene index -> file (relative to contentDir)
    // Scenes outside the build list (the endings): loaded by the game by index like the others,
    // numbered after it (the first is index scenes.size()), never counted as a level.
    std::vector<std::string> extraScenes;
    std::array<std::string, 32> layers;  // layer names; "" for unused
    std::vector<std::string> tags;
    float fixedStepSeconds = 0.02f;
    Vec3 gravity{0, -9.81f, 0};
    Value settings;                      // free-form map: privacy address, data folder, navigation...

    int layerIndex(std::string_view name) const;  // -1 when unknown
    bool hasTag(std::string_view tag) const;
    // Every scene that can be loaded: the build list, then the scenes outside it.
    int allSceneCount() const { return int(scenes.size() + extraScenes.size()); }
    // The file of scene `index` (relative to contentDir); empty when there is none.
    std::string sceneFile(int index) const;
    const Value* setting(std::string_view key) const { return settings.member(key); }
};

// Where the process runs: the data folder for saves and settings, the system language.
struct Environment {
    std::string dataDir;   // persistent data folder (no trailing slash)
    std::string language;  // system language code ("en", "ru", ...)
    bool headless = true;
};

// A service hooks into the frame; see the frame order above.
class Service {
public:
    virtual ~Service() = default;
    virtual void frameStart() {}                 // 2: input sampling
    virtual void fixedStep(float /*seconds*/) {} // 3: after the per-physics-step callbacks
    virtual void update(float /*dt*/) {}         // 6: after the routines
    virtual void endFrame(float /*dt*/) {}       // 8
    virtual void sceneLoaded() {}                // after a scene's creation callbacks
};

class World {
public:
    World(Project project, ContentSource* content = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs one frame of `dt` real seconds.
    void step(float dt);

    // ---- scenes ----
    // Loads scene `index` (of the build list, or after it one outside it) at the start of the
    // next frame.
    void loadScene(int index);
    // Builds scene `index` now (start-up); false if the scene was refused.
    bool loadSceneNow(int index);
    // The build list: the menu and the levels. The scenes outside it follow (allSceneCount).
    int sceneCount() const { return int(project_.scenes.size()); }
    int allSceneCount() const { return project_.allSceneCount(); }
    // "the build list has N scenes" (and how many lie outside it), for messages about an index.
    std::string sceneListText() const;
    int activeScene() const { return activeScene_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    const Project& project() const { return project_; }
    Environment& environment() { return env_; }
    ContentSource* content() const { return content_; }
    void setContent(ContentSource* c) { content_ = c; }

    // ---- objects ----
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Builds a template as a new object (at once; its creation callbacks run when active).
    SceneObject* instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);
    SceneObject* instantiate(const TemplateRef& t, SceneObject* parent = nullptr);
    // Builds objects from data under `parent` (or as roots); null with errors if it failed.
    SceneObject* build(const ObjectDesc& desc, SceneObject* parent, std::vector<std::string>& errors);
    // Marks for removal at the end of the frame (after `delaySeconds` of game time if given).
    void destroy(SceneObject& o, float delaySeconds = 0);
    void destroy(Component& c);
    // Keeps the object (a root) across scene loads.
    void dontDestroyOnLoad(SceneObject& o);

    // Lookups, in scene order. By name and path: active objects only.
    SceneObject* find(std::string_view nameOrPath) const;
    // By path from the root, inactive objects too (scenarios, tools).
    SceneObject* findPathAny(std::string_view path) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType() const;
    template <class T> std::vector<T*> findObjectsOfType() const;
    std::vector<Component*> findComponentsOfType(const TypeInfo& type, bool includeInactive = false) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every object in scene order (depth first), inactive ones too.
    void forEachObject(const std::function<void(SceneObject&)>& f) const;
    size_t objectCount() const { return objects_.size(); }
    // Counts every change that can alter what find() or findWithTag() returns (an object made,
    // removed, moved in the hierarchy, renamed, retagged, (de)activated): their answers are
    // kept while it stays the same.
    // Components added or removed count too (what an object holds is part of the hierarchy).
    void hierarchyChanged() { ++hierarchyVersion_; }
    // The same, for a change at `o` (it or what it holds, its children, its activity, its
    // place): `o` and everything above it take the new count as their subtreeVersion().
    void hierarchyChanged(SceneObject& o);
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    // ---- time, randomness, pause ----
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // The application went to the background or came back (window focus, minimise).
    void setApplicationPaused(bool paused);

    // ---- services ----
    template <class S, class... A> S& addService(A&&... args);
    template <class S> S* service() const;

    // ---- for components: callbacks and scheduling ----
    void scheduleInvoke(Component& c, const OpInfo& op, float delay, float repeat);
    void cancelInvokes(Component& c, std::string_view op);
    bool isInvoking(const Component& c, std::string_view op) const;
    void addRoutine(Component& c, std::string name, Routine r);
    void stopRoutines(Component& c, std::string_view name);
    bool isRoutineRunning(const Component& c, std::string_view name) const;

    // Called by SceneObject and Component.
    void onAttached(Component& c);
    void propagateActive(SceneObject& o);
    void setComponentEnabled(Component& c, bool enabled);
    // Applies a value decoded for the scenario runner or tools (references resolve now).
    DecodeContext immediateContext();

private:
    friend class Transform;
    struct Invoke;
    struct RoutineEntry;
    static size_t nextServiceIndex();
    template <class S> static size_t serviceIndex() {
        static const size_t i = nextServiceIndex();
        return i;
    }

    void runPendingLoad();
    bool buildScene(int index);
    void runFixedSteps(float scaledDt);
    void runStarts();
    void runPhase(uint32_t bit, void (Component::*fn)());
    void runInvokes();
    void runRoutines();
    void syncRoutineClock();
    void flushDestroyed();
    void removeObjectNow(SceneObject& o, bool runCallbacks);
    // Every service there was when the pass began, in the order they were added.
    template <class F> void forEachService(F&& f) {
        const size_t n = serviceList_.size();
        for (size_t i = 0; i < n; ++i) f(*serviceList_[i]);
    }
    void createCallbacks(Component& c);
    void disableCallbacks(Component& c);
    void endRoutinesOf(const Component& c);
    // (Scene building lives in SceneBuild.cpp.)
    SceneObject* buildObject(const ObjectDesc& d, SceneObject* parent, SceneObject* scopeRoot,
                             std::vector<SceneObject*>& made, DecodeContext& ctx, std::vector<std::string>& errors);
    void commitBuilt(const std::vector<SceneObject*>& made);
    void discardBuilt(const std::vector<SceneObject*>& made);
    void freeFromPool(SceneObject& o);
    SceneObject* resolvePath(SceneObject* start, std::string_view path, bool includeInactive) const;
    static SceneObject* resolveIn(const std::vector<SceneObject*>& level, std::string_view path, bool includeInactive);
    void collectDestroy(SceneObject& o);
    // The first active object in scene order (depth first) that matches, or null.
    template <class Pred> SceneObject* firstActive(Pred&& match) const;
    SceneObject* cachedLookup(std::string_view key, bool byTag) const;

    Project project_;
    ContentSource* content_;
    Environment env_;
    Time time_;
    Random random_;
    double fixedAccumulator_ = 0;
    int activeScene_ = -1;
    int pendingScene_ = -1;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // owner of every object
    std::vector<SceneObject*> roots_;                    // scene order
    std::vector<Component*> phases_[3];                  // update, late update, fixed update
    std::vector<Component*> startQueue_;
    std::vector<Handle> destroyQueue_;                   // objects marked this frame
    std::vector<Handle> componentDestroyQueue_;
    struct DelayedDestroy {
        Handle object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<Invoke>> invokes_;
    uint64_t invokeSeq_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    detail::RoutineClock routineClock_;  // what this world's routines read
    std::vector<std::unique_ptr<Service>> serviceList_;
    std::vector<Service*> services_;  // by service index
    bool phasesDirty_ = false;
    // Whether a pass over the waiting starts can start anything: only when a component was
    // queued, enabled or (de)activated since the last pass.
    uint64_t startsVersion_ = 1;
    uint64_t startsChecked_ = 0;
    std::vector<Component*> startScratch_;
    uint64_t hierarchyVersion_ = 1;
    struct Lookup {
        std::string key;
        bool byTag = false;
        uint64_t version = 0;
        SceneObject* found = nullptr;
    };
    mutable std::vector<Lookup> lookups_;  // the last answers of find() and findWithTag()
    mutable size_t nextLookup_ = 0;
};

// ---- templates ----

template <class S, class... A>
S& World::addService(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *s;
    const size_t i = serviceIndex<S>();
    if (services_.size() <= i) services_.resize(i + 1, nullptr);
    services_[i] = s.get();
    serviceList_.push_back(std::move(s));
    return ref;
}

template <class S>
S* World::service() const {
    const size_t i = serviceIndex<S>();
    return i < services_.size() ? static_cast<S*>(services_[i]) : nullptr;
}

template <class T>
T* World::findObjectOfType() const {
    T* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.activeInHierarchy()) found = o.getComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType() const {
    std::vector<T*> out;
    forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (T* t : o.getComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace engine
