// Layer masks: one bit per layer of content/project.json (32 layers). Designer fields of this
// type accept a layer name, a list of layer names (or numbers 0..31), or the bits as an integer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace engine {

struct Project;

struct LayerMask {
    uint32_t bits = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t b) : bits(b) {}
    static constexpr LayerMask everything() { return LayerMask(~0u); }
    static constexpr LayerMask of(int layer) { return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask(); }

    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer & 1u) != 0; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(bits & o.bits); }
    constexpr LayerMask operator~() const { return LayerMask(~bits); }
    constexpr bool operator==(const LayerMask&) const = default;
};

// The mask of the named layers; unknown names are left out (and logged).
LayerMask layerMaskOf(const Project& project, std::initializer_list<std::string_view> names);

template <> struct FieldCodec<LayerMask> {
    static constexpr const char* name = "layer mask";
    static Value get(const LayerMask& m) { return Value(int64_t(m.bits)); }
    static std::string set(LayerMask& out, const Value& v, DecodeContext& ctx);
};

}  // namespace engine
