// Per-frame cost of the inspector (TakePredmet) and the inventory (DragDropKey) together, in
// a room with forty usable objects and the player's camera looking at an inventory item
// (the costlier path: both cast a ray, the inspector runs the item's handler and the info text).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Physics.h"
#include "game/Game.h"
#include "game/interaction/DragDropKey.h"
#include "game/interaction/DragDropObjects.h"
#include "game/interaction/Item.h"
#include "game/interaction/TakePredmet.h"
#include "game/menu/MenuGlav.h"
#include "game/state/AllScore.h"

namespace {

using namespace engine;

// Builds a furnished room once, then times two components by calling their frame callbacks
// directly, inspector first and inventory second. The world is not stepped during the timing, so
// physics and other components add nothing and each round meets the same positions. The game owns
// the world and the world's objects; the raw pointers here are only views into it and last as long
// as the room does.
struct Room {
    std::unique_ptr<Game> g;
    World* w = nullptr;
    game::TakePredmet* inspector = nullptr;
    game::DragDropKey* inv = nullptr;

    explicit Room(bool lookAtItem) {
        game::AllScore::initialize();
        registerEngineTypes(registry());
        game::registerTypes(registry());
        std::vector<std::string> errors;
        g = makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        // Leaves w null, which the benchmark tests before it touches the other pointers.
        if (!g) return;
        w = g->world.get();
        SceneObject& ground = w->createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.transform().setLocalScale({60, 1, 60});
        ground.addComponent<BoxCollider>();
        SceneObject& menu = w->createObject("All MENU");
        menu.addComponent<game::MenuGlav>();
        w->instantiate(TemplateRef{"TouchControls"}, &menu);
        w->instantiate(TemplateRef{"ItemsUi"}, &menu);
        w->createObject("ForDataleSpaun");
        for (int i = 0; i < 40; ++i) {
            SceneObject& o = w->createObject("Prop" + std::to_string(i));
            // Four rows of ten: i % 10 picks the column and the integer division i / 10 the row,
            // so prop 23 stands at x = -4, z = 8.
            o.transform().setPosition({-10.0f + float(i % 10) * 2, 1, 4.0f + float(i / 10) * 2});
            o.transform().setLocalScale({0.4f, 0.4f, 0.4f});
            o.addComponent<BoxCollider>();
            // Odd props get one kind and even props the other, twenty of each.
            o.addComponent<game::Item>()._choseMove = i % 2 ? game::ChouseMove::_Wipon : game::ChouseMove::_HelpInfo;
        }
        SceneObject* player = w->instantiate(TemplateRef{"Player"}, Vec3(0, 0.05f, 0), Quat(1, 0, 0, 0));
        inv = &player->addComponent<game::DragDropKey>();
        SceneObject* cam = player->findChild("MainCamera");
        cam->addComponent<game::DragDropObjects>();
        inspector = &cam->addComponent<game::TakePredmet>();
        if (lookAtItem) {
            SceneObject* d = w->instantiate(TemplateRef{"ClockDetail"});
            // The offset is along the world's z axis, not the camera's own forward, so it relies
            // on the player being created unrotated.
            d->transform().setPosition(cam->transform().position() + Vec3(0, 0, 1.2f));
            // Kinematic, so gravity does not pull the item out of view during the steps below.
            d->getComponent<Rigidbody>()->isKinematic = true;
        }
        // These frames run before any timing; the positions they leave are the ones measured.
        for (int i = 0; i < 5; ++i) w->step(1.0f / 60);
    }
};

void InspectorAndInventory(benchmark::State& state) {
    // Built outside the timed loop, but again on each call, and the library may call this several
    // times while it settles on an iteration count.
    Room room(state.range(0) != 0);
    if (!room.w) {
        state.SkipWithError("the project could not be loaded");
        return;
    }
    for (auto _ : state) {
        room.inspector->onUpdate();
        room.inv->onUpdate();
        // Keeps the compiler from treating the inventory's result as unused.
        benchmark::DoNotOptimize(room.inv->LookItem);
    }
    state.SetLabel(state.range(0) ? "looking at an inventory item" : "looking at empty space");
}
// 1 places the item before the camera and 0 leaves it out; the gap between the two runs is what
// looking at an item costs.
BENCHMARK(InspectorAndInventory)->Arg(1)->Arg(0);

}  // namespace
