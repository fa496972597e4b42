/*
 * Keeps the poses, links and activity of an object tree in step and hands component requests to
 * the world. A change to a local value or to the parent marks the object and its descendants stale
 * through moved(), and the next read of a world value works the pose out again, parents first.
 * Relinking edits parent_ together with the parent's child list or the world's root list, then
 * reports to the world. Live objects go through the World for activation, enabling and attaching;
 * before that, only their own state is changed.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

// ---- Transform ----

void Transform::moved() {
    // Counted even when the pose is already stale. Descendants can be skipped then: reading one of
    // their poses would have refreshed this object first, so none was read since they were last
    // counted.
    ++poseVersion_;
    if (stale_) return;  // everything below is stale already
    stale_ = true;
    for (SceneObject* c : children_) c->transform_.moved();
}

void Transform::recompute() const {
    // The same products, in the same order, as walking the parents on every call would make.
    const Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    if (parent_) {
        const Transform& p = parent_->transform_;
        // Must come first, as the parent's cached fields are read directly below. It also means a
        // fresh object never sits under a stale one, which the early return in moved() relies on.
        p.refresh();
        worldMatrix_ = p.worldMatrix_ * local;
        // With an unrotated parent at x = 10 and scale 2, a local x of 1 gives 10 + 2 * 1 = 12.
        worldPosition_ = Vec3(p.worldMatrix_ * Vec4(localPosition_, 1));
        worldRotation_ = p.worldRotation_ * localRotation_;
        // Multiplied axis by axis, so shear from a rotated child under an uneven scale shows only
        // in the matrix.
        worldScale_ = p.worldScale_ * localScale_;
    } else {
        worldMatrix_ = local;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->transform().inverseTransformPoint(p) : p;
    moved();
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->transform().rotation()) * q : q);
    moved();
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 d = worldPoint - position();
    // A point at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(d) > 1e-6f) setRotation(quatLookRotation(d, up));
}

bool Transform::isChildOf(const SceneObject& ancestor) const {
    for (SceneObject* p = parent_; p; p = p->parent())
        if (p == &ancestor) return true;
    // An object counts as its own child here, which is how setParent() refuses to put one under
    // itself.
    return &owner_ == &ancestor;
}

SceneObject& Transform::root() const {
    SceneObject* o = &owner_;
    while (o->parent()) o = o->parent();
    return *o;
}

size_t Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->transform().children_ : owner_.world().roots();
    auto it = std::find(list.begin(), list.end(), &owner_);
    // 0 also stands for an object that is not in the list, such as a root that is not live yet.
    return it == list.end() ? 0 : size_t(it - list.begin());
}

void Transform::setSiblingIndex(size_t index) {
    if (!parent_) return;  // root order is the scene's order
    auto& list = parent_->transform().children_;
    list.erase(std::find(list.begin(), list.end(), &owner_));
    // The size is taken after the erase, so index is the final place: moving A to 2 in A, B, C
    // leaves B, C and gives B, C, A. A larger index also means last.
    list.insert(list.begin() + std::min(index, list.size()), &owner_);
    owner_.world().hierarchyChanged(owner_);
}

void Transform::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->transform().isChildOf(owner_)) {
        logError("cannot make '", owner_.name(), "' a child of its own descendant '", parent->name(), "'");
        return;
    }
    // Read before the links change, because a stale pose is worked out through the current parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    World& w = owner_.world();
    if (parent_) {
        // The old parent is reported separately: once relinked, owner_ no longer leads up to it.
        w.hierarchyChanged(*parent_);
        auto& list = parent_->transform().children_;
        list.erase(std::find(list.begin(), list.end(), &owner_));
    } else if (owner_.live_) {
        auto& roots = w.roots_;
        roots.erase(std::find(roots.begin(), roots.end(), &owner_));
    }
    parent_ = parent;
    if (parent) parent->transform().children_.push_back(&owner_);
    else if (owner_.live_) w.roots_.push_back(&owner_);
    w.hierarchyChanged(owner_);
    moved();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = parent ? parent->transform().lossyScale() : Vec3(1);
        // Local scale is the wanted world scale over the parent's: 2 under a parent of 4 gives
        // 0.5. Where the parent's axis is 0 the world value is stored, avoiding a division by
        // zero.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        moved();
    }
    // The new parent may be active where the old one was not, or the reverse.
    if (owner_.live_) w.propagateActive(owner_);
}

// ---- SceneObject ----

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string n) {
    name_ = std::move(n);
    world_.hierarchyChanged(*this);
}

void SceneObject::setTag(std::string t) {
    tag_ = std::move(t);
    world_.hierarchyChanged(*this);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (live_) world_.propagateActive(*this);
}

// Goes down one name at a time: "Canvas/Panel" finds Canvas, then Panel inside it. Among siblings
// with the same name the first is taken, and the others are not tried if the rest of the path
// fails. An empty path gives this object.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : cur->transform_.children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    return parent() ? parent()->path() + "/" + name_ : name_;
}

Component& SceneObject::addComponent(const TypeInfo& type) {
    // The type must have a factory; create is null for abstract types.
    return attach(type.create(), &type, type.callbacks);
}

Component& SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t callbacks) {
    Component& ref = *c;
    c->object_ = this;
    c->type_ = type;
    c->callbacks_ = callbacks;
    components_.push_back(std::move(c));
    // Comes last so that the world gets a component whose object, type and callbacks are already
    // set.
    if (live_) world_.onAttached(ref);
    return ref;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    const TypeInfo* t = registry().findType(typeName);
    if (!t) return nullptr;
    for (const auto& c : components_)
        if (c->type_ && c->type_->isA(*t)) return c.get();
    return nullptr;
}

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }
bool Component::compareTag(std::string_view tag) const { return object_->compareTag(tag); }
bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    // In the live scene the change is left to the world, so enabled_ is not written here.
    if (object_ && object_->live_) world().setComponentEnabled(*this, e);
    else enabled_ = e;
}

void Component::startRoutine(std::string name, Routine routine) {
    // Tests the object's activity only, not the component's own enabled flag.
    if (!object_->live_ || !object_->activeInHierarchy()) {
        logWarning("routine '", name, "' not started: '", object_->name(), "' is not active");
        return;
    }
    world().addRoutine(*this, std::move(name), std::move(routine));
}

void Component::stopRoutines() { world().stopRoutines(*this, {}); }
void Component::stopRoutines(std::string_view name) {
    // To the world an empty name means all routines, so it is dropped here; only the overload
    // without a name stops them all.
    if (!name.empty()) world().stopRoutines(*this, name);
}
bool Component::isRoutineRunning(std::string_view name) const { return world().isRoutineRunning(*this, name); }

void Component::invoke(std::string_view op, float delaySeconds) { invokeRepeating(op, delaySeconds, 0); }

void Component::invokeRepeating(std::string_view op, float delaySeconds, float repeatSeconds) {
    // Looked up now, so a wrong name is logged when the call is asked for, not after the delay.
    const OpInfo* info = type_ ? type_->op(op) : nullptr;
    if (!info) {
        logError("'", object_->name(), "' ", type_ ? type_->name : "?", ": no operation '", op, "' to call later");
        return;
    }
    world().scheduleInvoke(*this, *info, delaySeconds, repeatSeconds);
}

void Component::cancelInvoke() { world().cancelInvokes(*this, {}); }
void Component::cancelInvoke(std::string_view op) {
    if (!op.empty()) world().cancelInvokes(*this, op);
}
bool Component::isInvoking(std::string_view op) const { return world().isInvoking(*this, op); }

}  // namespace engine
