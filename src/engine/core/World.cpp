/*
 * Drives a tree of scene objects frame by frame: step() moves the clocks, then runs component
 * callbacks, delayed calls, timed routines and services in a fixed order. Additions made during a
 * pass are appended or queued, and destroy() only marks and queues; flushDestroyed() does the
 * removal at the end of the frame. A removed component leaves a null slot in the phase lists and
 * the start queue, so passes that go by index stay valid until the lists are compacted. Delayed
 * calls and destroy queues hold handles and look them up again before use. A hierarchy counter
 * tells cachedLookup() which kept answers are stale.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// A delayed call. `due` is in game time, a `repeat` of 0 or less means a single call, and `seq`
// keeps calls with equal due times in the order they were scheduled.
struct World::Invoke {
    Handle component;
    const OpInfo* op;
    double due;
    float repeat;
    uint64_t seq;
    bool dead = false;
};

// One started coroutine. `running` is true while its body is on the call stack; a coroutine frame
// must not be destroyed then, so stopRoutines() just sets `stopped`, and the code that resumed the
// body destroys the frame once it returns.
struct World::RoutineEntry {
    Handle component;
    std::string name;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
};

// Indexes into phases_. onAttached() files a component with callback bit i in list i, and
// runPhase() maps the bit back to the list, so these must stay in step with the kCb bits.
static constexpr size_t kUpdate = 0, kLate = 1, kFixed = 2;

// With 5 scenes in the build list and 2 outside it, index 6 gives extraScenes[1]; 7 and -1 both
// give an empty string.
std::string Project::sceneFile(int index) const {
    if (index < 0) return {};
    if (size_t(index) < scenes.size()) return scenes[size_t(index)];
    if (size_t(index) < scenes.size() + extraScenes.size()) return extraScenes[size_t(index) - scenes.size()];
    return {};
}

// With 5 and 2 scenes this reads "the build list has 5 scenes (and 2 outside it, from 5)"; the
// last number is the index of the first outside scene.
std::string World::sceneListText() const {
    std::string s = "the build list has " + std::to_string(sceneCount()) + " scenes";
    if (!project_.extraScenes.empty())
        s += " (and " + std::to_string(project_.extraScenes.size()) + " outside it, from " + std::to_string(sceneCount()) + ")";
    return s;
}

// Unused slots are skipped, so an empty name gives -1 and not the first free layer.
int Project::layerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].empty() && layers[i] == name) return int(i);
    return -1;
}

// "Untagged" counts as known even when the project does not list it.
bool Project::hasTag(std::string_view tag) const {
    return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The counter is shared by every world in the process, so a service type has the same index in
// each of them. services_ can therefore hold null gaps for types that a world does not use.
size_t World::nextServiceIndex() {
    static size_t next = 0;
    return next++;
}

World::World(Project project, ContentSource* content) : project_(std::move(project)), content_(content) {
    // A step of zero or less falls back to 0.02 s, as runFixedSteps() needs a positive step to use
    // up its accumulator.
    time_.fixedDeltaTime = project_.fixedStepSeconds > 0 ? project_.fixedStepSeconds : 0.02f;
}

World::~World() {
    // Application quit: every object gets its disable and destroy callbacks, then the
    // services go (components may still talk to them while they are destroyed).
    while (!roots_.empty()) removeObjectNow(*roots_.back(), true);
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    objects_.clear();
    // With this list cleared first, service() returns null while the services are being destroyed.
    // They then go last added first.
    services_.clear();
    while (!serviceList_.empty()) serviceList_.pop_back();
}

// ---- the frame ----

void World::step(float dt) {
    if (dt < 0) dt = 0;
    // Real time takes the whole dt, game time the capped and scaled one. With a maximum of 0.1, a
    // time scale of 2 and a dt of 0.5, realTime grows by 0.5 but time by 0.2.
    const float capped = std::min(dt, time_.maximumDeltaTime);
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.realTime += dt;
    time_.deltaTime = capped * time_.timeScale;
    time_.time += time_.deltaTime;
    syncRoutineClock();

    runPendingLoad();                                     // 1
    forEachService([](Service& s) { s.frameStart(); });    // 2
    runFixedSteps(time_.deltaTime);                       // 3
    runStarts();                                          // 4
    runPhase(kCbUpdate, &Component::onUpdate);            // 5
    runInvokes();                                         // 6
    runRoutines();
    forEachService([&](Service& s) { s.update(time_.deltaTime); });
    runPhase(kCbLateUpdate, &Component::onLateUpdate);    // 7
    forEachService([&](Service& s) { s.endFrame(time_.deltaTime); });  // 8
    flushDestroyed();                                     // 9
}

// Spends game time in whole steps and carries the remainder over: with a step of 0.02, a frame of
// 0.05 runs two steps and leaves 0.01 for the next frame. The small tolerance stops rounding from
// pushing a step that is just due into the next frame.
void World::runFixedSteps(float scaledDt) {
    fixedAccumulator_ += scaledDt;
    const double h = time_.fixedDeltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ + 1e-7 >= h) {
        fixedAccumulator_ -= h;
        if (++steps > 10) {  // a huge time scale: drop the rest rather than fall behind for ever
            fixedAccumulator_ = 0;
            break;
        }
        time_.inFixedStep = true;
        // Callbacks that read deltaTime see the step length during a fixed step; the frame's own
        // value is put back after each step.
        time_.deltaTime = float(h);
        runPhase(kCbFixedUpdate, &Component::onFixedUpdate);
        forEachService([&](Service& s) { s.fixedStep(float(h)); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // The tolerance above can let a step run slightly early and leave a tiny negative remainder.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void World::runStarts() {
    // Nothing queued, enabled or activated since the last pass: whatever waits still waits.
    if (startsChecked_ == startsVersion_) return;
    // Noted before the callbacks run, so that a component queued or enabled by an onStart raises
    // the version again and gets its pass next time.
    startsChecked_ = startsVersion_;
    std::vector<Component*>& queue = startScratch_;
    queue.clear();
    // The swap empties startQueue_, so components queued by an onStart wait for the next pass
    // instead of growing the list being walked. It also keeps both buffers for reuse.
    queue.swap(startQueue_);
    for (Component* c : queue) {
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || c->removed_) continue;
        if (c->enabled_ && c->object_->activeInHierarchy_) {
            c->started_ = true;
            c->onStart();
        } else {
            // Not active yet: its start waits until it is.
            c->startQueued_ = true;
            // Put back without raising startsVersion_: another pass is pointless until something
            // is enabled or activated, and those paths raise it.
            startQueue_.push_back(c);
        }
    }
    queue.clear();
}

// Goes by index because a callback may add components and so reallocate the list. The state is
// checked just before each call, so a component disabled or deactivated earlier in the same pass
// is skipped. Since fixed steps come before runStarts() in a frame, a component started there gets
// its first onFixedUpdate in a later frame.
void World::runPhase(uint32_t bit, void (Component::*fn)()) {
    const size_t idx = bit == kCbUpdate ? kUpdate : bit == kCbLateUpdate ? kLate : kFixed;
    auto& list = phases_[idx];
    const size_t n = list.size();  // objects made during the pass join next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->enabled_ && c->started_ && c->object_->activeInHierarchy_) (c->*fn)();
    }
}

void World::runInvokes() {
    // Delayed calls follow game time: in a frame where it stands still (the time scale is 0)
    // none is due, not even one asked for with no delay.
    if (time_.deltaTime <= 0) return;
    // Collected first, so a call scheduled from within a due call waits for the next frame. The
    // raw pointers stay valid because cancelling just sets `dead`, and entries are erased after
    // the loop.
    std::vector<Invoke*> due;
    for (auto& inv : invokes_)
        if (!inv->dead && time_.time + 1e-5 >= inv->due) due.push_back(inv.get());
    std::sort(due.begin(), due.end(), [](const Invoke* a, const Invoke* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (Invoke* inv : due) {
        if (inv->dead) continue;  // cancelled by an earlier call this frame
        // Destroying a component does not cancel its delayed calls; they are dropped here once the
        // handle no longer resolves.
        Object* o = detail::HandleTable::get(inv->component);
        if (!o) {
            inv->dead = true;
            continue;
        }
        // Settled before the call, so the callee can cancel its own repetition. A repeating call
        // runs at most once per frame and catches up later: due at 1.0 with a repeat of 0.1, it
        // runs once at time 1.35 and is then due at 1.1, so it runs again next frame.
        if (inv->repeat > 0) inv->due += inv->repeat;
        else inv->dead = true;
        inv->op->call(o, {});
    }
    std::erase_if(invokes_, [](const std::unique_ptr<Invoke>& i) { return i->dead; });
}

void World::syncRoutineClock() {
    routineClock_.gameTime = time_.time;
    routineClock_.realTime = time_.realTime;
    routineClock_.frame = time_.frameCount;
}

void World::runRoutines() {
    // Routines added by a routine during this pass have already run their first part in
    // addRoutine(); they are stepped here from the next frame on.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* r = routines_[i].get();
        if (r->stopped || !r->handle) continue;
        r->running = true;
        const bool done = detail::stepRoutine(r->handle);
        r->running = false;
        // A routine that stopped itself, or deactivated its own object, can have its frame
        // destroyed only now that its body has returned.
        if (done || r->stopped) {
            r->handle.destroy();
            r->handle = {};
            r->stopped = true;
        }
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return r->stopped && !r->running && !r->handle; });
}

// ---- routines and delayed calls ----

void World::addRoutine(Component& c, std::string name, Routine routine) {
    // Takes over the coroutine frame; from here on this class must destroy it.
    Routine::Handle h = routine.release();
    if (!h) return;
    auto entry = std::make_unique<RoutineEntry>();
    entry->component = c.handle();
    entry->name = std::move(name);
    entry->handle = h;
    // The entry is stored before the body starts, so the body can already find or stop itself by
    // name. The pointer survives growth of routines_, as the entries are allocated separately.
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    syncRoutineClock();  // time may have been set since the frame began (tests, scenarios)
    e->running = true;
    detail::startRoutineNow(h, routineClock_);
    e->running = false;
    // The body runs up to its first suspension at once, so it may already have finished or been
    // stopped. The emptied entry stays until the next runRoutines() erases it.
    if (h.done() || e->stopped) {
        h.destroy();
        e->handle = {};
        e->stopped = true;
    }
}

// An empty name stops all routines of the component.
void World::stopRoutines(Component& c, std::string_view name) {
    for (auto& r : routines_) {
        if (r->component != c.handle() || r->stopped) continue;
        if (!name.empty() && r->name != name) continue;
        r->stopped = true;
        if (!r->running && r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    }
}

void World::endRoutinesOf(const Component& c) { stopRoutines(const_cast<Component&>(c), {}); }

// Tells whether a routine has still to finish, not whether its body is executing at this moment.
bool World::isRoutineRunning(const Component& c, std::string_view name) const {
    for (const auto& r : routines_)
        if (r->component == c.handle() && !r->stopped && (name.empty() || r->name == name)) return true;
    return false;
}

// The operation is kept by pointer, so `op` must outlive the call. A negative delay counts as
// zero, and even a zero delay waits for the next runInvokes().
void World::scheduleInvoke(Component& c, const OpInfo& op, float delay, float repeat) {
    auto inv = std::make_unique<Invoke>();
    inv->component = c.handle();
    inv->op = &op;
    inv->due = time_.time + std::max(0.0f, delay);
    inv->repeat = repeat;
    inv->seq = invokeSeq_++;
    invokes_.push_back(std::move(inv));
}

// An empty name cancels every delayed call of the component. Entries are just marked, since
// runInvokes() may be holding pointers to them.
void World::cancelInvokes(Component& c, std::string_view op) {
    for (auto& inv : invokes_)
        if (inv->component == c.handle() && (op.empty() || inv->op->name == op)) inv->dead = true;
}

// A single call is marked dead before it runs, so asked from inside that call this no longer
// counts it; a repeating one still counts.
bool World::isInvoking(const Component& c, std::string_view op) const {
    for (const auto& inv : invokes_)
        if (!inv->dead && inv->component == c.handle() && (op.empty() || inv->op->name == op)) return true;
    return false;
}

// ---- component life cycle ----

void World::hierarchyChanged(SceneObject& o) {
    // The object and its ancestors all take the same new count, while siblings keep theirs, so a
    // change can be traced to its branch.
    ++hierarchyVersion_;
    for (SceneObject* p = &o; p; p = p->parent()) p->subtreeVersion_ = hierarchyVersion_;
}

void World::onAttached(Component& c) {
    hierarchyChanged(*c.object_);
    for (size_t i = 0; i < 3; ++i)
        if (c.callbacks_ & (1u << i)) phases_[i].push_back(&c);
    if (c.object_->activeInHierarchy_) createCallbacks(c);
}

// Brings a component as far as its state allows; each stage has its own flag, so repeated calls do
// nothing twice. onCreate runs even for a disabled component, and the enabled state is read after
// it because onCreate may change it. A disabled component is queued for its start too, and
// runStarts() keeps it waiting.
void World::createCallbacks(Component& c) {
    if (c.removed_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    if (c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy_) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
        ++startsVersion_;
    }
}

void World::disableCallbacks(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

// On an inactive object just the flag changes; propagateActive() runs the callbacks later.
// Disabling does not end the component's routines, whereas deactivating its object does.
void World::setComponentEnabled(Component& c, bool enabled) {
    c.enabled_ = enabled;
    ++startsVersion_;
    if (!c.object_->activeInHierarchy_) return;
    if (enabled) createCallbacks(c);
    else disableCallbacks(c);
}

// Recomputes the effective activity and stops where it is unchanged: under a parent being switched
// off, a child that was already off is not descended into. An object that is not live counts as
// inactive. A parent's callbacks run before those of its children.
void World::propagateActive(SceneObject& o) {
    const bool parentActive = o.parent() ? o.parent()->activeInHierarchy_ : true;
    const bool now = o.activeSelf_ && parentActive && o.live_;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    ++startsVersion_;
    hierarchyChanged(o);
    // Iterate over a copy: a callback may add components or children.
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (now) {
            createCallbacks(*c);
        } else {
            disableCallbacks(*c);
            endRoutinesOf(*c);
        }
        if (o.activeInHierarchy_ != now) return;  // a callback flipped it back; that call did the rest
    }
    const std::vector<SceneObject*> kids = o.transform_.children_;
    for (SceneObject* k : kids) propagateActive(*k);
}

void World::setApplicationPaused(bool paused) {
    // Handles are gathered first, because a callback may change the tree. Disabled components on
    // active objects are told as well.
    std::vector<Handle> comps;
    forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy_) return;
        for (auto& c : o.components_) comps.push_back(c->handle());
    });
    for (Handle h : comps)
        if (auto* c = dynamic_cast<Component*>(detail::HandleTable::get(h))) c->onApplicationPause(paused);
}

// ---- objects ----

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *obj;
    o.poolIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    // Must be set before propagateActive(), which would otherwise leave the object inactive.
    o.live_ = true;
    if (parent) {
        o.transform_.parent_ = parent;
        parent->transform_.children_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    hierarchyChanged(o);
    propagateActive(o);
    return o;
}

// A delayed request leaves the object unmarked until its game time comes. An immediate one marks
// the whole subtree but queues just its top, so a later destroy() of a child is ignored.
void World::destroy(SceneObject& o, float delaySeconds) {
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({o.handle(), time_.time + delaySeconds});
        return;
    }
    if (o.destroyed_) return;
    collectDestroy(o);
    destroyQueue_.push_back(o.handle());
}

void World::collectDestroy(SceneObject& o) {
    o.destroyed_ = true;
    for (SceneObject* c : o.transform_.children_) collectDestroy(*c);
}

void World::destroy(Component& c) {
    if (c.removed_) return;
    // Blocks a second request and any pending onCreate or onStart. Per-frame callbacks of a
    // started component go on until flushDestroyed().
    c.removed_ = true;
    componentDestroyQueue_.push_back(c.handle());
}

void World::dontDestroyOnLoad(SceneObject& o) {
    if (o.parent()) {
        logWarning("'", o.name(), "' is kept across scene loads with its root '", o.transform().root().name(), "'");
        dontDestroyOnLoad(o.transform().root());
        return;
    }
    o.persistent_ = true;
}

// Takes a subtree out in stages: all onDisable calls, then all onDestroy calls, then unlinking,
// then freeing. The callbacks thus still find every object of the subtree alive and in place.
void World::removeObjectNow(SceneObject& o, bool runCallbacks) {
    hierarchyChanged(o);
    // Children first leave the hierarchy with their parent; callbacks parent first.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        subtree.push_back(s);
        // Makes a destroy() from one of the callbacks below, aimed at this same subtree, do
        // nothing.
        s->destroyed_ = true;
        for (auto it = s->transform_.children_.rbegin(); it != s->transform_.children_.rend(); ++it) stack.push_back(*it);
    }
    if (runCallbacks) {
        for (SceneObject* s : subtree) {
            std::vector<Component*> comps;
            for (auto& c : s->components_) comps.push_back(c.get());
            for (Component* c : comps) disableCallbacks(*c);
        }
        for (SceneObject* s : subtree) {
            std::vector<Component*> comps;
            for (auto& c : s->components_) comps.push_back(c.get());
            // A component that never became active had no onCreate, so it gets no onDestroy.
            for (Component* c : comps)
                if (c->created_) c->onDestroy();
        }
    }
    if (SceneObject* p = o.parent()) {
        auto& list = p->transform_.children_;
        list.erase(std::remove(list.begin(), list.end(), &o), list.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
    }
    for (SceneObject* s : subtree) {
        for (auto& c : s->components_) {
            endRoutinesOf(*c);
            // Slots are nulled rather than erased so that indexes stay valid; flushDestroyed()
            // compacts the lists.
            for (auto& list : phases_)
                if (c->callbacks_) std::replace(list.begin(), list.end(), c.get(), static_cast<Component*>(nullptr));
            std::replace(startQueue_.begin(), startQueue_.end(), c.get(), static_cast<Component*>(nullptr));
        }
        phasesDirty_ = true;
    }
    for (SceneObject* s : subtree) {
        s->live_ = false;
        s->activeInHierarchy_ = false;
        freeFromPool(*s);  // the object and its components are freed here
    }
    // Lookups made by the callbacks above may have cached pointers to the objects just freed; a
    // new count makes those answers stale.
    hierarchyChanged();
}

void World::flushDestroyed() {
    for (auto& d : delayedDestroys_)
        if (time_.time + 1e-5 >= d.at) {
            if (auto* o = dynamic_cast<SceneObject*>(detail::HandleTable::get(d.object))) destroy(*o);
            d.object = {};
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

    // Removing may destroy more (an onDestroy that destroys another object): loop until done.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Handle> comps;
        comps.swap(componentDestroyQueue_);
        // Components go before objects. A handle whose target has already been removed resolves to
        // null and is skipped.
        for (Handle h : comps) {
            auto* c = dynamic_cast<Component*>(detail::HandleTable::get(h));
            if (!c) continue;
            SceneObject& o = c->object();
            disableCallbacks(*c);
            if (c->created_) c->onDestroy();
            endRoutinesOf(*c);
            for (auto& list : phases_) std::replace(list.begin(), list.end(), c, static_cast<Component*>(nullptr));
            std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
            phasesDirty_ = true;
            std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            hierarchyChanged(o);
        }
        std::vector<Handle> objs;
        objs.swap(destroyQueue_);
        for (Handle h : objs)
            if (auto* o = dynamic_cast<SceneObject*>(detail::HandleTable::get(h))) removeObjectNow(*o, true);
    }
    if (phasesDirty_) {
        for (auto& list : phases_) std::erase(list, nullptr);
        std::erase(startQueue_, nullptr);
        phasesDirty_ = false;
    }
}

// ---- lookups ----

void World::forEachObject(const std::function<void(SceneObject&)>& f) const {
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        f(*o);
        const auto& ch = o->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

// Tries every sibling with a matching name: for "A/B", if the first A has no B, the next A is
// searched. Unless inactive objects are included, each object along the path must be active.
SceneObject* World::resolveIn(const std::vector<SceneObject*>& level, std::string_view path, bool includeInactive) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* o : level) {
        if (o->name_ != first || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (rest.empty()) return o;
        if (SceneObject* hit = resolveIn(o->transform_.children_, rest, includeInactive)) return hit;
    }
    return nullptr;
}

SceneObject* World::resolvePath(SceneObject* start, std::string_view path, bool includeInactive) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // An empty path means the start itself, which is null when searching from the scene roots.
    if (path.empty()) return start;
    return resolveIn(start ? start->transform_.children_ : roots_, path, includeInactive);
}

template <class Pred>
SceneObject* World::firstActive(Pred&& match) const {
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->activeInHierarchy_ && match(*o)) return o;
        const auto& ch = o->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// Scans up to 32 kept answers, and a null result is kept as well. Comparing the version keeps a
// stale `found`, which may point to a freed object, from being returned. Once the list is full,
// slots are overwritten in turn.
SceneObject* World::cachedLookup(std::string_view key, bool byTag) const {
    for (const Lookup& l : lookups_)
        if (l.version == hierarchyVersion_ && l.byTag == byTag && l.key == key) return l.found;
    SceneObject* found = byTag ? firstActive([&](const SceneObject& o) { return o.tag_ == key; })
                               : firstActive([&](const SceneObject& o) { return o.name_ == key; });
    constexpr size_t kKept = 32;
    if (lookups_.size() < kKept) {
        lookups_.push_back({std::string(key), byTag, hierarchyVersion_, found});
    } else {
        Lookup& l = lookups_[nextLookup_++ % kKept];
        l.key.assign(key);
        l.byTag = byTag;
        l.version = hierarchyVersion_;
        l.found = found;
    }
    return found;
}

// A slash changes the search: "Door" matches an active object at any depth, "/Door" only a root.
// Paths are resolved afresh on each call.
SceneObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return resolvePath(nullptr, nameOrPath, false);
    return cachedLookup(nameOrPath, false);
}

SceneObject* World::findPathAny(std::string_view path) const { return resolvePath(nullptr, path, true); }

SceneObject* World::findWithTag(std::string_view tag) const { return cachedLookup(tag, true); }

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

// Derived types match too, and disabled components are included; `includeInactive` concerns the
// object's activity alone.
std::vector<Component*> World::findComponentsOfType(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    forEachObject([&](SceneObject& o) {
        if (!includeInactive && !o.activeInHierarchy_) return;
        for (auto& c : o.components_)
            if (c->type_ && c->type_->isA(type)) out.push_back(c.get());
    });
    return out;
}

}  // namespace engine
