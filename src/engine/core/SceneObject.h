// Scene objects and their transforms.
//
// A SceneObject has a name, a tag, a layer, an active flag, a transform and components. It is
// active in the hierarchy when it and all its parents are active; only then do its components
// get per-frame callbacks. Objects are owned by the World; everything else refers to them by
// Ref. Children keep the order in which the scene file lists them (scene order).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class SceneObject;

// Position, rotation and scale relative to the parent, and the hierarchy. The world pose is
// kept between calls and worked out again only after this object or one above it has moved.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        moved();
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        moved();
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        moved();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) {
        localRotation_ = quatFromEuler(degrees);
        moved();
    }

    // World-space values.
    Vec3 position() const {
        refresh();
        return worldPosition_;
    }
    Quat rotation() const {
        refresh();
        return worldRotation_;
    }
    Vec3 lossyScale() const {
        refresh();
        return worldScale_;
    }
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    const Mat4& localToWorld() const {
        refresh();
        return worldMatrix_;
    }
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
    Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Turns by Euler degrees about the object's own axes.
    void rotate(const Vec3& degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }
    void lookAt(const Vec3& worldPoint, const Vec3& up = kUp);

    SceneObject* parent() const { return parent_; }
    // Reparents; with keepWorld the object keeps its world position and rotation.
    void setParent(SceneObject* parent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    SceneObject& child(size_t i) const { return *children_[i]; }
    const std::vector<SceneObject*>& children() const { return children_; }
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    SceneObject& root() const;
    bool isChildOf(const SceneObject& ancestor) const;

    // Changes whenever the world pose may have changed (this object's or an ancestor's local
    // values, or its parent): whoever mirrors the pose elsewhere compares it with the count
    // it last copied at and skips the copy when they are equal.
    uint32_t poseVersion() const { return poseVersion_; }

private:
    friend class World;
    friend class SceneObject;
    // This object and everything below it: the world pose is out of date.
    void moved();
    void refresh() const {
        if (stale_) recompute();
    }
    void recompute() const;

    SceneObject& owner_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // The world pose as last worked out; stale_ implies every descendant is stale too.
    mutable bool stale_ = true;
    uint32_t poseVersion_ = 0;
    mutable Mat4 worldMatrix_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
};

class SceneObject final : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return world_; }
    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // The world's hierarchyVersion() at the last change in this object's subtree (an object or
    // component made or removed there, a child moved in, out or along, an activity change):
    // whoever keeps something worked out from the subtree's shape keeps it while this stays.
    uint64_t subtreeVersion() const { return subtreeVersion_; }
    // Activating runs the creation and enable callbacks of everything that becomes active in
    // the hierarchy; deactivating runs the disable callbacks and ends the routines.
    void setActive(bool active);

    // Marked for removal at the end of the frame; it still exists and counts until then.
    bool isDestroyed() const { return destroyed_; }
    bool isPersistent() const { return persistent_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return transform_.parent(); }
    // A child by name, or a path of child names ("Canvas/Panel/Text"); inactive ones too.
    SceneObject* findChild(std::string_view nameOrPath) const;
    // Object path from the scene root ("All MENU/GAME_OVER").
    std::string path() const;

    template <class T, class... A> T& addComponent(A&&... args);
    // Adds a component of a registered type by its type information.
    Component& addComponent(const struct TypeInfo& type);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    // This object's or a descendant's, in scene order; inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    // The first component whose type is, or derives from, the registered type of that name.
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    Component& attach(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t callbacks);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins the live scene
    bool live_ = false;               // built and part of the scene (not staging)
    bool destroyed_ = false;
    bool persistent_ = false;
    size_t poolIndex_ = 0;  // position in the world's object pool
    uint64_t subtreeVersion_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... A>
T& SceneObject::addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c), &typeInfoFor<T>(), callbackMaskOf<T>());
    return ref;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (T* t = componentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (T* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (T* t = componentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (SceneObject* ch : transform_.children_) {
        ch->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object().getComponent<T>();
}

}  // namespace engine
