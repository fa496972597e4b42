// Building objects from data: scenes, templates and run-time instances. A scene is built aside
// and joins only when every field and reference of it is right.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

// Gives field decoding its two ways of looking things up. With a scope object, a path is searched
// below that object; without one, it is searched in the world. build() uses this context as it
// stands, while buildScene() replaces resolve so that scope-less paths find the new scene. The
// lambdas capture this, so the context must not outlive the world.
DecodeContext World::immediateContext() {
    DecodeContext ctx;
    ctx.world = this;
    ctx.resolve = [this](const RefPath& r, SceneObject* scope) -> SceneObject* {
        return scope ? resolvePath(scope, r.path, true) : findPathAny(r.path);
    };
    // An empty string means the asset is accepted. Without a content source nothing can be
    // checked, so every name passes.
    ctx.checkAsset = [this](const AssetName& a) -> std::string {
        if (!content_) return {};
        if (a.kind == AssetName::Template) {
            std::vector<std::string> errors;
            if (content_->findTemplate(a.name, errors)) return {};
            return errors.empty() ? "unknown template '" + a.name + "'" : errors.front();
        }
        return content_->checkAsset(a);
    };
    return ctx;
}

// Creates one object and then, recursively, its children. Problems are appended to errors instead
// of stopping the work, so one pass reports them all and a root is returned even after failures;
// the caller must compare errors and free what is in made. Nothing built here is live or in
// phases_ until commitBuilt().
SceneObject* World::buildObject(const ObjectDesc& d, SceneObject* parent, SceneObject* scopeRoot,
                                std::vector<SceneObject*>& made, DecodeContext& ctx, std::vector<std::string>& errors) {
    auto obj = std::make_unique<SceneObject>(*this, d.name);
    SceneObject& o = *obj;
    o.poolIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    // Parents enter made before their children, so front() is the root and a reverse walk frees
    // children first.
    made.push_back(&o);
    hierarchyChanged();
    o.tag_ = d.tag;
    o.layer_ = d.layer;
    o.activeSelf_ = d.active;
    o.transform_.localPosition_ = d.position;
    o.transform_.localRotation_ = quatFromEuler(d.rotation);
    o.transform_.localScale_ = d.scale;
    if (parent) {
        o.transform_.parent_ = parent;
        parent->transform_.children_.push_back(&o);
    }
    hierarchyChanged(o);
    // A template root becomes the scope for its own fields and its descendants, so a template
    // nested in another resolves scoped paths within itself.
    SceneObject* scope = d.templateRoot ? &o : scopeRoot;
    for (const ComponentDesc& cd : d.components) {
        if (!cd.type || !cd.type->create) {
            errors.push_back(cd.file + ": " + cd.pointer + ": component type '" + (cd.type ? cd.type->name : "?") + "' cannot be created");
            continue;
        }
        Component& c = o.attach(cd.type->create(), cd.type, cd.type->callbacks);
        c.enabled_ = cd.enabled;
        for (const FieldDesc& fd : cd.fields) {
            ctx.localScope = fd.local;
            ctx.scopeRoot = scope;
            // set() may append any number of fixups. With 4 present before and 6 after, only
            // entries 4 and 5 belong to this field and get its file and pointer as a prefix.
            const size_t before = ctx.fixups.size();
            std::string err = fd.field->set(&c, fd.value, ctx);
            // Name the place of references that fail later, when the tree exists.
            for (size_t i = before; i < ctx.fixups.size(); ++i) {
                auto f = std::move(ctx.fixups[i]);
                std::string where = fd.file + ": " + fd.pointer + ": ";
                ctx.fixups[i] = [f = std::move(f), where]() -> std::string {
                    std::string e = f();
                    return e.empty() ? e : where + e;
                };
            }
            if (!err.empty()) errors.push_back(fd.file + ": " + fd.pointer + ": " + err);
        }
    }
    for (const ObjectDesc& child : d.children) buildObject(child, &o, scope, made, ctx, errors);
    return &o;
}

// Undoes a failed build() of a single tree. Only the root is linked to an object outside made, so
// only that link is cut; links inside the tree vanish with its objects.
void World::discardBuilt(const std::vector<SceneObject*>& made) {
    if (made.empty()) return;
    SceneObject* root = made.front();
    if (SceneObject* p = root->parent()) {
        auto& list = p->transform_.children_;
        list.erase(std::remove(list.begin(), list.end(), root), list.end());
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) freeFromPool(**it);
}

// Destroys the object by swapping it with the last pool entry. Freeing slot 1 of 5 moves the
// object from slot 4 into slot 1 and updates its poolIndex_, so pool order is not kept. The
// reference is dangling afterwards.
void World::freeFromPool(SceneObject& s) {
    hierarchyChanged();
    const size_t i = s.poolIndex_;
    if (i < objects_.size() && objects_[i].get() == &s) {
        std::swap(objects_[i], objects_.back());
        objects_[i]->poolIndex_ = i;
        objects_.pop_back();
    }
}

void World::commitBuilt(const std::vector<SceneObject*>& made) {
    for (SceneObject* s : made) {
        s->live_ = true;
        // Bit i of callbacks_ enters the component in phases_[i]: a value of 5 (binary 101) puts
        // it in phases 0 and 2, not 1.
        for (auto& c : s->components_)
            for (size_t i = 0; i < 3; ++i)
                if (c->callbacks_ & (1u << i)) phases_[i].push_back(c.get());
    }
}

SceneObject* World::build(const ObjectDesc& desc, SceneObject* parent, std::vector<std::string>& errors) {
    std::vector<SceneObject*> made;
    DecodeContext ctx = immediateContext();
    ctx.deferRefs = true;
    // The caller's vector may already hold messages, so failure means that it grew, not that it is
    // non-empty.
    const size_t before = errors.size();
    SceneObject* root = buildObject(desc, parent, nullptr, made, ctx, errors);
    // Scene references of a template built at run time point into the live scene.
    for (auto& f : ctx.fixups)
        if (auto e = f(); !e.empty()) errors.push_back(e);
    if (errors.size() != before) {
        discardBuilt(made);
        return nullptr;
    }
    // A root joins roots_ only after success, which is why discardBuilt() need not search there.
    if (!parent) roots_.push_back(root);
    commitBuilt(made);
    propagateActive(*root);
    return root;
}

SceneObject* World::instantiate(const TemplateRef& t, SceneObject* parent) {
    if (!content_ || t.name.empty()) {
        logError("instantiate: no template ", t.name.empty() ? "given" : "'" + t.name + "'");
        return nullptr;
    }
    std::vector<std::string> errors;
    const ObjectDesc* desc = content_->findTemplate(t.name, errors);
    if (!desc) {
        for (auto& e : errors) logError(e);
        logError("instantiate: template '", t.name, "' not found");
        return nullptr;
    }
    SceneObject* o = build(*desc, parent, errors);
    for (auto& e : errors) logError(e);
    return o;
}

SceneObject* World::instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    // The other overload repeats the lookup and logs the reason, keeping the failure messages in
    // one place.
    if (!content_ || t.name.empty()) return instantiate(t, parent);
    std::vector<std::string> errors;
    const ObjectDesc* desc = content_->findTemplate(t.name, errors);
    if (!desc) return instantiate(t, parent);
    // Place the copy before its creation callbacks run, as a designer expects of a spawn.
    ObjectDesc placed = *desc;
    if (parent) {
        // Descriptions hold local values, so the world placement is converted. Under an unrotated,
        // unscaled parent at (10, 0, 0), a wanted (12, 0, 0) becomes (2, 0, 0).
        placed.position = parent->transform().inverseTransformPoint(position);
        placed.rotation = eulerFromQuat(glm::inverse(parent->transform().rotation()) * rotation);
    } else {
        placed.position = position;
        placed.rotation = eulerFromQuat(rotation);
    }
    SceneObject* o = build(placed, parent, errors);
    if (o) o->transform().setRotation(rotation);  // exact, without the round trip through angles
    for (auto& e : errors) logError(e);
    return o;
}

// ---- scenes ----

void World::loadScene(int index) {
    if (index < 0 || index >= allSceneCount()) {
        logError("load scene ", index, ": ", sceneListText());
        return;
    }
    // Only the index is kept; a second request before runPendingLoad() replaces the first.
    pendingScene_ = index;
}

void World::runPendingLoad() {
    if (pendingScene_ < 0) return;
    const int index = pendingScene_;
    // Cleared before building, so a loadScene() call made by code that runs during the load stays
    // pending for the next run.
    pendingScene_ = -1;
    buildScene(index);
}

// Switches within the call and drops any pending request, even if the build is then refused.
// Pointers to non-persistent objects must not be used after success.
bool World::loadSceneNow(int index) {
    if (index < 0 || index >= allSceneCount()) {
        logError("load scene ", index, ": ", sceneListText());
        return false;
    }
    pendingScene_ = -1;
    return buildScene(index);
}

bool World::buildScene(int index) {
    if (!content_) {
        logError("load scene ", index, ": no content source");
        return false;
    }
    SceneDesc desc;
    std::vector<std::string> errors;
    if (!content_->loadScene(index, desc, errors)) {
        for (auto& e : errors) logError(e);
        logError("scene ", index, " (", index < allSceneCount() ? project_.sceneFile(index) : "?", ") refused; the current scene stays");
        return false;
    }
    // Build the new scene aside; it joins only if every field and reference is right.
    std::vector<SceneObject*> made;
    std::vector<SceneObject*> newRoots;
    DecodeContext ctx = immediateContext();
    ctx.deferRefs = true;
    // Paths from the scene root name the new scene's objects, not the live ones.
    ctx.resolve = [this, &newRoots](const RefPath& r, SceneObject* scope) -> SceneObject* {
        return scope ? resolvePath(scope, r.path, true) : resolveIn(newRoots, r.path, true);
    };
    for (const ObjectDesc& r : desc.roots) newRoots.push_back(buildObject(r, nullptr, nullptr, made, ctx, errors));
    // Run only after the loop has filled newRoots, so a reference in the first root can name an
    // object in the last.
    for (auto& f : ctx.fixups)
        if (auto e = f(); !e.empty()) errors.push_back(e);
    if (!errors.empty()) {
        for (auto& e : errors) logError(e);
        logError("scene ", index, " (", desc.file, ") refused; the current scene stays");
        // Free everything made, roots last.
        for (auto it = made.rbegin(); it != made.rend(); ++it) freeFromPool(**it);
        return false;
    }
    // The old scene goes (persistent objects stay), then the new one wakes up.
    const std::vector<SceneObject*> old = roots_;
    // Walks a copy, so changes to roots_ during removal cannot disturb the loop.
    for (SceneObject* r : old)
        if (!r->persistent_ && !r->destroyed_) removeObjectNow(*r, true);
    flushDestroyed();
    // Entries whose object went with the old scene are emptied, not erased.
    for (auto& d : delayedDestroys_)
        if (!detail::HandleTable::get(d.object)) d.object = {};
    activeScene_ = index;
    // All roots are listed and committed before any is activated, so code woken in the first root
    // already finds the whole scene.
    for (SceneObject* r : newRoots) roots_.push_back(r);
    commitBuilt(made);
    for (SceneObject* r : newRoots)
        if (r->live_ && !r->destroyed_) propagateActive(*r);
    forEachService([](Service& s) { s.sceneLoaded(); });
    return true;
}

}  // namespace engine
