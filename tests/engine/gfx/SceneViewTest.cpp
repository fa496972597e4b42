/*
 * Checks how a world of objects becomes a view to draw: which camera is used, how points map to
 * the screen and back, and which shapes, lights and air settings end up in the view. Each test
 * fills a fresh World through the fixture's helpers, then calls drawnCamera, buildSceneView or the
 * camera's own projection and compares the plain values returned, so no window is opened here. The
 * view is a snapshot: after a change to the world it has to be built again before the change can
 * be seen.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/gfx/Gfx.h"

using namespace engine;

namespace {

class GfxSceneViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineTypes(registry());
        Project p;
        // The layer name goes into the project before the World is made from it; the split test
        // puts its held shape on this same number.
        p.layers[28] = "InHand";
        world = std::make_unique<World>(p);
        installServices(*world);
    }
    SceneObject& shape(const char* name, Vec3 pos, Primitive prim = Primitive::Box) {
        SceneObject& o = world->createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<MeshRenderer>().primitive = prim;
        return o;
    }
    // Angles are in degrees as pitch, yaw, roll; a greater depth wins when several cameras are
    // enabled.
    Camera& camera(const char* name, Vec3 pos, Vec3 euler = {0, 0, 0}, float depth = 0) {
        SceneObject& o = world->createObject(name);
        o.transform().setPosition(pos);
        o.transform().setEulerAngles(euler);
        Camera& c = o.addComponent<Camera>();
        c.depth = depth;
        return c;
    }
    std::unique_ptr<World> world;
};

TEST_F(GfxSceneViewTest, DrawsTheEnabledCameraWithTheHighestDepth) {
    Camera& player = camera("Player cam", {0, 0, 0}, {0, 0, 0}, 0);
    Camera& kill = camera("Kill cam", {5, 0, 0}, {0, 0, 0}, 2);
    Camera& hide = camera("Hide cam", {9, 0, 0}, {0, 0, 0}, 5);
    // This camera is taken out through its object and the next one through its component: either
    // way it must lose its turn, although its depth of 5 is the highest.
    hide.object().setActive(false);
    EXPECT_EQ(drawnCamera(*world), &kill);
    kill.setEnabled(false);
    EXPECT_EQ(drawnCamera(*world), &player);
    hide.object().setActive(true);
    EXPECT_EQ(drawnCamera(*world), &hide);
    // An eye at x = 9 shows that the view is built from the same camera that drawnCamera picks.
    EXPECT_FLOAT_EQ(buildSceneView(*world, 16.f / 9).eye.x, 9.0f);
    player.setEnabled(false);
    hide.setEnabled(false);
    EXPECT_EQ(drawnCamera(*world), nullptr);
    EXPECT_FALSE(buildSceneView(*world, 1).hasCamera);
}

// The world is left-handed: X right, Y up, Z forward; a yaw of +90 looks along +X.
TEST_F(GfxSceneViewTest, ScreenPositionsAreNotMirrored) {
    // The expected values assume a vertical view angle of 60 degrees. At 5 m ahead half the view
    // is 5 * tan(30) = 2.89 m high and, at 16:9, 5.13 m wide, so a point 1 m to the right lands at
    // 0.5 + 0.5 / 5.13 = 0.597 of the width, pixel 956 of 1600.
    struct Case {
        Vec3 euler;
        Vec3 point;
        float expectX;  // 0 left edge .. 1 right edge
        // Counts from the bottom: a point 1 m above the axis gives 0.673, more than one half.
        float expectY;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 5}, 0.5f, 0.5f},
        {{0, 0, 0}, {1, 0, 5}, 0.5f + 0.5f / (5 * std::tan(glm::radians(30.f)) * 16 / 9), 0.5f},
        {{0, 0, 0}, {0, 1, 5}, 0.5f, 0.5f + 0.5f / (5 * std::tan(glm::radians(30.f)))},
        {{0, 90, 0}, {5, 0, 0}, 0.5f, 0.5f},
        {{0, 90, 0}, {5, 0, -1}, 0.5f + 0.5f / (5 * std::tan(glm::radians(30.f)) * 16 / 9), 0.5f},
        {{-20, 0, 0}, {0, 5 * std::tan(glm::radians(20.f)), 5}, 0.5f, 0.5f},  // negative pitch looks up
    };
    Camera& cam = camera("Cam", {0, 0, 0});
    for (const Case& c : cases) {
        cam.transform().setEulerAngles(c.euler);
        auto p = cam.worldToScreenPoint(c.point, {1600, 900});
        ASSERT_TRUE(p) << c.euler.y;
        EXPECT_NEAR(p->x / 1600, c.expectX, 1e-3f) << "yaw " << c.euler.y << " point x " << c.point.x;
        EXPECT_NEAR(p->y / 900, c.expectY, 1e-3f) << "pitch " << c.euler.x << " point y " << c.point.y;
    }
    // A point behind the eye has no screen position; projecting it anyway would give a mirrored
    // one.
    EXPECT_FALSE(cam.worldToScreenPoint({0, 0, -5}, {1600, 900}).has_value());
}

// A ray through a screen point passes through whatever shows at that point.
TEST_F(GfxSceneViewTest, ScreenRaysGoBackThroughTheirPoints) {
    Camera& cam = camera("Cam", {1, 2, 3}, {10, 35, 0});
    const Vec2 size{1280, 720};
    for (Vec3 target : {Vec3(3, 1, 9), Vec3(-2, 4, 12), Vec3(6, 2, 5)}) {
        auto s = cam.worldToScreenPoint(target, size);
        ASSERT_TRUE(s);
        const Camera::Ray ray = cam.screenPointToRay(Vec2(*s), size);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
        const Vec3 toTarget = target - ray.origin;
        // The target's offset is split into a part along the ray, which must be positive so that
        // the ray runs forward, and a remainder across it, which must vanish. This works as a
        // distance only because the direction has length 1, checked first.
        const float along = glm::dot(toTarget, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_NEAR(glm::length(toTarget - ray.direction * along), 0, 2e-3f);
    }
}

TEST_F(GfxSceneViewTest, SplitsTheInHandLayerAndSkipsWhatIsNotDrawn) {
    camera("Cam", {0, 0, 0});
    shape("Far", {0, 0, 20});
    shape("Near", {0, 0, 4});
    shape("Held", {0.3f, -0.2f, 0.6f}).setLayer(28);
    shape("Behind", {0, 0, -10});
    shape("Hidden", {0, 0, 6}).getComponent<MeshRenderer>()->setEnabled(false);
    shape("Off", {0, 0, 7}).setActive(false);
    // Straight ahead and enabled, so distance alone keeps it out.
    shape("Beyond far plane", {0, 0, 900});
    const SceneView v = buildSceneView(*world, 16.f / 9);
    // Of the seven shapes only Near and Far remain here; they were created in the opposite order,
    // so the distances below also prove the sorting.
    ASSERT_EQ(v.world.size(), 2u);
    EXPECT_NEAR(v.world[0].distance, 4, 1e-4);  // near to far
    EXPECT_NEAR(v.world[1].distance, 20, 1e-4);
    ASSERT_EQ(v.inHand.size(), 1u);
    // Column 3 of the model matrix is the translation, which identifies the held shape.
    EXPECT_FLOAT_EQ(v.inHand[0].model[3].x, 0.3f);
}

TEST_F(GfxSceneViewTest, ChoosesTheLightsThatMatter) {
    camera("Cam", {0, 0, 0});
    auto light = [&](const char* name, LightType t, Vec3 pos, float range, float intensity = 1) -> Light& {
        SceneObject& o = world->createObject(name);
        o.transform().setPosition(pos);
        Light& l = o.addComponent<Light>();
        l.lightType = t;
        l.range = range;
        l.intensity = intensity;
        return l;
    };
    // The lamps stand in a row at z = 10, 13 and so on to 67, enough of them to fill the list and
    // force a choice.
    for (int i = 0; i < 20; ++i) light("Lamp", LightType::Point, {0, 3, 10.f + 3 * float(i)}, 6);
    // Faint and with a range of 1, yet expected first: a directional light must not be ranked by
    // its position or range.
    light("Moon", LightType::Directional, {0, 100, 0}, 1, 0.1f);
    Light& torch = light("Torch", LightType::Spot, {0.2f, -0.1f, 0}, 20, 2);
    torch.spotAngle = 60;
    light("Dead lamp", LightType::Point, {0, 0, 2}, 6, 0);
    // Its reach ends at z = -25, so it cannot touch anything in front of the camera.
    light("Lamp behind", LightType::Point, {0, 0, -30}, 5);
    const SceneView v = buildSceneView(*world, 16.f / 9);
    ASSERT_EQ(int(v.lights.size()), SceneView::kMaxLights);
    EXPECT_EQ(v.lights[0].type, LightType::Directional);
    EXPECT_EQ(v.lights[1].type, LightType::Spot);
    // spotAngle is the full width of the cone, so 60 degrees gives the cosine of 30.
    EXPECT_NEAR(v.lights[1].cosOuter, std::cos(glm::radians(30.f)), 1e-5);
    EXPECT_NEAR(v.lights[1].color.x, 2, 1e-5);  // colour times intensity
    // The nearest lamp follows the moon and the torch.
    EXPECT_NEAR(v.lights[2].position.z, 10, 1e-5);
    for (const LightItem& l : v.lights) EXPECT_GT(l.position.z, -1) << "the lamp behind the camera is out of view";
}

TEST_F(GfxSceneViewTest, SceneAirComesFromTheFirstRenderSettings) {
    camera("Cam", {0, 0, 0});
    SceneView v = buildSceneView(*world, 1);
    EXPECT_TRUE(v.fog);  // the default night
    // While fog is on, the background takes the fog's colour so that distant things fade into it;
    // with fog off, below, it is the camera's own colour.
    EXPECT_EQ(v.background, RenderSettings{}.fogColor);
    RenderSettings& rs = world->createObject("Air").addComponent<RenderSettings>();
    rs.fog = false;
    rs.ambientLight = {0.5f, 0.4f, 0.3f, 1};
    v = buildSceneView(*world, 1);
    EXPECT_FALSE(v.fog);
    EXPECT_EQ(v.ambient, rs.ambientLight);
    EXPECT_EQ(v.background, Camera{}.backgroundColor);
}

// A built shape's copies are culled one by one: of a 40 m fence running away from the eye
// the bays behind it are not drawn. The item carries its object's material and shape, and
// what would be smaller than a pixel far away is left out.
TEST_F(GfxSceneViewTest, BuiltShapesAreCulledPieceByPieceAndSpecksAreLeftOut) {
    camera("Eye", {0, 1, 0});
    SceneObject& fence = shape("Fence", {0, 0.6f, 0});
    // The length of 40 is centred on the object, so the fence runs from z = -20 to 20 and about
    // half of it lies behind the eye.
    fence.transform().setLocalScale({0.15f, 1.2f, 40});
    MeshRenderer* r = fence.getComponent<MeshRenderer>();
    r->mesh = Mesh::Fence;
    r->material = Material::WoodPlanks;
    SceneView v = buildSceneView(*world, 16.f / 9);
    ASSERT_FALSE(v.world.empty());
    EXPECT_LT(v.world.size(), 20u) << "bays behind the eye are drawn";
    EXPECT_GE(v.world.size(), 8u) << "the bays ahead are missing";
    for (const DrawItem& it : v.world) {
        EXPECT_EQ(it.mesh, Mesh::Fence);
        EXPECT_EQ(it.material, Material::WoodPlanks);
        // The small margin behind the eye leaves room for a bay that is partly in view.
        EXPECT_GT(Vec3(it.model[3]).z, -1.5f);
    }
    // Without a built mesh the renderer falls back to its primitive, the box set by shape().
    r->mesh = Mesh::None;
    r->material = Material::None;
    fence.transform().setLocalScale({0.1f, 0.1f, 0.1f});
    fence.transform().setPosition({0, 1, 3});
    EXPECT_EQ(buildSceneView(*world, 16.f / 9).world.size(), 1u) << "a crate-sized box near by";
    fence.transform().setPosition({0, 1, 80});
    // At 80 m the view is about 92 m high, so the box covers roughly a thousandth of it.
    EXPECT_TRUE(buildSceneView(*world, 16.f / 9).world.empty()) << "a 10 cm box 80 m away";
}

}  // namespace
