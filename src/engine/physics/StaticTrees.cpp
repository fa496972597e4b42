// Merged trees: the static boxes of a loaded scene, one triangle tree per layer, for ray casts.
// Bullet tests every object whose bounds a ray crosses; one tree per layer keeps a long ray
// nearly as cheap as a short one. Each box is one part of its tree's mesh, so a hit still
// names its collider. The boxes keep their own Bullet objects for everything else: a swept
// sphere or a body against a box is cheaper and truer than against its twelve triangles.
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_detail {

void Impl::mergeStatics() {
    reconcile();
    for (auto& [id, e] : colliders) {
        if (e->merged || e->controller || e->appliedTrigger) continue;
        if (e->applied.kind != ColliderShape::Box) continue;
        ObjectEntry& oe = *e->owner;
        if (oe.rigidbody || oe.rigidRoot) continue;
        if (!e->body || e->body->kind != BodyKind::Static) continue;
        e->merged = true;
        e->treeLayer = oe.layer;
        e->mergedPose = poseOf(*oe.object);
        treeDirty[size_t(oe.layer)] = true;
    }
    for (int l = 0; l < 32; ++l)
        if (treeDirty[size_t(l)]) rebuildTree(l);
}

void Impl::evict(ColliderEntry& e) {
    if (!e.merged) return;
    e.merged = false;
    // The tree keeps the part (its index maps the mesh) until it is rebuilt; its own Bullet
    // object answers rays from now on.
    if (Body* t = trees[size_t(e.treeLayer)])
        for (auto& p : t->parts)
            if (p == &e) p = nullptr;
    treeDirty[size_t(e.treeLayer)] = true;
}

void Impl::rebuildTree(int layer) {
    treeDirty[size_t(layer)] = false;
    if (Body* old = trees[size_t(layer)]) removeBody(old, false);
    std::vector<ColliderEntry*> members;
    for (auto& [id, e] : colliders)
        if (e->merged && e->treeLayer == layer) members.push_back(e.get());
    if (members.empty()) return;

    auto b = std::make_unique<Body>();
    b->kind = BodyKind::Merged;
    b->layer = layer;
    b->mesh = std::make_unique<btTriangleIndexVertexArray>();
    b->treeVertices.resize(members.size());
    b->treeIndices.resize(members.size());
    std::vector<Vec3> v;
    std::vector<int> idx;
    for (size_t i = 0; i < members.size(); ++i) {
        ColliderEntry& e = *members[i];
        v.clear();
        idx.clear();
        appendColliderTriangles(*e.collider, v, idx);
        auto& bv = b->treeVertices[i];
        for (const Vec3& x : v) bv.push_back(bt(x));
        b->treeIndices[i] = idx;
        e.mergedPose = poseOf(*e.owner->object);
        b->parts.push_back(&e);
    }
    for (size_t i = 0; i < members.size(); ++i) {
        btIndexedMesh m;
        m.m_numTriangles = int(b->treeIndices[i].size() / 3);
        m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(b->treeIndices[i].data());
        m.m_triangleIndexStride = 3 * sizeof(int);
        m.m_numVertices = int(b->treeVertices[i].size());
        m.m_vertexBase = reinterpret_cast<const unsigned char*>(b->treeVertices[i].data());
        m.m_vertexStride = sizeof(btVector3);
        m.m_vertexType = PHY_FLOAT;
        b->mesh->addIndexedMesh(m, PHY_INTEGER);
    }
    auto* shape = new btBvhTriangleMeshShape(b->mesh.get(), true, true);
    b->shapes.emplace_back(shape);
    b->shape = shape;
    b->object = std::make_unique<btCollisionObject>();
    b->object->setCollisionShape(shape);
    b->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    b->object->forceActivationState(DISABLE_DEACTIVATION);
    Body& added = addBody(std::move(b), 1);
    trees[size_t(layer)] = &added;
}

}  // namespace engine::physics_detail
