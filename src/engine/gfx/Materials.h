// Surface materials: textures made by our own code when the game starts (no image files), each
// an albedo in sRGB with the surface's height beside it, tiling seamlessly. A MeshRenderer names its
// material; its `color` then tints the texture (white shows the material as it is).
//
// Texture coordinates come from the surface's own position in metres (the object's local
// position times its scale), projected along the axis its normal faces most: so a long wall and
// a small crate show planks or bricks of the same true size, and a moving door carries its
// grain with it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Material {
    None,  // the plain colour, as drawn before materials existed
    WoodPlanks,
    Wood,  // furniture: smooth dark grain, no seams
    Plaster,
    Wallpaper,
    Brick,
    RoofTiles,
    Grass,
    Soil,
    Gravel,
    RustedMetal,
    Cloth,
    Stone,
    Brass,
    Bark,
    Straw,  // hay, straw and dry stalks: bright and dark straws lying mostly one way
};
constexpr int kMaterialCount = int(Material::Straw) + 1;  // None included

// Designer names, as scene files write them ("WoodPlanks", ...).
std::string_view materialName(Material m);

// How many metres one repeat of the texture covers.
float materialTileMetres(Material m);

// One material's pixels: `size` × `size`, rows from v = 0, RGBA8: the colour in sRGB and, in
// alpha, the surface's height (0 its lowest, 255 its highest point), which the renderer turns
// into relief of materialReliefMetres().
struct MaterialImage {
    int size = 0;
    std::vector<uint8_t> albedo;
};

// How deep the relief between the texture's lowest and highest point is, in metres.
float materialReliefMetres(Material m);

// The texture size the renderer uploads (with its mipmaps): small enough for a phone's memory.
constexpr int kMaterialTextureSize = 256;

// The same material and size always give the same pixels. Material::None gives an empty image.
MaterialImage makeMaterialImage(Material m, int size = kMaterialTextureSize);

// Bytes of texture memory the renderer's material set takes: every material's texture with its
// full mipmap chain.
size_t materialTextureBytes(int size = kMaterialTextureSize);

}  // namespace engine
