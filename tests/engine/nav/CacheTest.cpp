// The navigation mesh made only where it is used and kept in the data folder: a scene without
// agents makes it on first use, a second load of the same geometry reads it back (the same
// mesh, the same paths), other geometry or a damaged file is built again and replaces it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "NavFixture.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/Game.h"
#include "game/menu/DontDestroy.h"
#include "game/state/AllScore.h"

using namespace navtest;

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name) : path(fs::temp_directory_path() / ("morv-navcache-" + std::to_string(::getpid())) / name) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
        fs::remove(path.parent_path(), ec);  // the run's own folder, once its last test has gone
    }
    // The cached mesh files.
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(path / "cache" / "navmesh", ec))
            if (e.path().extension() == ".bin") out.push_back(e.path());
        return out;
    }
};

// The room, with its mesh kept in `dir`; `extra` adds to it before the load.
struct CachedRoom : NavFixture {
    explicit CachedRoom(const TempDir& dir, const std::function<void(World&)>& extra = {}) {
        world.environment().dataDir = dir.path.string();
        if (extra) extra(world);
        load("room.json");
    }
    NavPath path() {
        NavPath p;
        EXPECT_TRUE(nav.calculatePath(Vec3(0, 0, -5), Vec3(0, 0, 5), p));
        return p;
    }
};

void addBlock(World& w) {
    SceneObject& block = w.createObject("Block");
    block.transform().setPosition(Vec3(-2, 0.5f, -5));
    block.addComponent<BoxCollider>().size = Vec3(2, 1, 2);
}

TEST(navCache, ASceneWithoutAgentsMakesItsMeshOnFirstUse) {
    TempDir dir("lazy");
    CachedRoom f(dir);
    EXPECT_TRUE(f.nav.meshPending());
    f.frames(10);
    EXPECT_TRUE(f.nav.meshPending());
    EXPECT_TRUE(dir.files().empty());
    // Content switched on after the load is not in it: the mesh is the load's.
    addBlock(f.world);
    EXPECT_TRUE(f.nav.isOnMesh(Vec3(-2, 0, -5)));
    EXPECT_FALSE(f.nav.meshPending());
    EXPECT_EQ(dir.files().size(), 1u);
}

TEST(navCache, ASceneWithAnAgentMakesItsMeshAtTheLoad) {
    TempDir dir("eager");
    NavFixture f;
    f.world.environment().dataDir = dir.path.string();
    auto& a = f.agent("Walker", Vec3(3, 0, -5));
    a.setEnabled(false);  // an agent switched off still says the scene walks
    f.load("room.json");
    EXPECT_FALSE(f.nav.meshPending());
    EXPECT_EQ(dir.files().size(), 1u);
}

TEST(navCache, TheSecondLoadReadsTheSameMesh) {
    TempDir dir("hit");
    CachedRoom first(dir);
    const NavPath built = first.path();
    const NavMesh::Stats s1 = first.nav.stats();
    EXPECT_FALSE(s1.fromCache);
    ASSERT_EQ(dir.files().size(), 1u);

    CachedRoom second(dir);
    const NavPath read = second.path();
    const NavMesh::Stats s2 = second.nav.stats();
    EXPECT_TRUE(s2.fromCache);
    EXPECT_EQ(s2.tiles, s1.tiles);
    EXPECT_EQ(s2.polygons, s1.polygons);
    EXPECT_EQ(s2.triangles, s1.triangles);
    EXPECT_EQ(read.corners, built.corners);
    EXPECT_EQ(read.status, built.status);
    // Agents walk it as they walk a built one.
    auto& a = second.agent("Walker", Vec3(0, 0, -5));
    a.setDestination(Vec3(0, 0, 5));
    second.until([&] { return flat(a.object().transform().position(), Vec3(0, 0, 5)) < 0.2f; }, 20);
    EXPECT_LT(flat(a.object().transform().position(), Vec3(0, 0, 5)), 0.2f);
}

TEST(navCache, OtherGeometryIsBuiltAgainAndReplacesTheFile) {
    TempDir dir("miss");
    CachedRoom plain(dir);
    EXPECT_TRUE(plain.nav.isOnMesh(Vec3(-2, 0, -5)));
    EXPECT_FALSE(plain.nav.stats().fromCache);

    CachedRoom blocked(dir, addBlock);
    EXPECT_FALSE(blocked.nav.isOnMesh(Vec3(-2, 0, -5)));  // the block's ground is not walkable
    EXPECT_FALSE(blocked.nav.stats().fromCache);

    // The file now holds the blocked room: the plain one builds again, then reads its own.
    CachedRoom again(dir);
    EXPECT_TRUE(again.nav.isOnMesh(Vec3(-2, 0, -5)));
    EXPECT_FALSE(again.nav.stats().fromCache);
    CachedRoom third(dir);
    EXPECT_TRUE(third.nav.isOnMesh(Vec3(-2, 0, -5)));
    EXPECT_TRUE(third.nav.stats().fromCache);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void writeAll(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary | std::ios::trunc) << s; }

class DamagedCache : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedCache, IsBuiltAgainNeverACrash) {
    TempDir dir(GetParam().name);
    NavPath built;
    {
        CachedRoom first(dir);
        built = first.path();
    }
    ASSERT_EQ(dir.files().size(), 1u);
    GetParam().apply(dir.files().front());

    CachedRoom damaged(dir);
    EXPECT_EQ(damaged.path().corners, built.corners);
    EXPECT_FALSE(damaged.nav.stats().fromCache);
    // The file was written afresh: the next load reads it.
    CachedRoom next(dir);
    EXPECT_EQ(next.path().corners, built.corners);
    EXPECT_TRUE(next.nav.stats().fromCache);
}

INSTANTIATE_TEST_SUITE_P(
    navCache, DamagedCache,
    ::testing::Values(Damage{"byteFlippedInATile",
                             [](const fs::path& p) {
                                 std::string s = readAll(p);
                                 s[s.size() / 2] = char(~s[s.size() / 2]);
                                 writeAll(p, s);
                             }},
                      Damage{"cutInHalf", [](const fs::path& p) { writeAll(p, readAll(p).substr(0, readAll(p).size() / 2)); }},
                      Damage{"cutInTheHeader", [](const fs::path& p) { writeAll(p, readAll(p).substr(0, 10)); }},
                      Damage{"empty", [](const fs::path& p) { writeAll(p, ""); }},
                      Damage{"tileCountRaised",
                             [](const fs::path& p) {
                                 std::string s = readAll(p);
                                 s[52] = char(s[52] + 1);  // the header's tile count
                                 writeAll(p, s);
                             }},
                      Damage{"otherFile", [](const fs::path& p) { writeAll(p, std::string(4096, 'x')); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's first level: its second load reads the mesh the first one made.
TEST(navCache, TheFirstLevelsSecondLoadSkipsTheBuild) {
    TempDir dir("level1");
    registerEngineTypes(registry());
    game::registerTypes(registry());
    auto stats = [&] {
        game::AllScore::initialize();
        game::DontDestroyMenu::_instansMenu.reset();
        game::DontDestroyPlayer::_instansPlayer.reset();
        game::DontDestroyInventory::_instansInventory.reset();
        game::DontDestrMusick::_instansMusick.reset();
        std::vector<std::string> errors;
        auto g = makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        EXPECT_TRUE(g) << (errors.empty() ? "" : errors.front());
        if (!g) return NavMesh::Stats{};
        g->world->environment().dataDir = dir.path.string();
        g->world->environment().language = "en";
        EXPECT_TRUE(g->world->loadSceneNow(1));
        g->world->step(1.0f / 60);
        NavMesh* nav = navMesh(*g->world);
        EXPECT_NE(nav, nullptr);
        if (!nav) return NavMesh::Stats{};
        EXPECT_TRUE(nav->hasMesh());
        return nav->stats();
    };
    const NavMesh::Stats first = stats();
    const NavMesh::Stats second = stats();
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(second.fromCache);
    EXPECT_GT(first.polygons, 0);
    EXPECT_EQ(second.polygons, first.polygons);
    EXPECT_EQ(second.triangles, first.triangles);
}

}  // namespace
