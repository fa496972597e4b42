/*
 * Follows text from bytes to pixels: a font lays coloured runs out as placed glyphs in a box, a
 * batch draws them as quads from the font's texture, and the pixels read back are counted by
 * colour. The font must be loaded before it can lay anything out. Decoding of UTF-8 is checked by
 * itself, without a font or the drawing fixture.
 */
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "render/gl/Batch2D.h"
#include "render/gl/Font.h"

using namespace render::gl;

namespace {

using RenderText = GlFixture;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST_F(RenderText, DrawsLatinAccentsAndCyrillicInTheirColours) {
    Font font;
    std::string error;
    ASSERT_TRUE(font.load(kFontFile, error)) << error;
    Batch2D batch;
    ASSERT_TRUE(batch.init(error)) << error;
    TextBox box;
    // The box's middle is (10 + 310) / 2 = 160, the x around which the first and last glyph must
    // be centred below.
    box.min = {10, 10};
    box.max = {310, 170};
    box.pixelSize = 28;
    box.h = HAlign::Center;
    box.v = VAlign::Middle;
    // Two runs share one line: 3 + 5 + 3 letters make the 11 glyphs expected, as spaces place
    // none.
    const TextLayout l = font.layout({{"Ещё ", {1, 0, 0, 1}}, {"Größe été", {0, 1, 0, 1}}}, box);
    EXPECT_EQ(l.lines, 1);
    // Every letter but the spaces has ink: none fell back to an empty glyph.
    EXPECT_EQ(l.glyphs.size(), 11u);
    Batch2D::clearScreen({0, 0, 0, 1});
    batch.begin(kWidth, kHeight);
    for (const PlacedGlyph& g : l.glyphs) batch.quad(font.texture(), g.min, g.max, g.uvMin, g.uvMax, g.color);
    batch.end();
    const Image img = readPixels(kWidth, kHeight);
    std::string e;
    writePng(shotsDir() + "text.png", img, e);
    int red = 0, green = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = img.at(x, y);
            // Faint pixels at the letters' edges blend into the black and stay under 128, so they
            // count for neither colour.
            if (p[0] > 128 && p[1] < 60) {
                ++red;
                EXPECT_LT(x, kWidth / 2) << "the red run comes first";
            }
            if (p[1] > 128 && p[0] < 60) ++green;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 200);
    // Centred both ways.
    EXPECT_NEAR((l.glyphs.front().min.x + l.glyphs.back().max.x) / 2, 160, 6);
}

TEST_F(RenderText, WrapsAtSpacesAndShrinksToFit) {
    Font font;
    std::string error;
    ASSERT_TRUE(font.load(kFontFile, error)) << error;
    TextBox box;
    box.min = {0, 0};
    box.max = {200, 300};
    box.pixelSize = 20;
    const std::vector<TextRun> text = {{"Найдите детали часов и отнесите их к порталу", {1, 1, 1, 1}}};
    const TextLayout wrapped = font.layout(text, box);
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.size.x, 200.5f);
    for (const PlacedGlyph& g : wrapped.glyphs) EXPECT_LE(g.max.x, 202) << "no letter sticks out of the box";

    // At size 20 the text took two lines or more; a height of 30 forces bestFit to choose smaller
    // letters.
    box.max = {200, 30};
    box.bestFit = true;
    const TextLayout fitted = font.layout(text, box);
    EXPECT_LE(fitted.size.y, 30.5f);
    // Both layouts begin with the same letter, so its height compares the sizes used.
    EXPECT_LT(fitted.glyphs.front().max.y - fitted.glyphs.front().min.y, wrapped.glyphs.front().max.y - wrapped.glyphs.front().min.y);

    // The empty line between the two breaks counts too: a, b, nothing, c.
    EXPECT_EQ(font.layout({{"a\nb\n\nc", {}}}, box).lines, 4);
}

TEST(RenderTextUtf8, BadBytesBecomeReplacementCharacters) {
    // D0 96 is one whole character. FF can begin none, and E2 opens a three-byte character that
    // the end cuts short, so E2 and 82 count separately: 1 + 1 + 1 + 2 = 5.
    const auto cps = decodeUtf8("A\xD0\x96\xFF\xE2\x82");
    // Each byte that does not begin a whole character counts as one.
    ASSERT_EQ(cps.size(), 5u);
    EXPECT_EQ(cps[0], U'A');
    EXPECT_EQ(cps[1], U'Ж');
    EXPECT_EQ(cps[2], 0xFFFDu);
    EXPECT_EQ(cps[3], 0xFFFDu);
    EXPECT_EQ(cps[4], 0xFFFDu);
}

}  // namespace
