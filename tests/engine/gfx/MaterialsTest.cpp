#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gfx/Materials.h"

using namespace engine;

namespace {

float luma(const MaterialImage& img, int x, int y) {
    const uint8_t* p = &img.albedo[(size_t(y) * size_t(img.size) + size_t(x)) * 4];
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
}

// Mean absolute step in brightness between neighbouring columns x and x + 1 (wrapping).
float columnStep(const MaterialImage& img, int x) {
    float sum = 0;
    for (int y = 0; y < img.size; ++y) sum += std::abs(luma(img, x, y) - luma(img, (x + 1) % img.size, y));
    return sum / float(img.size);
}
float rowStep(const MaterialImage& img, int y) {
    float sum = 0;
    for (int x = 0; x < img.size; ++x) sum += std::abs(luma(img, x, y) - luma(img, x, (y + 1) % img.size));
    return sum / float(img.size);
}

// Every material is a real texture: not one flat colour, with relief in its height, the
// same pixels at every start, and no visible seam where one repeat meets the next.
TEST(Materials, EveryMaterialIsVariedTilingAndRepeatable) {
    constexpr int kSize = 128;
    for (int m = 1; m < kMaterialCount; ++m) {
        const Material mat = Material(m);
        const std::string name(materialName(mat));
        SCOPED_TRACE(name);
        const MaterialImage img = makeMaterialImage(mat, kSize);
        ASSERT_EQ(img.size, kSize);
        ASSERT_EQ(img.albedo.size(), size_t(kSize * kSize * 4));

        double sum = 0, sq = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float l = luma(img, x, y);
                sum += l;
                sq += double(l) * l;
            }
        const double mean = sum / (kSize * kSize);
        const double spread = std::sqrt(std::max(0.0, sq / (kSize * kSize) - mean * mean));
        EXPECT_GT(spread, 4.0) << "a flat colour";
        EXPECT_GT(mean, 20.0) << "too dark to read under a lamp";
        EXPECT_LT(mean, 215.0);

        // Relief: the height in alpha spans the texture's range and varies across it.
        double hs = 0, hq = 0;
        int lowest = 255, highest = 0;
        for (size_t i = 3; i < img.albedo.size(); i += 4) {
            hs += img.albedo[i];
            hq += double(img.albedo[i]) * img.albedo[i];
            lowest = std::min(lowest, int(img.albedo[i]));
            highest = std::max(highest, int(img.albedo[i]));
        }
        const double hMean = hs / (kSize * kSize);
        EXPECT_EQ(lowest, 0);
        EXPECT_EQ(highest, 255);
        EXPECT_GT(std::sqrt(std::max(0.0, hq / (kSize * kSize) - hMean * hMean)), 12.0) << "no relief";
        EXPECT_GT(materialReliefMetres(mat), 0.0f);
        EXPECT_LT(materialReliefMetres(mat), 0.05f);

        // Across the wrap the step is no larger than the largest step inside the texture
        // (a row of tiles or bricks may end there, as it ends inside).
        float inside = 0, insideRows = 0;
        for (int k = 0; k + 1 < kSize; ++k) {
            inside = std::max(inside, columnStep(img, k));
            insideRows = std::max(insideRows, rowStep(img, k));
        }
        EXPECT_LE(columnStep(img, kSize - 1), inside * 1.2f + 1) << "a seam between repeats along u";
        EXPECT_LE(rowStep(img, kSize - 1), insideRows * 1.2f + 1) << "a seam between repeats along v";

        const MaterialImage again = makeMaterialImage(mat, kSize);
        EXPECT_EQ(again.albedo, img.albedo);
        EXPECT_GT(materialTileMetres(mat), 0.1f);
    }
}

TEST(Materials, NoneIsThePlainColourAndHasNoTexture) {
    const MaterialImage img = makeMaterialImage(Material::None, 64);
    EXPECT_EQ(img.size, 0);
    EXPECT_TRUE(img.albedo.empty());
    EXPECT_EQ(materialName(Material::None), "None");
}

TEST(Materials, NamesAreDistinct) {
    for (int a = 0; a < kMaterialCount; ++a)
        for (int b = a + 1; b < kMaterialCount; ++b) EXPECT_NE(materialName(Material(a)), materialName(Material(b)));
}

// The whole set a phone holds: every material's texture (4 bytes a texel) with its mipmaps,
// well inside the texture memory of a low-end phone.
TEST(Materials, TheTextureSetFitsAPhone) {
    const size_t bytes = materialTextureBytes();
    const size_t base = size_t(kMaterialTextureSize) * kMaterialTextureSize * 4 * size_t(kMaterialCount - 1);
    EXPECT_GT(bytes, base);
    EXPECT_LT(bytes, base * 4 / 3 + 1024);
    EXPECT_LT(bytes, size_t(16) << 20);
}

}  // namespace
