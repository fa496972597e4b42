// The designers' map of the real first level: what is drawn where, the legend's counts, and
// the errors a map can meet.
#include <cairo.h>

#include "app/morvaneth-map/MapDraw.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/menu/FlowFixture.h"

namespace flowtest {
namespace {

struct Pixel {
    int r, g, b;
};

// Reads the PNG back and returns the colour at (x, y).
class Png {
public:
    explicit Png(const std::string& file) : s_(cairo_image_surface_create_from_png(file.c_str())) {}
    ~Png() { cairo_surface_destroy(s_); }
    bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s_); }
    int height() const { return cairo_image_surface_get_height(s_); }
    Pixel at(engine::Vec2 p) const {
        cairo_surface_flush(s_);
        const unsigned char* d = cairo_image_surface_get_data(s_);
        const int stride = cairo_image_surface_get_stride(s_);
        const auto* px = reinterpret_cast<const uint32_t*>(d + int(p.y) * stride) + int(p.x);
        return {int((*px >> 16) & 255), int((*px >> 8) & 255), int(*px & 255)};
    }

private:
    cairo_surface_t* s_;
};

class MapFixture : public FlowFixture {
protected:
    std::string png() const { return (dir / "map.png").string(); }
};

TEST_F(MapFixture, TheFirstLevelShowsItsPlayerWallsMeshAndPieces) {
    ASSERT_TRUE(app::enterScene(*world, 1, 1, 0.5));
    const app::MapResult r = app::drawMap(*world, png(), {});
    ASSERT_TRUE(r.ok) << r.error;
    Png p(png());
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.width(), r.width);
    EXPECT_EQ(p.height(), r.height);

    // The player's arrow, green, where the player stands.
    const engine::Vec3 player = world->findWithTag("Player")->transform().position();
    const Pixel at = p.at(r.pixelOf(player));
    EXPECT_GT(at.g, 150);
    EXPECT_LT(at.r, 100);
    EXPECT_EQ(r.count("player"), 1);
    EXPECT_EQ(r.count("receptacle"), 1);

    // Every clock detail the level placed is on the map.
    int details = 0;
    world->forEachObject([&](engine::SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() == "KeyNight" && !(o.parent() && o.parent()->tag() == "KeyNight")) ++details;
    });
    EXPECT_GT(details, 0);
    EXPECT_EQ(r.count("clock detail"), details);

    // A tall solid wall is drawn light, a point of the navigation mesh in the open is blue.
    bool sawWall = false;
    world->forEachObject([&](engine::SceneObject& o) {
        if (sawWall || !o.activeInHierarchy()) return;
        for (auto* c : o.getComponents<engine::BoxCollider>()) {
            const engine::Bounds b = c->bounds();
            if (c->isTrigger || !c->inWorld() || b.size().y < 2 || b.min.y > player.y + 1) continue;
            if (std::min(b.size().x, b.size().z) * r.pixelsPerMetre < 4) continue;  // too thin to sample safely
            const Pixel w = p.at(r.pixelOf(b.center()));
            EXPECT_GT(w.r, 150) << o.name();
            EXPECT_GT(w.b, 150) << o.name();
            sawWall = true;
            return;
        }
    });
    EXPECT_TRUE(sawWall);
    engine::NavHit hit;
    ASSERT_TRUE(engine::navMesh(*world)->samplePosition(player + engine::Vec3(0, 0, -3), 2, hit));
    const Pixel mesh = p.at(r.pixelOf(hit.position));
    EXPECT_GT(mesh.b, mesh.r + 20);
}

TEST_F(MapFixture, TheDifficultyChosenInTheMenuSelectsTheLevelsContent) {
    // Hard mode's barricade stands only in the hard level: its collider is drawn in one map only.
    int solids[3] = {0, 0, 0};
    for (int d : {0, 2}) {
        freshRun();
        std::vector<std::string> errors;
        app = engine::makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        world = app->world.get();
        world->environment().dataDir = dir.string();
        ASSERT_TRUE(app::enterScene(*world, 1, d, 0.2));
        world->forEachObject([&](engine::SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto* c : o.getComponents<engine::Collider>())
                if (c->inWorld() && !c->isTrigger) ++solids[d];
        });
        EXPECT_TRUE(app::drawMap(*world, png(), {}).ok);
    }
    EXPECT_NE(solids[0], solids[2]);
}

TEST_F(MapFixture, AFileThatCannotBeWrittenIsNamed) {
    ASSERT_TRUE(app::enterScene(*world, 1, 1, 0.1));
    const std::string bad = (dir / "no-such-folder" / "map.png").string();
    const app::MapResult r = app::drawMap(*world, bad, {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(bad), std::string::npos) << r.error;
}

TEST_F(MapFixture, AWorldWithNothingSolidIsRefused) {
    // No scene loaded yet: nothing to draw.
    const app::MapResult r = app::drawMap(*world, png(), {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("no colliders"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace flowtest
