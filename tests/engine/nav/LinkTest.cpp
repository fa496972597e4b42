// Links over what the ground does not join (a ladder up to a loft, a teleporter): the climbing
// route takes them, the walking route, the agents and the crowd never do, and the mesh on disk
// is another mesh when the links are other.
#include <unistd.h>

#include <filesystem>

#include "NavFixture.h"

using namespace navtest;

namespace {

const Vec3 kYard(-4, 0, 0), kLoft(8, 3, 0);

// A ladder's volume against the loft's west face, as tall as the loft and a little more.
NavLinkSite ladder() {
    NavLinkSite s;
    s.kind = NavLinkSite::Kind::Climb;
    s.center = Vec3(5.6f, 1.7f, 0);
    s.halfSize = Vec3(0.4f, 1.7f, 0.4f);
    s.id = 7;
    return s;
}
// A teleporter in the yard's corner that leads onto the loft.
NavLinkSite teleporter() {
    NavLinkSite s;
    s.kind = NavLinkSite::Kind::Warp;
    s.center = Vec3(-6, 1, -5);
    s.halfSize = Vec3(0.5f, 1, 0.5f);
    s.destination = Vec3(9, 3, 1);
    s.id = 3;
    return s;
}

struct Loft : NavFixture {
    explicit Loft(std::vector<NavLinkSite> sites) {
        nav.setLinkFinder([sites](World&) { return sites; });
        load("loft.json");
    }
    bool reaches(const Vec3& from, const Vec3& to, NavRoute route) { return nav.reachableFrom(from, {}, {to}, 1.0f, route)[0]; }
};

TEST(NavLinks, TheClimbingRouteAloneGoesOverTheLinksAndOnlyTheWayTheyLead) {
    struct Case {
        const char* name;
        std::vector<NavLinkSite> sites;
        bool up, down;  // the climbing route from the yard to the loft, and back
    } cases[] = {
        {"no link", {}, false, false},
        {"a ladder", {ladder()}, true, true},
        {"a teleporter", {teleporter()}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loft f(c.sites);
        ASSERT_TRUE(f.nav.hasMesh());
        EXPECT_EQ(f.nav.links().size(), c.sites.size());
        EXPECT_EQ(f.reaches(kYard, kLoft, NavRoute::Climbing), c.up);
        EXPECT_EQ(f.reaches(kLoft, kYard, NavRoute::Climbing), c.down);
        EXPECT_FALSE(f.reaches(kYard, kLoft, NavRoute::Walking));
        EXPECT_FALSE(f.reaches(kLoft, kYard, NavRoute::Walking));
        NavPath walk;
        if (f.nav.calculatePath(kYard, kLoft, walk)) {
            EXPECT_NE(walk.status, NavPathStatus::Complete);
            EXPECT_TRUE(walk.links.empty());
        }
    }
}

TEST(NavLinks, ALadderJoinsItsFootToTheFloorBesideItsTopAndThePathSaysWhereItClimbs) {
    Loft f({ladder()});
    const auto links = f.nav.links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].kind, NavLinkSite::Kind::Climb);
    EXPECT_TRUE(links[0].bothWays);
    EXPECT_EQ(links[0].id, 7);
    EXPECT_NEAR(links[0].start.y, 0, 0.2f);
    EXPECT_LT(flat(links[0].start, Vec3(5.6f, 0, 0)), 0.8f);
    EXPECT_NEAR(links[0].end.y, 3, 0.2f);
    EXPECT_GT(links[0].end.x, 6.0f);  // on the loft, beyond the ladder
    NavPath up;
    ASSERT_TRUE(f.nav.calculatePath(kYard, kLoft, up, NavRoute::Climbing));
    EXPECT_EQ(up.status, NavPathStatus::Complete);
    ASSERT_EQ(up.links.size(), 1u);
    const NavPath::Link& l = up.links[0];
    EXPECT_EQ(l.id, 7);
    ASSERT_LT(l.corner + 1, up.corners.size());
    EXPECT_LT(glm::length(up.corners[l.corner] - links[0].start), 0.05f);
    EXPECT_LT(glm::length(up.corners[l.corner + 1] - links[0].end), 0.05f);
    EXPECT_NEAR(up.corners.back().y, 3, 0.2f);
}

TEST(NavLinks, AnAgentNeverTakesALink) {
    Loft f({ladder()});
    NavMeshAgent& a = f.agent("Monster", Vec3(2, 0, 0));
    f.frames(2);
    a.setDestination(kLoft);
    float highest = 0;
    f.until([&] {
        highest = std::max(highest, a.transform().position().y);
        return false;
    }, 6);
    EXPECT_LT(highest, 0.5f) << "the agent went up the ladder";
    // It came as near as the ground goes: to the loft's foot.
    EXPECT_GT(a.transform().position().x, 4.5f);
}

TEST(NavLinks, TheMeshOnDiskIsKeyedByItsLinks) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("morv-navlinks-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto load = [&](std::vector<NavLinkSite> sites) {
        NavFixture f;
        f.world.environment().dataDir = dir.string();
        f.nav.setLinkFinder([sites](World&) { return sites; });
        f.load("loft.json");
        f.nav.hasMesh();
        return std::make_pair(f.nav.stats().fromCache, f.nav.links().size());
    };
    EXPECT_EQ(load({}), std::make_pair(false, size_t(0)));
    EXPECT_EQ(load({ladder()}), std::make_pair(false, size_t(1)));  // other links: built again
    EXPECT_EQ(load({ladder()}), std::make_pair(true, size_t(1)));   // the same: read back, links and all
    NavLinkSite moved = ladder();
    moved.center.z = 1;
    EXPECT_EQ(load({moved}), std::make_pair(false, size_t(1)));
    EXPECT_EQ(load({}), std::make_pair(false, size_t(0)));
    std::filesystem::remove_all(dir);
}

}  // namespace
