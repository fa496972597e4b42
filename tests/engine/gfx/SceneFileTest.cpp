/*
 * Loads scenes through a real Game to check how designer fields in scene files reach the
 * components. One test reads known values from the fixture project's first scene; the other writes
 * small broken scenes to a temporary file and expects an error that names both the bad word and
 * the file. Both share the Game made in SetUp.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/gfx/Gfx.h"

using namespace engine;

namespace {

// Scene files place cameras, lights, shapes and the scene's air by their designer fields.
class GfxSceneFileTest : public ::testing::Test {
protected:
    // Types are registered before the game is made, so that the project's content can refer to
    // them. A failed ASSERT here keeps the test body from running with a null game.
    void SetUp() override {
        registerEngineTypes(registry());
        std::vector<std::string> errors;
        game = makeGame(std::string(MORV_TEST_DIR) + "/render/fixtures/project.json", errors);
        ASSERT_TRUE(game) << (errors.empty() ? "" : errors[0]);
    }
    std::unique_ptr<Game> game;
};

TEST_F(GfxSceneFileTest, ReadsTheFieldsOfEveryType) {
    ASSERT_TRUE(game->world->loadSceneNow(0));
    World& w = *game->world;
    Camera* cam = drawnCamera(w);
    // drawnCamera returns a pointer, so this stops the test before a null one is read.
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->name(), "Main Camera");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    Light* torch = w.find("Player/Main Camera/Flashlight")->getComponent<Light>();
    EXPECT_EQ(torch->lightType, LightType::Spot);
    EXPECT_FLOAT_EQ(torch->spotAngle, 50);
    EXPECT_FLOAT_EQ(torch->range, 22);
    MeshRenderer* lamp = w.find("Lamp")->getComponent<MeshRenderer>();
    EXPECT_EQ(lamp->primitive, Primitive::Sphere);
    EXPECT_EQ(lamp->emission, (Color{1, 0.75f, 0.4f, 1}));
    RenderSettings* air = w.findObjectOfType<RenderSettings>();
    EXPECT_FLOAT_EQ(air->fogDensity, 0.07f);
}

TEST_F(GfxSceneFileTest, RefusesUnknownNamesWithThePlace) {
    struct Case {
        const char* component;
        const char* mention;
    } cases[] = {
        {R"({"type": "Light", "lightType": "Laser"})", "Laser"},
        {R"({"type": "MeshRenderer", "primitive": "Teapot"})", "Teapot"},
        {R"({"type": "MeshRenderer", "material": "Marble"})", "Marble"},
        {R"({"type": "Camera", "fieldOfVeiw": 40})", "fieldOfVeiw"},
        {R"({"type": "RenderSettings", "fogColor": "grey"})", "fogColor"},
    };
    const std::string file = ::testing::TempDir() + "/bad_gfx_scene.json";
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is loaded. Opening it again replaces the previous case's text.
        std::ofstream(file) << R"({"objects": [{"name": "Thing", "components": [)" << c.component << "]}]}";
        SceneDesc desc;
        std::vector<std::string> errors;
        // A wrong name is refused when the file is read or, for values, when it is built.
        if (game->content->loadSceneFile(file, desc, errors)) {
            ASSERT_EQ(desc.roots.size(), 1u);
            // A file that loads may still hold a bad value; building must then return null and
            // report into the same errors list, so the checks below cover both ways of refusing.
            EXPECT_EQ(game->world->build(desc.roots[0], nullptr, errors), nullptr) << c.component;
        }
        ASSERT_FALSE(errors.empty()) << c.component;
        // The first error has to quote the wrong word as written, such as the misspelt
        // "fieldOfVeiw", so that a designer can search for it.
        EXPECT_NE(errors[0].find(c.mention), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("bad_gfx_scene.json"), std::string::npos) << errors[0];
    }
    std::filesystem::remove(file);
}

}  // namespace
