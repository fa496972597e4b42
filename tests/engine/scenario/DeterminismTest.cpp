// The same scenario on the real first level, run twice from a fresh start, leaves the whole
// world in the same state: every object's place and every registered field, to the bit.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "engine/core/TypeInfo.h"
#include "engine/scenario/Scenario.h"
#include "game/menu/FlowFixture.h"

namespace {

using namespace engine;

std::string exact(double d) {
    char b[40];
    std::snprintf(b, sizeof b, "%a", d);
    return b;
}

// A value written out exactly (numbers in hexadecimal floating point; objects by path).
std::string exactText(const Value& v) {
    if (std::holds_alternative<double>(v.v)) return exact(std::get<double>(v.v));
    if (v.isArray()) {
        std::string s = "(";
        for (const Value& e : v.array()) s += exactText(e) + ", ";
        return s + ")";
    }
    if (v.isMap()) {
        std::string s = "{";
        for (const auto& [k, e] : v.map()) s += k + ": " + exactText(e) + ", ";
        return s + "}";
    }
    if (const auto* ov = std::get_if<ObjectValue>(&v.v)) {
        const Object* o = detail::HandleTable::get(ov->handle);
        if (auto* so = dynamic_cast<const SceneObject*>(o)) return "object " + so->path();
        if (auto* c = dynamic_cast<const Component*>(o)) return c->type().name + " on " + c->object().path();
        return o ? "object" : "null";
    }
    return v.toText();
}

std::string vec(const Vec3& p) { return exact(p.x) + " " + exact(p.y) + " " + exact(p.z); }

// One line per object, component and field: enough to tell two runs apart anywhere.
std::string worldState(const World& w) {
    std::ostringstream out;
    out << "time " << exact(w.time().time) << " frame " << w.time().frameCount << " scene " << w.activeScene() << "\n";
    size_t fields = 0;
    w.forEachObject([&](SceneObject& o) {
        const Transform& t = o.transform();
        const Quat q = t.localRotation();
        out << o.path() << (o.activeSelf() ? " on" : " off") << " tag " << o.tag() << " layer " << o.layer() << " at "
            << vec(t.localPosition()) << " turn " << exact(q.w) << " " << exact(q.x) << " " << exact(q.y) << " "
            << exact(q.z) << " scale " << vec(t.localScale()) << "\n";
        for (const auto& c : o.components()) {
            out << "  " << c->type().name << (c->enabled() ? "" : " (disabled)") << "\n";
            for (const TypeInfo* ti = &c->type(); ti; ti = ti->base)
                for (const FieldInfo& f : ti->fields) {
                    out << "    " << f.name << " = " << exactText(f.get(c.get())) << "\n";
                    ++fields;
                }
        }
    });
    for (const std::string& name : registry().staticClassNames()) {
        const StaticClassInfo* s = registry().findStaticClass(name);
        for (const FieldInfo& f : s->fields) out << name << "." << f.name << " = " << exactText(f.get(nullptr)) << "\n";
    }
    out << fields << " component fields\n";
    return out.str();
}

class Determinism : public flowtest::FlowFixture {
protected:
    // Runs the scenario in this fixture's fresh world and returns the state it leaves.
    std::string runOnce(const std::string& scenario) {
        std::vector<std::string> errors;
        auto s = Scenario::load(scenario, errors);
        EXPECT_TRUE(s.has_value()) << (errors.empty() ? "" : errors.front());
        if (!s) return {};
        EXPECT_TRUE(world->loadSceneNow(0));
        std::ostringstream log;
        EXPECT_EQ(s->run(*world, flowtest::kDt, log), 0) << log.str();
        return worldState(*world);
    }
    // A second world from nothing, as the first one began.
    void restart() {
        TearDown();
        SetUp();
    }
};

TEST_F(Determinism, TheSameScenarioTwiceLeavesTheSameWorld) {
    // A walk on the first level with a monster that sees, chases and kills: input, physics,
    // navigation, animation, routines, delayed calls, the random draws of the spawners.
    const std::string scenario = std::string(MORV_TEST_DIR) + "/scenarios/enemies_sight_chase_kill.scn";
    const std::string first = runOnce(scenario);
    restart();
    const std::string second = runOnce(scenario);
    ASSERT_GT(first.size(), 10000u);  // the whole level, not an empty world
    EXPECT_NE(first.find("Level1/"), std::string::npos);
    if (first != second) {
        // Point at the first line that differs rather than printing both worlds.
        std::istringstream a(first), b(second);
        std::string la, lb;
        int line = 1;
        while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
        ADD_FAILURE() << "the runs differ from line " << line << ":\n  " << la << "\n  " << lb;
    }
}

}  // namespace
