/*
 * Checks the names a scene may use for sprites, first by asking the lookup functions directly and
 * then by loading small scene files that use such a name. A name stands either for a painted
 * picture, perhaps through an alias, or for one letter of the font, and an unknown one must stop
 * the scene with a useful error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/gfx/Sprites.h"

using namespace engine;

namespace {

TEST(GfxSprites, NamesAliasesAndLettersOfTheFont) {
    struct Case {
        const char* name;
        bool exists;
        const char* picture;
        // The letter's code point, or 0 for a picture. The text after the prefix is read as UTF-8,
        // so a two-byte letter still counts as one, while no letter or two letters are refused.
        uint32_t glyph;
    } cases[] = {
        {"hand", true, "hand", 0},         {"Knob", true, "circle", 0},   {"lightOn", true, "flashlight_on", 0},
        {"glyph:F", true, "", 'F'},        {"glyph:Ж", true, "", 0x416},  {"glyph:", false, "", 0},
        {"glyph:FF", false, "", 0},        {"teapot", false, "", 0},      {"", false, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spriteExists(c.name), c.exists) << c.name;
        EXPECT_EQ(spritePicture(c.name), c.picture) << c.name;
        EXPECT_EQ(spriteGlyph(c.name), c.glyph) << c.name;
    }
    EXPECT_GT(spriteBorder("panel"), 0);
    EXPECT_EQ(spriteBorder("hand"), 0);
}

// A scene naming a picture that is not painted is refused when it is read.
TEST(GfxSprites, SceneFilesMayOnlyNameKnownPictures) {
    registerEngineTypes(registry());
    std::vector<std::string> errors;
    auto game = makeGame(std::string(MORV_TEST_DIR) + "/render/fixtures/project.json", errors);
    ASSERT_TRUE(game);
    const std::string file = ::testing::TempDir() + "/sprite_scene.json";
    // True only if the file both loads and builds; errors then holds the messages of this call
    // alone.
    auto build = [&](const char* sprite) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the loader opens it.
        std::ofstream(file) << R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [)"
                            << R"({"name": "I", "components": [{"type": "Image", "sprite": {"sprite": ")" << sprite << R"("}}]}]}]})";
        SceneDesc desc;
        errors.clear();
        if (!game->content->loadSceneFile(file, desc, errors)) return false;
        SceneObject* o = game->world->build(desc.roots[0], nullptr, errors);
        if (o) game->world->destroy(*o);
        return o != nullptr;
    };
    EXPECT_TRUE(build("key")) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(build("glyph:?")) << (errors.empty() ? "" : errors[0]);
    EXPECT_FALSE(build("kye"));
    ASSERT_FALSE(errors.empty());
    // The message must name both the misspelt sprite and the file it stands in.
    EXPECT_NE(errors[0].find("kye"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("sprite_scene.json"), std::string::npos) << errors[0];
    std::filesystem::remove(file);
}

}  // namespace
