#include <gtest/gtest.h>

#include "Fixture.h"

using namespace coretest;

namespace {

// Rewires the event it is given when called: the firing under way keeps its own list.
struct Rewirer : Component {
    SceneEvent* event = nullptr;
    int calls = 0;
    void Rewire() {
        ++calls;
        event->actions.clear();
        event->actions.resize(8);  // a different list, in different memory
    }
};

SceneEventAction action(SceneObject& target, const char* type, const char* op, Value arg = {}) {
    SceneEventAction a;
    a.target = Ref<SceneObject>(target);
    a.type = registry().findType(type);
    a.op = a.type ? a.type->op(op) : nullptr;
    a.arg = std::move(arg);
    return a;
}

TEST(SceneEvent, ListenersOfRemovedOwnersAreSkipped) {
    WorldFixture f;
    SceneObject& keeper = f.world.createObject("Keeper");
    SceneObject& leaver = f.world.createObject("Leaver");
    Counter& kept = keeper.addComponent<Counter>();
    Counter& leaving = leaver.addComponent<Counter>();
    SceneEvent e;
    int keptCalls = 0, leavingCalls = 0, objectCalls = 0;
    e.addListener(kept, [&] { ++keptCalls; });
    e.addListener(leaving, [&] { ++leavingCalls; });
    e.addListener(leaver, [&] { ++objectCalls; });  // an object can own a listener too
    e.invoke();
    EXPECT_EQ(std::vector<int>({keptCalls, leavingCalls, objectCalls}), std::vector<int>({1, 1, 1}));
    f.world.destroy(leaver);
    e.invoke();  // marked for removal: it still exists until the end of the frame
    EXPECT_EQ(std::vector<int>({keptCalls, leavingCalls, objectCalls}), std::vector<int>({2, 2, 2}));
    f.world.step(0.02f);
    e.invoke();
    e.invoke(Value(3));
    EXPECT_EQ(std::vector<int>({keptCalls, leavingCalls, objectCalls}), std::vector<int>({4, 2, 2}));
    // A component removed on its own takes its listeners out of use as well.
    keeper.addComponent<Counter>();
    f.world.destroy(kept);
    f.world.step(0.02f);
    e.invoke();
    EXPECT_EQ(keptCalls, 4);
}

TEST(SceneEvent, AValueGoesToActionsWithoutAnArgumentOfTheirOwn) {
    WorldFixture f;
    registry().type<Rewirer>("Rewirer", [](TypeBuilder<Rewirer>& t) { t.op("Rewire", &Rewirer::Rewire); });
    SceneObject& o = f.world.createObject("O");
    Counter& c = o.addComponent<Counter>();
    Rewirer& r = o.addComponent<Rewirer>();
    SceneEvent e;
    r.event = &e;
    struct Case {
        const char* op;
        Value own;
        int hits, last;
    };
    // Each case fires the event with the value 7 and then without a value.
    const Case cases[] = {
        {"HitWith", Value{}, 2, 0},     // takes the value, then nothing: the argument's empty value
        {"HitWith", Value(5), 2, 5},    // its own argument both times
        {"Hit", Value{}, 2, 0},         // wants no argument: gets none
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.op) + " " + k.own.toText());
        c.hits = 0, c.last = 0;
        e.actions = {action(o, "Counter", k.op, k.own)};
        e.invoke(Value(7));
        if (k.own.isNull() && std::string(k.op) == "HitWith") {
            EXPECT_EQ(c.last, 7);
        }
        e.invoke();
        EXPECT_EQ(c.hits, k.hits);
        EXPECT_EQ(c.last, k.last);
    }
    // An action that rewires the event: the firing under way runs the list it started with.
    for (bool withValue : {false, true}) {
        SCOPED_TRACE(withValue);
        c.hits = 0, r.calls = 0;
        e.actions = {action(o, "Rewirer", "Rewire"), action(o, "Counter", "Hit"), action(o, "Counter", "HitWith")};
        if (withValue) e.invoke(Value(9));
        else e.invoke();
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(c.hits, 2);
        EXPECT_EQ(e.actions.size(), 8u);
        e.invoke();  // the new list's empty actions do nothing
        EXPECT_EQ(c.hits, 2);
    }
}

}  // namespace
