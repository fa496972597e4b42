// Scenario files: one command a line, run by the headless runner against a world.
//
//   # comments; quote a PATH that has spaces: "All MENU/GAME_OVER"
//   wait SECONDS | frames N | load N
//   key down|up|tap NAME | axis NAME VALUE
//   pointer down|up|click PATH | hold PATH | release PATH
//   call PATH COMPONENT OP [ARG...] | call static CLASS OP [ARG...]
//   set PATH COMPONENT FIELD VALUE | set static CLASS FIELD VALUE
//   expect PATH COMPONENT FIELD OP VALUE | expect static CLASS FIELD OP VALUE
//   expect active PATH true|false | expect exists PATH true|false
//   expect scene OP N | expect file RELATIVE-PATH exists|missing
//   print TEXT... | print PATH COMPONENT FIELD | print static CLASS FIELD
//   what a recording writes: seed N (first) | dt SECONDS | screen W H | mouse DX DY
//   cursor X Y | scroll X Y | touch ID X Y down|up | pointer down|up|move X Y ID
//   axis NAME clear | input release
//
// PATH: an object path from the scene root (inactive objects too), tag:TAG (the first active
// object with that tag) or type:COMPONENT (the first object that has one, active ones first).
// FIELD may index a list and take a vector component: _leveldetaleGet[2], _pos.y. Every
// component has the field `enabled`. OP: == != < <= > >=.
// The whole file is checked before anything runs: a malformed line, an unknown component,
// field or operation is an error with file:line. A failed expect prints file:line, expected
// and actual, and the run goes on; the run fails if any command failed.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct FieldInfo;
struct OpInfo;
struct StaticClassInfo;
struct TypeInfo;

struct FieldAccess {
    std::string name;
    std::vector<int> path;  // list indexes and vector components (x=0 y=1 z=2 w=3)
};

struct ScenarioCommand {
    int line = 0;
    std::string text;                // the line as written
    std::string verb;                // wait, frames, key, axis, pointer, hold, release, call, set, expect, load, print
    std::string mode;                // down/up/tap/click, static, active, exists, scene, file, position, field, text
    std::vector<std::string> args;   // raw tokens after verb (and mode), quotes removed
    std::vector<std::string> raw;    // same tokens as written (quotes kept), for values
    std::string path;
    const TypeInfo* type = nullptr;
    const StaticClassInfo* staticClass = nullptr;
    const FieldInfo* field = nullptr;  // null with fieldIsEnabled
    bool fieldIsEnabled = false;
    FieldAccess access;
    const OpInfo* op = nullptr;
    CompareOp compare = CompareOp::Eq;
    std::string value;               // value token as written
    double number = 0;
    Vec3 point{0};                   // expect position: where
    int key = 0;
};

class Scenario {
public:
    // Reads and checks a scenario file; nullopt with every error (file:line: ...) listed.
    static std::optional<Scenario> load(const std::string& path, std::vector<std::string>& errors);
    static std::optional<Scenario> parse(const std::string& name, const std::string& text, std::vector<std::string>& errors);

    // Runs every command, stepping the world `dt` seconds a frame. Returns the failed count.
    int run(World& world, float dt, std::ostream& out) const;
    const std::vector<ScenarioCommand>& commands() const { return commands_; }
    // The seed a recorded run starts with (its first command, `seed N`), if it has one.
    std::optional<unsigned long long> seed() const;
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<ScenarioCommand> commands_;
};

// Splits a line into tokens; "quoted text" is one token (quotes kept).
std::vector<std::string> splitScenarioLine(const std::string& line, std::string& error);
// Parses FIELD[index].x into a name and an access path; false if malformed.
bool parseFieldAccess(const std::string& text, FieldAccess& out);

}  // namespace engine
