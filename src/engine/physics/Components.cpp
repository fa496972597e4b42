// The physics components' own methods and the field codecs of layer masks and constraints.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Physics.h"

namespace engine {

// ---- Collider ----

void Collider::onEnable() {
    // physics() may give null: the collider then enables without joining, and inWorld() stays
    // false.
    if (PhysicsWorld* p = physics(world())) p->attach(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* p = physics(world())) p->detach(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and climbs, so the nearest enabled body wins and a
    // child's collider finds the body that carries it. A disabled body is passed over and the
    // climb goes on.
    for (SceneObject* o = &object(); o; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// ---- Rigidbody ----

void Rigidbody::onEnable() {
    if (PhysicsWorld* p = physics(world())) p->attach(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* p = physics(world())) p->detach(*this);
}

// Adds to one of two sums kept on the component; Bullet is not called here. The mass-free modes
// multiply by the mass at the time of the call: with mass 2, an Acceleration of (0, 3, 0) adds (0,
// 6, 0) to force_, and a later change of mass does not rescale it.
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: impulse_ += force * mass; break;
    }
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    // Rotational inertia is Bullet's; the mass scaling of the two mass-free modes is approximate.
    switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: torque_ += torque * mass; break;
    case ForceMode::Impulse: angImpulse_ += torque; break;
    case ForceMode::VelocityChange: angImpulse_ += torque * mass; break;
    }
}

// The object's scale is left out on purpose of consistency: buildRigid averages centres that
// shape() has already scaled, and writes the result to centerOfMass when automaticCenterOfMass is
// set.
Vec3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass; }

bool Rigidbody::isSleeping() const {
    const PhysicsWorld* p = physics(world());
    return p && inWorld_ && p->isSleeping(*this);
}

void Rigidbody::wakeUp() {
    // Set even outside the world: buildRigid ends in applyRigidFields, which takes and clears the
    // flag, so an early request is kept until the body is built.
    wake_ = true;
    if (PhysicsWorld* p = physics(world()); p && inWorld_) p->wakeUp(*this);
}

// ---- codecs ----

LayerMask layerMaskOf(const Project& project, std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) {
        const int l = project.layerIndex(n);
        // An unknown name costs only its own bit; if no name is known the mask is empty and
        // contains no layer.
        if (l < 0) logWarning("layer mask: no layer named '", n, "' in project.json");
        else m.bits |= 1u << l;
    }
    return m;
}

std::string FieldCodec<LayerMask>::set(LayerMask& out, const Value& v, DecodeContext& ctx) {
    // Without a world there are no layer names to look up: a string then fails, while numbers
    // still work.
    const Project* project = ctx.world ? &ctx.world->project() : nullptr;
    auto one = [&](const Value& x, uint32_t& bits) -> std::string {
        if (x.isInt() && x.number() >= 0 && x.number() < 32) {
            bits |= 1u << int(x.number());
            return {};
        }
        if (x.isString()) {
            const int l = project ? project->layerIndex(x.string()) : -1;
            if (l >= 0) {
                bits |= 1u << l;
                return {};
            }
            std::vector<std::string> names;
            // Unnamed layer slots are left out, so they are not offered as suggestions.
            if (project)
                for (const auto& n : project->layers)
                    if (!n.empty()) names.push_back(n);
            return "unknown layer '" + x.string() + "'" + detail::editSuggestion(x.string(), names);
        }
        return detail::expected("a layer name or 0..31", x);
    };
    if (v.isNull()) return out = LayerMask(), "";
    // A bare integer is the mask itself, while a number in a list is a layer index: 3 gives layers
    // 0 and 1, [3] gives layer 3 alone (bits 8).
    if (v.isInt()) {
        const double d = v.number();
        if (d < -2147483648.0 || d > 4294967295.0) return detail::expected("layer bits (a 32-bit integer)", v);
        // Goes through int64_t because converting a negative double straight to an unsigned type
        // is undefined; -1 becomes 0xFFFFFFFF, the same as everything().
        out = LayerMask(uint32_t(int64_t(d)));
        return {};
    }
    // Bits gather in a local, so a bad item returns its error with `out` unchanged. An empty list
    // gives an empty mask.
    uint32_t bits = 0;
    if (v.isString()) {
        if (auto e = one(v, bits); !e.empty()) return e;
    } else if (v.isArray()) {
        for (size_t i = 0; i < v.array().size(); ++i)
            if (auto e = one(v.array()[i], bits); !e.empty()) return "item " + std::to_string(i) + ": " + e;
    } else {
        return detail::expected("a layer name, a list of layer names, or layer bits", v);
    }
    out = LayerMask(bits);
    return {};
}

namespace {
// Order matters: get() reads the first six entries, one per axis, and the combined names after
// them serve only set().
const std::pair<const char*, uint32_t> kConstraintNames[] = {
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX}, {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ}, {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY}, {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},   {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
};
}  // namespace

Value FieldCodec<RigidbodyConstraints>::get(const RigidbodyConstraints& c) {
    Value::Array a;
    for (int i = 0; i < 6; ++i)
        if (c.bits & kConstraintNames[i].second) a.push_back(Value(kConstraintNames[i].first));
    return a;
}

std::string FieldCodec<RigidbodyConstraints>::set(RigidbodyConstraints& out, const Value& v, DecodeContext&) {
    if (v.isNull()) return out.bits = 0, "";
    if (v.isInt()) {
        if (v.number() < 0 || v.number() > 127) return detail::expected("constraint bits 0..127", v);
        // Bits that belong to neither group pass the range check but are dropped here.
        out.bits = uint32_t(v.number()) & (RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotation);
        return {};
    }
    // A single string becomes a list of one, so its error also reads "item 0".
    std::vector<Value> items;
    if (v.isString()) items.push_back(v);
    else if (v.isArray()) items = v.array();
    else return detail::expected("a list of constraint names like [\"FreezeRotationX\"]", v);
    uint32_t bits = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Value& x = items[i];
        // An item that is not a string counts as not found, so numbers inside a list are refused,
        // unlike in a layer mask.
        const auto* hit = x.isString() ? std::find_if(std::begin(kConstraintNames), std::end(kConstraintNames),
                                                       [&](const auto& p) { return x.string() == p.first; })
                                       : std::end(kConstraintNames);
        if (hit == std::end(kConstraintNames)) {
            std::vector<std::string> names;
            for (const auto& p : kConstraintNames) names.push_back(p.first);
            return "item " + std::to_string(i) + ": " +
                   (x.isString() ? "unknown constraint '" + x.string() + "'" + detail::editSuggestion(x.string(), names)
                                 : detail::expected("a constraint name", x));
        }
        bits |= hit->second;
    }
    out.bits = bits;
    return {};
}

}  // namespace engine
