/*
 * Drives component coroutines and delayed calls through a small world, one fixed frame at a time,
 * and checks when they run and what ends them. Probe components write what happened to a log, a
 * counter or the shared journal, and the tests read those back. A routine runs to its first wait
 * inside startRoutine, and after that it moves on only inside world.step. So each test starts
 * something, steps a known number of frames and then compares.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/core/Registry.h"

using namespace coretest;

namespace {

struct Timed : Component {
    std::vector<std::string> log;
    int ticks = 0;
    Routine waitGame(float s) {
        log.push_back("begin");
        co_await seconds(s);
        // The stamp is in hundredths of a second, and adding 0.5 before the cut to int rounds it.
        // A sum of float steps that ends at 0.4999 gives 49.99 + 0.5, so it still reads 50.
        log.push_back("game@" + std::to_string(int(world().time().time * 100 + 0.5)));
    }
    Routine waitReal(float s) {
        co_await realSeconds(s);
        log.push_back("real@" + std::to_string(int(world().time().realTime * 100 + 0.5)));
    }
    Routine everyFrame() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine inner() {
        log.push_back("inner1");
        co_await seconds(0.1f);
        log.push_back("inner2");
    }
    Routine outer() {
        log.push_back("outer1");
        // The outer frame stays suspended until inner has run to its end, so "inner2" is logged
        // before "outer2".
        co_await inner();
        log.push_back("outer2");
    }
    Routine untilFlag(bool* flag) {
        // The lambda copies the pointer, not the bool, so the flag must stay alive for as long as
        // the routine waits on it.
        co_await waitUntil([flag] { return *flag; });
        log.push_back("flag");
    }
};

// Counts the frames of routines that are still alive: a routine's locals die with its frame.
struct Alive {
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
};

struct Nested : Component {
    int* alive = nullptr;  // outlives the component
    Routine leaf() {
        Alive a(alive);
        // Far longer than the frames the test steps, so the chain is still waiting when it is
        // ended from outside.
        co_await seconds(100);
    }
    Routine middle() {
        Alive a(alive);
        co_await leaf();
    }
    Routine top() {
        Alive a(alive);
        co_await middle();
    }
};

struct RoutineFixture : WorldFixture {
    // The world belongs to the base class, which is built first, so it already exists when this
    // initializer uses it.
    Timed& t = world.createObject("T").addComponent<Timed>();
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) world.step(dt);
    }
};

TEST(Routine, FirstStepRunsAtOnceAndGameSecondsFollowTheTimeScale) {
    struct Case {
        float scale;
        int frames;
        bool done;
    };
    // With 0.1 s frames and a wait of 0.5 s, scale 1 reaches 0.4 s after four frames and 0.5 s
    // after five. Scale 0 never gets there, and scale 2 has 0.6 s after three.
    for (const Case c : {Case{1, 4, false}, Case{1, 5, true}, Case{0, 50, false}, Case{2, 3, true}}) {
        RoutineFixture f;
        f.world.time().timeScale = c.scale;
        f.t.startRoutine("w", f.t.waitGame(0.5f));
        ASSERT_EQ(f.t.log.size(), 1u);  // "begin" ran inside startRoutine
        f.run(c.frames);
        EXPECT_EQ(f.t.log.size() == 2, c.done) << "scale " << c.scale << " frames " << c.frames;
        EXPECT_EQ(f.t.isRoutineRunning("w"), !c.done);
    }
}

TEST(Routine, RealSecondsRunDuringThePause) {
    RoutineFixture f;
    f.world.time().timeScale = 0;
    f.t.startRoutine("r", f.t.waitReal(0.3f));
    // Two frames make 0.2 s of real time, short of 0.3. The third completes the wait although game
    // time stands still.
    f.run(2);
    EXPECT_TRUE(f.t.log.empty());
    f.run(1);
    EXPECT_EQ(f.t.log, std::vector<std::string>{"real@30"});
}

TEST(Routine, NextFrameResumesOncePerFrameEvenWhenPaused) {
    RoutineFixture f;
    f.t.startRoutine("tick", f.t.everyFrame());
    EXPECT_EQ(f.t.ticks, 1);
    f.world.time().timeScale = 0;
    // One tick came from startRoutine itself and three more come from these frames, which makes 4.
    f.run(3);
    EXPECT_EQ(f.t.ticks, 4);
}

TEST(Routine, NestedRoutineRunsToItsEndFirst) {
    RoutineFixture f;
    f.t.startRoutine("o", f.t.outer());
    EXPECT_EQ(f.t.log, (std::vector<std::string>{"outer1", "inner1"}));
    // One frame of 0.1 s covers inner's whole wait, and outer resumes in that same frame rather
    // than one later.
    f.run(1);
    EXPECT_EQ(f.t.log, (std::vector<std::string>{"outer1", "inner1", "inner2", "outer2"}));
    EXPECT_FALSE(f.t.isRoutineRunning("o"));
}

TEST(Routine, StoppingAParentEndsTheRoutinesItWaitsOn) {
    // Every way a chain of three routines waiting on each other can end: every frame's locals
    // are destroyed, the nested ones' too.
    for (const std::string how : {"stop by name", "stop all", "deactivate", "destroy", "world ends"}) {
        SCOPED_TRACE(how);
        // Declared outside the block because the Alive destructors still write to it while the
        // fixture is being torn down.
        int alive = 0;
        {
            RoutineFixture f;
            Nested& n = f.world.createObject("N").addComponent<Nested>();
            n.alive = &alive;
            n.startRoutine("chain", n.top());
            f.run(2);
            // Proves that all three frames are suspended first; otherwise a count of 0 later would
            // show nothing.
            ASSERT_EQ(alive, 3);
            if (how == "stop by name") n.stopRoutines("chain");
            if (how == "stop all") n.stopRoutines();
            if (how == "deactivate") n.object().setActive(false);
            // destroy only marks the object, so a frame has to pass before it is gone. The comma
            // keeps both calls under the one if.
            if (how == "destroy") f.world.destroy(n.object()), f.run(1);
            if (how != "world ends") {
                EXPECT_EQ(alive, 0);
            }
        }
        EXPECT_EQ(alive, 0);
    }
}

TEST(Routine, StopByNameStopAllAndWaitUntil) {
    RoutineFixture f;
    bool flag = false;
    f.t.startRoutine("a", f.t.everyFrame());
    f.t.startRoutine("b", f.t.untilFlag(&flag));
    f.run(2);
    f.t.stopRoutines("a");
    const int ticks = f.t.ticks;
    f.run(2);
    EXPECT_EQ(f.t.ticks, ticks);
    EXPECT_TRUE(f.t.isRoutineRunning("b"));
    // The condition is looked at during a step, so setting the flag has no effect until the next
    // frame.
    flag = true;
    f.run(1);
    EXPECT_EQ(f.t.log, std::vector<std::string>{"flag"});
    f.t.startRoutine("a", f.t.everyFrame());
    f.t.startRoutine("c", f.t.everyFrame());
    f.t.stopRoutines();
    EXPECT_FALSE(f.t.isRoutineRunning("a"));
    EXPECT_FALSE(f.t.isRoutineRunning("c"));
}

TEST(Routine, EndsOnDeactivationAndRemovalButNotOnDisable) {
    struct Case {
        const char* what;
        bool stillRunning;
    };
    for (const Case c : {Case{"disable", true}, Case{"deactivate", false}, Case{"destroy", false}}) {
        RoutineFixture f;
        f.t.startRoutine("tick", f.t.everyFrame());
        const std::string what = c.what;
        if (what == "disable") f.t.setEnabled(false);
        if (what == "deactivate") f.t.object().setActive(false);
        // Taken before the object is destroyed, so that it can tell afterwards whether the
        // component still exists.
        Ref<Timed> ref(f.t);
        if (what == "destroy") f.world.destroy(f.t.object());
        f.run(2);
        // After "destroy" the reference f.t points at a removed component, so it is read only
        // while ref still resolves.
        if (ref) EXPECT_EQ(f.t.isRoutineRunning("tick"), c.stillRunning) << c.what;
        else EXPECT_FALSE(c.stillRunning);
    }
    // Starting on an inactive object does nothing.
    RoutineFixture f;
    f.t.object().setActive(false);
    f.t.startRoutine("tick", f.t.everyFrame());
    EXPECT_EQ(f.t.ticks, 0);
    EXPECT_FALSE(f.t.isRoutineRunning("tick"));
}

TEST(Invoke, DelayedCallsByNameFollowGameTimeAndDieWithTheObject) {
    WorldFixture f;
    auto& o = f.world.createObject("C");
    auto& c = o.addComponent<Counter>();
    c.invoke("Hit", 0.25f);
    EXPECT_TRUE(c.isInvoking("Hit"));
    f.world.step(0.1f);
    f.world.step(0.1f);
    EXPECT_EQ(c.hits, 0);
    f.world.step(0.1f);
    EXPECT_EQ(c.hits, 1);
    EXPECT_FALSE(c.isInvoking("Hit"));

    // Paused: never due.
    f.world.time().timeScale = 0;
    // Asked for while game time stands still: ten frames add nothing to the 0.05 s, then a single
    // running frame is enough.
    c.invoke("Hit", 0.05f);
    for (int i = 0; i < 10; ++i) f.world.step(0.1f);
    EXPECT_EQ(c.hits, 1);
    f.world.time().timeScale = 1;
    f.world.step(0.1f);
    EXPECT_EQ(c.hits, 2);

    // Repeating, cancelled by name.
    c.invokeRepeating("Hit", 0.1f, 0.1f);
    // The first call is due after 0.1 s and the next ones 0.1 s apart, so three frames take the
    // hits from 2 to 5.
    for (int i = 0; i < 3; ++i) f.world.step(0.1f);
    EXPECT_EQ(c.hits, 5);
    c.cancelInvoke("Hit");
    f.world.step(0.1f);
    EXPECT_EQ(c.hits, 5);

    // Removed objects drop their calls; an unknown name is refused at once.
    c.invoke("Hit", 0.1f);
    {
        LogCapture log;
        c.invoke("NoSuchOp", 0.1f);
        EXPECT_TRUE(log.contains("no operation 'NoSuchOp'"));
    }
    f.world.destroy(o);
    // This frame ends before the pending call is due at 0.1 s and removes the object; the next one
    // passes the due time with nobody left to call.
    f.world.step(0.05f);
    f.world.step(0.2f);
    EXPECT_EQ(f.world.objectCount(), 0u);
}

struct Noter : Component {
    void Note() { journal().push_back(object().name()); }
};

TEST(Invoke, DueCallsRunInTimeOrderThenInOrderOfAsking) {
    WorldFixture f;
    registry().type<Noter>("Noter", [](TypeBuilder<Noter>& t) { t.op("Note", &Noter::Note); });
    auto& a = f.world.createObject("A").addComponent<Noter>();
    auto& b = f.world.createObject("B").addComponent<Noter>();
    auto& c = f.world.createObject("C").addComponent<Noter>();
    // A asks first but is due last. B and C are due together, so the order of asking decides
    // between them.
    a.invoke("Note", 0.3f);
    b.invoke("Note", 0.1f);
    c.invoke("Note", 0.1f);
    f.world.step(0.1f);  // the frame cap: 0.1 s of game time a frame at most
    f.world.step(0.1f);
    f.world.step(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"B", "C", "A"}));
    journal().clear();
    a.invoke("Note", 0.2f);
    b.invoke("Note", 0.1f);
    f.world.step(0.1f);
    f.world.step(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"B", "A"}));
}

}  // namespace
