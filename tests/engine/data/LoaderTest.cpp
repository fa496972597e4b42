/*
 * Writes small projects into a temporary folder, loads them and checks that the values reach
 * component fields, references and events, and that wrong content is refused with the file, the
 * JSON pointer and the reason. A test first writes its files, then calls open, which registers the
 * component types and builds the project, the loader and the world in that order. Scenes are then
 * loaded by their index in project.json, where 0 is a.json and 1 is b.json. Errors in the project
 * file come back in a list, while those in scenes and templates are read from the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/data/Content.h"
#include "engine/input/Input.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds fields of many different kinds, so one scene can exercise their conversions together. The
// opened counter is not registered as a field: content can change it only by way of the two
// operations.
struct Door : Component {
    // The spelling is part of the test: the registration and the scene texts use the same key, and
    // one error case expects it as the suggestion for '_angleDoor'.
    float _angldoor = 90;  // degrees the door turns
    int uses = 0;
    bool locked = false;
    std::string label;
    Vec3 axis{0, 1, 0};
    Quat rest{1, 0, 0, 0};
    Color tint;
    std::vector<int> codes;
    Ref<SceneObject> hinge;
    Ref<Door> partner;
    TemplateRef spawn;
    SceneEvent onOpen;
    int opened = 0;
    void Open() { ++opened; }
    // Needs a number, so the error cases can leave the argument out or give text instead.
    void OpenBy(int n) { opened += n; }
};

enum class Kind { Door, Drawer, Padlock };
struct Lock : Component {
    Kind kind = Kind::Door;
};

// Runs on every open, twice within one test, so registering the same names again has to be
// accepted. A field missing here would be an unknown key in the scene files.
void registerLoaderTypes() {
    registry().type<Door>("Door", [](TypeBuilder<Door>& t) {
        t.field("_angldoor", &Door::_angldoor)
            .field("uses", &Door::uses)
            .field("locked", &Door::locked)
            .field("label", &Door::label)
            .field("axis", &Door::axis)
            .field("rest", &Door::rest)
            .field("tint", &Door::tint)
            .field("codes", &Door::codes)
            .field("hinge", &Door::hinge)
            .field("partner", &Door::partner)
            .field("spawn", &Door::spawn)
            .field("onOpen", &Door::onOpen)
            .op("Open", &Door::Open)
            .op("OpenBy", &Door::OpenBy);
    });
    // Content gives the value by this text and not by its number, and a near miss such as 'Padlok'
    // is answered with the closest name.
    registry().enumeration<Kind>("Kind", {{"Door", Kind::Door}, {"Drawer", Kind::Drawer}, {"Padlock", Kind::Padlock}});
    registry().type<Lock>("Lock", [](TypeBuilder<Lock>& t) { t.field("kind", &Lock::kind); });
}

// A content folder made for one test: project.json, scenes and templates.
struct ContentDir {
    fs::path dir;
    explicit ContentDir(const std::string& name) {
        // The test's name and the process id together make the folder unique, so tests running at
        // the same time do not delete each other's files.
        dir = fs::temp_directory_path() / ("morv-loader-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        // Layers are numbered by their place in the list: "Ignore Raycast" is the third entry, so
        // an object on it has layer 2.
        write("project.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"], "layers": ["Default", "", "Ignore Raycast"],
                                  "tags": ["Player", "Enemy"], "settings": {"dataFolder": "T"}})");
    }
    // Also runs when a failed ASSERT leaves the test early, so no folder stays behind.
    ~ContentDir() { fs::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so a load right after
        // it sees the complete text.
        std::ofstream(dir / rel) << text;
    }
    std::string project() const { return (dir / "project.json").string(); }
};

// Members are destroyed in reverse order: the world goes before the loader it points to, and both
// go before the project they were built from.
struct Loaded {
    Project project;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world;
    std::vector<std::string> errors;
    std::string allErrors() const {
        std::string s;
        for (auto& e : errors) s += e + "\n";
        return s;
    }
};

std::unique_ptr<Loaded> open(const ContentDir& d) {
    registerLoaderTypes();
    // Kept on the heap so that returning it does not move the project, which the loader and the
    // world were constructed with.
    auto l = std::make_unique<Loaded>();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(loadProject(d.project(), l->project, l->errors)) << l->allErrors();
    l->content = std::make_unique<ContentLoader>(l->project);
    l->world = std::make_unique<World>(l->project, l->content.get());
    l->world->addService<Input>();
    return l;
}

TEST(Loader, ValuesOfEveryKindReachTheirFields) {
    ContentDir d("kinds");
    // The reference "Bulb" is a path from the template's own root, whereas references in a scene
    // start at a root object, as in "Hall/Hinge".
    d.write("templates/Lamp.json", R"({"name": "Lamp", "children": [{"name": "Bulb"}],
        "components": [{"type": "Door", "hinge": {"ref": "Bulb"}, "label": "lamp"}]})");
    // Hall refers to Other, which stands later in the list, so references can be settled only once
    // that object exists too. Lamp A gives a Door of its own on top of the template's Door, and
    // its overrides reach the template's child by name.
    d.write("scenes/a.json", R"({"objects": [
      {"name": "Hall", "tag": "Player", "layer": "Ignore Raycast", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [
         {"type": "Door", "_angldoor": 120.5, "uses": 3, "locked": true, "label": "Дверь", "axis": [1, 0, 0],
          "rest": [0, 45, 0], "tint": "#FF8000", "codes": [4, 5, 6], "hinge": {"ref": "Hall/Hinge"},
          "partner": {"ref": "Other", "component": "Door"}, "spawn": {"template": "Lamp"},
          "onOpen": [{"target": "Other", "component": "Door", "op": "OpenBy", "arg": 2},
                     {"target": "Hall/Hinge", "component": "SceneObject", "op": "SetActive", "arg": false}]},
         {"type": "Lock", "kind": "Padlock", "enabled": false}],
       "children": [{"name": "Hinge"}]},
      {"name": "Other", "components": [{"type": "Door"}]},
      {"template": "Lamp", "name": "Lamp A", "position": [5, 0, 0],
       "components": [{"type": "Door", "uses": 7}], "overrides": {"Bulb": {"active": false, "children": [{"name": "Filament"}]}}}
    ]})");
    auto l = open(d);
    ASSERT_TRUE(l->world->loadSceneNow(0));
    SceneObject* hall = l->world->find("Hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->tag(), "Player");
    // The layer's name has become its index in the project's list.
    EXPECT_EQ(hall->layer(), 2);
    EXPECT_NEAR(hall->transform().position().z, 3, 1e-6);
    auto* door = hall->getComponent<Door>();
    EXPECT_FLOAT_EQ(door->_angldoor, 120.5f);
    EXPECT_EQ(door->uses, 3);
    EXPECT_TRUE(door->locked);
    EXPECT_EQ(door->label, "Дверь");
    EXPECT_EQ(door->axis, Vec3(1, 0, 0));
    // The file gives three angles in degrees and the field holds a quaternion, so the angle is
    // turned back for the check and compared with a tolerance.
    EXPECT_NEAR(eulerFromQuat(door->rest).y, 45, 1e-3);
    // The green part of #FF8000 is hexadecimal 80, which is 128, so the field holds 128 / 255,
    // about 0.502.
    EXPECT_NEAR(door->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(door->codes, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(door->hinge.get(), hall->findChild("Hinge"));
    EXPECT_EQ(door->partner.get(), l->world->find("Other")->getComponent<Door>());
    EXPECT_EQ(door->spawn.name, "Lamp");
    EXPECT_EQ(hall->getComponent<Lock>()->kind, Kind::Padlock);
    EXPECT_FALSE(hall->getComponent<Lock>()->enabled());
    // Fires both actions: OpenBy adds its argument 2 to the partner's counter, which stood at 0,
    // and SetActive turns the hinge off.
    door->onOpen.invoke();
    EXPECT_EQ(door->partner->opened, 2);
    EXPECT_FALSE(hall->findChild("Hinge")->activeSelf());

    // The template instance: overrides applied, and its own reference points inside itself.
    SceneObject* lamp = l->world->find("Lamp A");
    ASSERT_NE(lamp, nullptr);
    // The instance's component entry is merged into the template's Door: uses comes from the
    // scene, while the label it does not mention stays "lamp".
    EXPECT_EQ(lamp->getComponent<Door>()->uses, 7);
    EXPECT_EQ(lamp->getComponent<Door>()->label, "lamp");
    EXPECT_EQ(lamp->getComponent<Door>()->hinge.get(), lamp->findChild("Bulb"));
    EXPECT_FALSE(lamp->findChild("Bulb")->activeSelf());
    EXPECT_TRUE(lamp->findChild("Bulb/Filament")) << "a child added to a named child of the template";

    // Instantiated at run time: a separate copy whose reference points at its own bulb.
    SceneObject* copy = l->world->instantiate(door->spawn, Vec3(0, 0, 9), Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    // The reference must lead to the copy's own child; one settled once for the template would
    // point at the same bulb from every copy.
    EXPECT_EQ(copy->getComponent<Door>()->hinge.get(), copy->findChild("Bulb"));
    EXPECT_FALSE(copy->findChild("Bulb/Filament")) << "the instance's additions stay with the instance";
    EXPECT_NEAR(copy->transform().position().z, 9, 1e-6);
}

// The name also becomes part of the folder name and of the GoogleTest name, so it must be unique
// and made of letters, digits or underscores.
struct BadCase {
    const char* name;
    const char* scene;
    const char* expected;  // part of the error text, with the JSON pointer
};

class LoaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(LoaderErrors, RefusedWithFilePointerAndReason) {
    const BadCase& c = GetParam();
    ContentDir d(c.name);
    // A good scene is loaded first, so that there is something for the refused one to leave
    // untouched.
    d.write("scenes/a.json", R"({"objects": [{"name": "Keep"}]})");
    d.write("scenes/b.json", c.scene);
    // This template names itself. It does no harm to the other cases because only the one that
    // uses it makes the loader read it.
    d.write("templates/Loop.json", R"({"template": "Loop"})");
    d.write("templates/Shade.json", R"({"name": "Shade", "children": [{"name": "Bulb"}]})");
    auto l = open(d);
    ASSERT_TRUE(l->world->loadSceneNow(0));
    // Begins after the good load, so that only messages of the refused scene are searched.
    LogCapture log;
    EXPECT_FALSE(l->world->loadSceneNow(1));
    EXPECT_TRUE(log.contains("b.json")) << log.text();
    EXPECT_TRUE(log.contains(c.expected)) << log.text();
    EXPECT_TRUE(log.contains("refused")) << log.text();
    // The scene that was there stays, whole.
    EXPECT_NE(l->world->find("Keep"), nullptr);
    EXPECT_EQ(l->world->activeScene(), 0);
    // Exactly the one object from before: nothing that was built from the bad scene before its
    // fault was found may remain.
    EXPECT_EQ(l->world->objectCount(), 1u);
}

// Each case has one mistake, and the expected text is only a part of the message, so the rest may
// change. The pointer counts from 0: /objects/0/components/0/uses is that field in the first
// component of the first object. In the "json" case the comma before the closing brace is on the
// second line, hence "b.json:2:". The string "three" and the number 1.5 are both wrong for an
// integer field but get different reasons. Where a close name exists, the message suggests it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrors,
    ::testing::Values(
        BadCase{"field", R"({"objects": [{"name": "D", "components": [{"type": "Door", "_angleDoor": 1}]}]})",
                "/objects/0/components/0/_angleDoor: component Door: unknown field '_angleDoor'; did you mean '_angldoor'?"},
        BadCase{"type", R"({"objects": [{"name": "D", "components": [{"type": "Door", "uses": "three"}]}]})",
                "/objects/0/components/0/uses: expected an integer, got a string"},
        BadCase{"fraction", R"({"objects": [{"name": "D", "components": [{"type": "Door", "uses": 1.5}]}]})",
                "/objects/0/components/0/uses: expected a 32-bit integer"},
        BadCase{"component", R"({"objects": [{"name": "D", "components": [{"type": "Dor"}]}]})",
                "/objects/0/components/0/type: unknown component type 'Dor'; did you mean 'Door'?"},
        BadCase{"tag", R"({"objects": [{"name": "D", "tag": "Enemi"}]})", "/objects/0/tag: unknown tag 'Enemi'"},
        BadCase{"layer", R"({"objects": [{"name": "D", "layer": "Walls"}]})", "/objects/0/layer: expected a layer name"},
        BadCase{"ref", R"({"objects": [{"name": "D", "components": [{"type": "Door", "hinge": {"ref": "Nowhere"}}]}]})",
                "/objects/0/components/0/hinge: no object at path 'Nowhere'"},
        BadCase{"refcomp", R"({"objects": [{"name": "D", "children": [{"name": "C"}], "components": [{"type": "Door", "partner": {"ref": "D/C"}}]}]})",
                "/objects/0/components/0/partner: object 'D/C' has no component Door"},
        BadCase{"enum", R"({"objects": [{"name": "D", "components": [{"type": "Lock", "kind": "Padlok"}]}]})",
                "unknown Kind value 'Padlok'; did you mean 'Padlock'?"},
        BadCase{"op", R"({"objects": [{"name": "D", "components": [{"type": "Door", "onOpen": [{"target": "D", "component": "Door", "op": "Opn"}]}]}]})",
                "Door has no operation 'Opn'; did you mean 'Open'?"},
        BadCase{"arg", R"({"objects": [{"name": "D", "components": [{"type": "Door", "onOpen": [{"target": "D", "component": "Door", "op": "OpenBy", "arg": "x"}]}]}]})",
                "argument of OpenBy: expected a number"},
        BadCase{"noarg", R"({"objects": [{"name": "D", "components": [{"type": "Door", "onOpen": [{"target": "D", "component": "Door", "op": "OpenBy"}]}]}]})",
                "/objects/0/components/0/onOpen: action 0: OpenBy takes an argument: give it as \"arg\""},
        BadCase{"template", R"({"objects": [{"template": "Missing"}]})", "templates/Missing.json: cannot open the file"},
        BadCase{"selfcontained", R"({"objects": [{"template": "Loop"}]})", "template 'Loop' contains itself"},
        BadCase{"json", "{\"objects\": [\n  {\"name\": \"D\",}\n]}", "b.json:2:"},
        BadCase{"key", R"({"objects": [{"name": "D", "chidren": []}]})", "/objects/0/chidren: unknown key 'chidren'; did you mean 'children'?"},
        BadCase{"vector", R"({"objects": [{"name": "D", "position": [1, 2]}]})", "/objects/0/position: expected [x, y, z]"},
        BadCase{"noname", R"({"objects": [{"tag": "Player"}]})", "/objects/0: an object needs a \"name\""},
        // An override that no longer fits its template names the template's side too: either may have changed.
        BadCase{"overridechild", R"({"objects": [{"template": "Shade", "overrides": {"Bulb/Glass": {"active": false}}}]})",
                "templates/Shade.json: /children/0: 'Bulb' has no child 'Glass', which the override at "},
        BadCase{"overrideroot", R"({"objects": [{"template": "Shade", "overrides": {"Wick": {"active": false}}}]})",
                "templates/Shade.json: /: 'Shade' has no child 'Wick'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Loader, ProjectErrorsNameTheKey) {
    ContentDir d("project");
    // Three mistakes in one file, and all three must be reported by a single load instead of one
    // at a time. The errors are joined before the search, so their order does not matter.
    d.write("project.json", R"({"scenes": [], "tags": "Player", "fixedStep": 0.02})");
    Project p;
    std::vector<std::string> errors;
    EXPECT_FALSE(loadProject(d.project(), p, errors));
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("/scenes: expected a non-empty list"), std::string::npos) << all;
    EXPECT_NE(all.find("/tags: expected a list"), std::string::npos) << all;
    EXPECT_NE(all.find("/fixedStep: unknown key 'fixedStep'; did you mean 'fixedStepSeconds'?"), std::string::npos) << all;
}

// Scenes outside the build list (endings) are numbered after it: they load like the others but
// are not counted by sceneCount(); a project without them loads as before.
TEST(Loader, ScenesOutsideTheBuildListFollowIt) {
    ContentDir d("extra");
    d.write("scenes/a.json", R"({"objects": [{"name": "Menu"}]})");
    d.write("scenes/b.json", R"({"objects": [{"name": "Level"}]})");
    // The file is on disk from the start, but the first project does not list it, so asking for
    // index 2 is refused there. Being listed is what makes a scene loadable.
    d.write("scenes/end.json", R"({"objects": [{"name": "End"}]})");
    {
        // The inner block ends this world before project.json is rewritten and the project is
        // opened again.
        auto l = open(d);
        EXPECT_EQ(l->world->sceneCount(), 2);
        EXPECT_EQ(l->world->allSceneCount(), 2);
        EXPECT_FALSE(l->world->loadSceneNow(2));
        EXPECT_EQ(l->world->sceneListText(), "the build list has 2 scenes");
    }
    d.write("project.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"], "extraScenes": ["scenes/end.json"]})");
    auto l = open(d);
    EXPECT_EQ(l->world->sceneCount(), 2);
    // The build list takes 0 and 1, so the extra scene is number 2 and 3 is the first index
    // without a scene.
    EXPECT_EQ(l->world->allSceneCount(), 3);
    EXPECT_EQ(l->project.sceneFile(2), "scenes/end.json");
    EXPECT_EQ(l->project.sceneFile(3), "");
    ASSERT_TRUE(l->world->loadSceneNow(2));
    EXPECT_EQ(l->world->activeScene(), 2);
    EXPECT_NE(l->world->find("End"), nullptr);
    EXPECT_FALSE(l->world->loadSceneNow(3));
    // A refused index leaves the running scene as it was.
    EXPECT_EQ(l->world->activeScene(), 2);
    EXPECT_EQ(l->world->sceneListText(), "the build list has 2 scenes (and 1 outside it, from 2)");

    // A single text where a list belongs is an error, not a list of one.
    d.write("project.json", R"({"scenes": ["scenes/a.json"], "extraScenes": "scenes/end.json"})");
    Project p;
    std::vector<std::string> errors;
    EXPECT_FALSE(loadProject(d.project(), p, errors));
    // Stops the test when the list is empty, because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("/extraScenes: expected a list of scene files"), std::string::npos) << errors.front();
}

TEST(Loader, SceneLoadHappensAtTheStartOfTheNextFrameAndKeepsPersistentObjects) {
    ContentDir d("switch");
    d.write("scenes/a.json", R"({"objects": [{"name": "Menu"}, {"name": "Music"}]})");
    d.write("scenes/b.json", R"({"objects": [{"name": "Level"}]})");
    auto l = open(d);
    ASSERT_TRUE(l->world->loadSceneNow(0));
    // Only Music is marked to stay, so Menu shows that the switch really clears the old scene.
    l->world->dontDestroyOnLoad(*l->world->find("Music"));
    // Only asks for the switch, unlike loadSceneNow, which has loaded the scene by the time it
    // returns.
    l->world->loadScene(1);
    EXPECT_NE(l->world->find("Menu"), nullptr);  // not before the next frame
    EXPECT_EQ(l->world->sceneCount(), 2);
    // The switch happens within this step: scene 0 gives way to scene 1, and Music is carried
    // over.
    l->world->step(0.016f);
    EXPECT_EQ(l->world->activeScene(), 1);
    EXPECT_EQ(l->world->find("Menu"), nullptr);
    EXPECT_NE(l->world->find("Music"), nullptr);
    EXPECT_NE(l->world->find("Level"), nullptr);
    // Persistent objects stay first in scene order.
    EXPECT_EQ(l->world->roots().front()->name(), "Music");
}

}  // namespace
