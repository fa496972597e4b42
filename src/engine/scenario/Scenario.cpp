/*
 * Turns scenario text into a checked list of commands, then plays that list against a World. Each
 * line passes through splitScenarioLine and Parser::command, which looks up component types,
 * fields and operations in the registry, so a misspelt name is reported before anything runs. One
 * bad line makes Scenario::parse return nothing, so Runner reads its commands without repeating
 * those checks. Object paths are looked up only during the run, because objects can come and go as
 * the world steps. The world is stepped only in Runner::steps, so commands between two waits act
 * on the same moment.
 */
#include "engine/scenario/Scenario.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/ui/UiService.h"

namespace engine {

// Quotes and brackets stay on their tokens, because later code tells "5" from 5 by them. For
// example, set Door Mover offset (0, 7, 0) gives five tokens, the last one being the whole list.
// On an unclosed quote or list, error is filled and the result is empty. A blank line also gives
// an empty result, so the caller must look at error first.
std::vector<std::string> splitScenarioLine(const std::string& line, std::string& error) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A # starts a comment only where a token would begin. In the middle of a word, as in
        // door#2, it belongs to the word.
        if (i >= line.size() || line[i] == '#') break;
        if (line[i] == '"') {
            // The next quote always ends the text, since there is no escape for a quote inside it.
            // The + 1 in the substr below keeps the closing quote on the token.
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a quote is not closed";
                return {};
            }
            out.push_back(line.substr(i, end - i + 1));
            i = end + 1;
        } else if (line[i] == '(' || line[i] == '[') {
            // A list value may hold spaces: (0, 7, 0).
            const char close = line[i] == '(' ? ')' : ']';
            const size_t end = line.find(close, i + 1);
            if (end == std::string::npos) {
                error = std::string("a list is not closed with '") + close + "'";
                return {};
            }
            out.push_back(line.substr(i, end - i + 1));
            i = end + 1;
        } else {
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
            out.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return out;
}

static std::string unquote(const std::string& s) {
    // The length check keeps a lone quote character as it is: its front and back are the same
    // character, and stripping both would ask for a negative length.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// Splits a field's text into a name and a list of indices that are followed from left to right.
// For example, points[2].y gives the name points and the path 2, 1. Nothing is looked up here, so
// a true result says only that the text is well formed.
bool parseFieldAccess(const std::string& text, FieldAccess& out) {
    out = {};
    size_t i = 0;
    while (i < text.size() && text[i] != '[' && text[i] != '.') ++i;
    out.name = text.substr(0, i);
    if (out.name.empty()) return false;
    while (i < text.size()) {
        if (text[i] == '[') {
            const size_t end = text.find(']', i);
            // With end == i + 1 the brackets are empty. Refusing that here means the number
            // conversion below gets at least one digit.
            if (end == std::string::npos || end == i + 1) return false;
            const std::string num = text.substr(i + 1, end - i - 1);
            for (char c : num)
                if (c < '0' || c > '9') return false;
            out.path.push_back(std::stoi(num));
            i = end + 1;
        } else if (text[i] == '.') {
            if (i + 2 != text.size() && text[i + 2] != '[' && text[i + 2] != '.') return false;
            const char c = i + 1 < text.size() ? text[i + 1] : 0;
            // The letters are another way to write an index, for both points and colours: .y and
            // .g each give 1, the same as [1]. The access therefore does not remember which form
            // was used.
            const int idx = (c == 'x' || c == 'r') ? 0 : (c == 'y' || c == 'g') ? 1 : (c == 'z' || c == 'b') ? 2 : (c == 'w' || c == 'a') ? 3 : -1;
            if (idx < 0) return false;
            out.path.push_back(idx);
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

namespace {

// Holds what one parse needs in order to report errors. The errors list belongs to the caller and
// is only added to, so messages from the whole text gather in it. The methods that return false or
// null have called fail already, except vec3, whose caller writes the message.
struct Parser {
    std::string file;
    std::vector<std::string>& errors;
    int line = 0;
    size_t commandsSoFar = 0;  // commands read before this line

    void fail(const std::string& msg) { errors.push_back(file + ":" + std::to_string(line) + ": " + msg); }

    const TypeInfo* type(const std::string& name) {
        const TypeInfo* t = registry().findType(name);
        // Types marked objectType are in the same registry but are not components, so they get the
        // same answer as an unknown name.
        if (!t || t->objectType) {
            fail("unknown component '" + name + "'" + detail::editSuggestion(name, registry().typeNames()));
            return nullptr;
        }
        return t;
    }

    // Either c.staticClass or c.type must be set before this is called, since the name is looked
    // up there. On success the command holds a field pointer or the fieldIsEnabled flag, together
    // with the index path in c.access.
    bool field(ScenarioCommand& c, const std::string& text) {
        if (!parseFieldAccess(text, c.access)) {
            fail("malformed field '" + text + "' (write NAME, NAME[2] or NAME.y)");
            return false;
        }
        if (c.staticClass) {
            c.field = c.staticClass->field(c.access.name);
            if (!c.field) {
                std::vector<std::string> names;
                for (auto& f : c.staticClass->fields) names.push_back(f.name);
                fail(c.staticClass->name + " has no field '" + c.access.name + "'" + detail::editSuggestion(c.access.name, names));
                return false;
            }
            return true;
        }
        // The word enabled is handled before the type's own fields, because it is read and written
        // through the Component methods. A component field with that name would be hidden by it.
        // Static classes returned above, so for them it is an ordinary name.
        if (c.access.name == "enabled") {
            c.fieldIsEnabled = true;
            return true;
        }
        c.field = c.type->field(c.access.name);
        if (!c.field) {
            std::vector<std::string> names{"enabled"};
            // The names are gathered up the base chain, so a suggestion can also offer a field
            // that the component inherits.
            for (const TypeInfo* t = c.type; t; t = t->base)
                for (auto& f : t->fields) names.push_back(f.name);
            fail(c.type->name + " has no field '" + c.access.name + "'" + detail::editSuggestion(c.access.name, names));
            return false;
        }
        return true;
    }

    // Like field(), this needs the class or type to be set first. The OpInfo it stores is what the
    // argument count is checked against and what callArgs uses to read each argument.
    bool op(ScenarioCommand& c, const std::string& name) {
        const OpInfo* o = c.staticClass ? c.staticClass->op(name) : c.type->op(name);
        if (!o) {
            std::vector<std::string> names;
            if (c.staticClass)
                for (auto& x : c.staticClass->ops) names.push_back(x.name);
            else
                for (const TypeInfo* t = c.type; t; t = t->base)
                    for (auto& x : t->ops) names.push_back(x.name);
            fail((c.staticClass ? c.staticClass->name : c.type->name) + " has no operation '" + name + "'" + detail::editSuggestion(name, names));
            return false;
        }
        c.op = o;
        return true;
    }

    bool staticClass(ScenarioCommand& c, const std::string& name) {
        c.staticClass = registry().findStaticClass(name);
        if (!c.staticClass) fail("unknown class '" + name + "'" + detail::editSuggestion(name, registry().staticClassNames()));
        return c.staticClass != nullptr;
    }

    // A point written as a list of three numbers: (1, 0, 2.5).
    static bool vec3(const std::string& text, Vec3& out) {
        const Value v = parseValueText(text);
        if (!v.isArray() || v.array().size() != 3) return false;
        for (int i = 0; i < 3; ++i) {
            // A list such as (1, x, 2) stops here with out partly filled. That does no harm,
            // because the caller turns the whole command down on false.
            if (!v.array()[size_t(i)].isNumber()) return false;
            out[i] = float(v.array()[size_t(i)].number());
        }
        return true;
    }

    bool number(const std::string& s, double& out, bool integer) {
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        // The empty check is needed because strtod reads "" as 0 and leaves end on the terminator,
        // which would look like success. Text left after the number, as in 1.5s, is refused, and
        // so are infinity and NaN. When integer is set, 2.0 and 1e3 pass while 2.5 does not.
        if (s.empty() || *end != '\0' || !std::isfinite(out) || (integer && out != std::floor(out))) {
            fail("expected " + std::string(integer ? "a whole number" : "a number") + ", got '" + s + "'");
            return false;
        }
        return true;
    }

    bool compare(ScenarioCommand& c, const std::string& s) {
        auto o = parseCompareOp(s);
        if (!o) {
            fail("expected a comparison (== != < <= > >=), got '" + s + "'");
            return false;
        }
        c.compare = *o;
        return true;
    }

    // The limits count the verb as well: wait SECONDS has a count of 2. This has to run before
    // tokens are indexed, since t[1] and later ones may not exist.
    bool count(const std::vector<std::string>& t, size_t min, size_t max, const char* usage) {
        if (t.size() < min || t.size() > max) {
            fail(std::string("expected: ") + usage);
            return false;
        }
        return true;
    }

    // Parses one line's tokens into a command; false if the line is wrong.
    bool command(const std::vector<std::string>& raw, ScenarioCommand& c) {
        // Names, paths and numbers are read from the unquoted copy t. Values and call arguments
        // are taken from raw, where the quotes still show that a text was meant. The caller never
        // passes an empty list, so t[0] exists.
        std::vector<std::string> t;
        for (auto& r : raw) t.push_back(unquote(r));
        c.verb = t[0];
        const std::string& v = c.verb;
        if (v == "wait") {
            if (!count(t, 2, 2, "wait SECONDS")) return false;
            // fail returns nothing, so the comma expression reports the error and then yields
            // false. If number fails, the && stops there and the line gets one message, not two.
            return number(t[1], c.number, false) && (c.number >= 0 || (fail("wait needs a time of 0 or more"), false));
        }
        if (v == "frames") {
            if (!count(t, 2, 2, "frames N")) return false;
            return number(t[1], c.number, true) && (c.number >= 0 || (fail("frames needs a count of 0 or more"), false));
        }
        // Only the form is checked here. How many scenes there are is known by the world, so the
        // range is tested when the command runs.
        if (v == "load") return count(t, 2, 2, "load N") && number(t[1], c.number, true);
        if (v == "key") {
            if (!count(t, 3, 3, "key down|up|tap NAME")) return false;
            c.mode = t[1];
            if (c.mode != "down" && c.mode != "up" && c.mode != "tap") return fail("key needs down, up or tap, got '" + c.mode + "'"), false;
            auto k = keyFromName(t[2]);
            if (!k) return fail("unknown key '" + t[2] + "' (E, F, H, C, O, P, 1, 2, 3, Space, LeftShift, LeftControl, Escape, mouse0, mouse1 ...)"), false;
            c.key = int(*k);
            return true;
        }
        if (v == "axis") {
            if (!count(t, 3, 3, "axis NAME VALUE|clear")) return false;
            // The axis name goes into args. An empty mode means that number holds the value, while
            // mode clear means that number is unused.
            c.args = {t[1]};
            if (t[2] == "clear") return c.mode = "clear", true;
            return number(t[2], c.number, false);
        }
        // The raw input a recording writes: mouse motion, the cursor, the wheel, fingers, a
        // pointer press at a place of the screen, the frame time and the screen's size.
        if (v == "mouse" || v == "cursor" || v == "scroll" || v == "screen") {
            if (!count(t, 3, 3, (v + " X Y").c_str())) return false;
            double x = 0, y = 0;
            if (!number(t[1], x, false) || !number(t[2], y, false)) return false;
            // The two values share the Vec3 that expect position uses for its target. The z part
            // stays 0 and is not read by these commands.
            c.point = Vec3(float(x), float(y), 0);
            return true;
        }
        if (v == "touch") {
            if (!count(t, 5, 5, "touch ID X Y down|up")) return false;
            double id = 0, x = 0, y = 0;
            if (!number(t[1], id, true) || !number(t[2], x, false) || !number(t[3], y, false)) return false;
            c.mode = t[4];
            if (c.mode != "down" && c.mode != "up") return fail("touch needs down or up, got '" + c.mode + "'"), false;
            // The key member doubles as the finger's number here, and as the pointer's number in
            // the pointer X Y ID form. The verb decides how the runner reads it.
            c.key = int(id);
            c.point = Vec3(float(x), float(y), 0);
            return true;
        }
        if (v == "input") {
            if (!count(t, 2, 2, "input release") || t[1] != "release") return fail("expected: input release"), false;
            return true;
        }
        if (v == "dt") {
            if (!count(t, 2, 2, "dt SECONDS")) return false;
            // Zero is refused as well as negative times, because wait divides by the frame time to
            // get its number of steps.
            return number(t[1], c.number, false) && (c.number > 0 || (fail("dt needs a time above 0"), false));
        }
        if (v == "seed") {
            if (!count(t, 2, 2, "seed N")) return false;
            // Scenario::seed looks only at the first command, and the runner skips seed when it
            // meets it. A seed further down would therefore have no effect, so it is turned into
            // an error here.
            if (commandsSoFar != 0) return fail("seed must be the first command: the run is seeded before it starts"), false;
            return number(t[1], c.number, true) && (c.number >= 0 || (fail("seed needs a whole number of 0 or more"), false));
        }
        // The number of tokens separates the two forms of pointer: five for a place on the screen,
        // three for an object's path. A line of any other length falls to the form below, whose
        // usage text shows both.
        if (v == "pointer" && t.size() == 5) {
            c.mode = t[1];
            if (c.mode != "down" && c.mode != "up" && c.mode != "move") return fail("pointer at a place needs down, up or move, got '" + c.mode + "'"), false;
            double x = 0, y = 0, id = 0;
            if (!number(t[2], x, false) || !number(t[3], y, false) || !number(t[4], id, true)) return false;
            c.point = Vec3(float(x), float(y), 0);
            c.key = int(id);
            // The runner tells this form from the path form by this marker, since both have the
            // verb pointer and share the modes down and up.
            c.args = {"at"};
            return true;
        }
        if (v == "pointer") {
            if (!count(t, 3, 3, "pointer down|up|click PATH | pointer down|up|move X Y ID")) return false;
            c.mode = t[1];
            if (c.mode != "down" && c.mode != "up" && c.mode != "click") return fail("pointer needs down, up or click, got '" + c.mode + "'"), false;
            c.path = t[2];
            return true;
        }
        if (v == "hold" || v == "release") {
            if (!count(t, 2, 2, v == "hold" ? "hold PATH" : "release PATH")) return false;
            c.path = t[1];
            return true;
        }
        if (v == "call") {
            if (t.size() >= 2 && t[1] == "static") {
                // The order of the tests matters: op() looks in the class that staticClass() has
                // just stored, and each step runs only if the one before it passed. The count of 4
                // to 8 leaves room for up to four arguments.
                if (!count(t, 4, 8, "call static CLASS OP [ARG...]") || !staticClass(c, t[2]) || !op(c, t[3])) return false;
                c.mode = "static";
                // Arguments are kept as written, quotes included. How each one is read depends on
                // its ArgKind, which callArgs looks up at run time.
                c.raw.assign(raw.begin() + 4, raw.end());
            } else {
                if (!count(t, 4, 8, "call PATH COMPONENT OP [ARG...]")) return false;
                c.path = t[1];
                if (!(c.type = type(t[2])) || !op(c, t[3])) return false;
                c.raw.assign(raw.begin() + 4, raw.end());
            }
            // Every argument is written out: a missing one would silently be 0, false or "".
            if (c.raw.size() != c.op->args.size())
                return fail(c.op->name + " takes " + std::to_string(c.op->args.size()) + " argument(s), got " + std::to_string(c.raw.size())), false;
            return true;
        }
        if (v == "set") {
            if (t.size() >= 2 && t[1] == "static") {
                if (!count(t, 5, 5, "set static CLASS FIELD VALUE") || !staticClass(c, t[2]) || !field(c, t[3])) return false;
                c.mode = "static";
                // The raw token is stored because its meaning depends on the value the field holds
                // at the time. parseFor settles that when the command runs.
                c.value = raw[4];
                return true;
            }
            if (!count(t, 5, 5, "set PATH COMPONENT FIELD VALUE")) return false;
            c.path = t[1];
            if (!(c.type = type(t[2])) || !field(c, t[3])) return false;
            c.value = raw[4];
            return true;
        }
        if (v == "expect") {
            if (t.size() < 2) return fail("expect what?"), false;
            // The words static, active, exists, scene, position and file are tested before the
            // general form. An object whose whole path is one of these words cannot be named
            // directly after expect.
            const std::string& m = t[1];
            if (m == "static") {
                c.mode = m;
                if (!count(t, 6, 6, "expect static CLASS FIELD OP VALUE") || !staticClass(c, t[2]) || !field(c, t[3]) || !compare(c, t[4])) return false;
                c.value = raw[5];
                return true;
            }
            if (m == "active" || m == "exists") {
                c.mode = m;
                if (!count(t, 4, 4, m == "active" ? "expect active PATH true|false" : "expect exists PATH true|false")) return false;
                c.path = t[2];
                if (t[3] != "true" && t[3] != "false") return fail("expected true or false, got '" + t[3] + "'"), false;
                c.value = t[3];
                return true;
            }
            if (m == "scene") {
                c.mode = m;
                return count(t, 4, 4, "expect scene OP N") && compare(c, t[2]) && number(t[3], c.number, true);
            }
            if (m == "position") {
                c.mode = m;
                if (!count(t, 6, 6, "expect position PATH near (X, Y, Z) RADIUS")) return false;
                c.path = t[2];
                if (t[3] != "near") return fail("expected near, got '" + t[3] + "'"), false;
                if (!vec3(raw[4], c.point)) return fail("expected a point like (1, 0, 2.5), got '" + raw[4] + "'"), false;
                return number(t[5], c.number, false) && (c.number >= 0 || (fail("the radius must be 0 or more"), false));
            }
            if (m == "file") {
                c.mode = m;
                if (!count(t, 4, 4, "expect file RELATIVE-PATH exists|missing")) return false;
                c.path = t[2];
                // The runner appends this path to the data folder, so a leading slash or a step
                // upwards would not fit the command's meaning. The search is for two dots
                // anywhere, so a name such as a..b is refused too.
                if (c.path.empty() || c.path.front() == '/' || c.path.find("..") != std::string::npos)
                    return fail("the file path must be relative to the data folder, without '..'"), false;
                if (t[3] != "exists" && t[3] != "missing") return fail("expected exists or missing, got '" + t[3] + "'"), false;
                c.value = t[3];
                return true;
            }
            if (!count(t, 6, 6, "expect PATH COMPONENT FIELD OP VALUE")) return false;
            c.path = t[1];
            if (!(c.type = type(t[2])) || !field(c, t[3]) || !compare(c, t[4])) return false;
            c.value = raw[5];
            return true;
        }
        if (v == "print") {
            if (t.size() == 3 && t[1] == "position") {
                c.mode = "position";
                c.path = t[2];
                return true;
            }
            if (t.size() == 4 && t[1] == "static") {
                c.mode = "static";
                return staticClass(c, t[2]) && field(c, t[3]);
            }
            // A line of four tokens is read as a field only if its third token is a registered
            // component. So print the gate opened stays plain text as long as no component is
            // called gate. Once the type matches, a wrong field name is an error and does not turn
            // the line back into text.
            if (t.size() == 4 && registry().findType(t[2]) && !registry().findType(t[2])->objectType) {
                c.mode = "field";
                c.path = t[1];
                c.type = registry().findType(t[2]);
                return field(c, t[3]);
            }
            c.mode = "text";
            // Tokens are joined by single spaces with their outer quotes removed, so wider gaps
            // survive only inside quotes. A bare print leaves the value empty and writes an empty
            // line.
            for (size_t i = 1; i < t.size(); ++i) c.value += (i > 1 ? " " : "") + t[i];
            return true;
        }
        fail("unknown command '" + v + "' (wait, frames, key, axis, pointer, hold, release, call, set, expect, load, print)");
        return false;
    }
};

}  // namespace

// Reads the whole file into memory and leaves the rest to parse(), with the path as the name shown
// in messages. A file that cannot be opened adds one error and gives no scenario.
std::optional<Scenario> Scenario::load(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot open the scenario");
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(path, ss.str(), errors);
}

// Goes on after a bad line, so one pass reports the mistakes of the whole text. The result is all
// or nothing: if any error was added, even the good commands are dropped.
std::optional<Scenario> Scenario::parse(const std::string& name, const std::string& text, std::vector<std::string>& errors) {
    Scenario s;
    s.file_ = name;
    Parser p{name, errors};
    // The caller's list may hold messages from earlier work, so success is judged by whether it
    // grew and not by whether it is empty.
    const size_t before = errors.size();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++p.line;
        std::string err;
        auto tokens = splitScenarioLine(line, err);
        if (!err.empty()) {
            p.fail(err);
            continue;
        }
        if (tokens.empty()) continue;
        ScenarioCommand c;
        c.line = p.line;
        // The source line is kept for Runner::fail, which prints it under the message. A trailing
        // carriage return, from a file with Windows line ends, would spoil that output.
        c.text = line;
        while (!c.text.empty() && (c.text.back() == '\r' || c.text.back() == ' ')) c.text.pop_back();
        if (p.command(tokens, c)) s.commands_.push_back(std::move(c));
        // Raised even when the command was wrong, so a seed that follows a faulty command still
        // gets the message about its place.
        ++p.commandsSoFar;
    }
    if (errors.size() != before) return std::nullopt;
    return s;
}

// ---- running ----

namespace {

// The state of one run. dt starts as the caller's frame time and can be changed by the dt command,
// and failures grows through fail(). The world, stream and file name are references, so they must
// outlive the runner.
struct Runner {
    World& world;
    float dt;
    std::ostream& out;
    const std::string& file;
    int failures = 0;

    // Records a failure but does not stop the run. Later commands still execute, so one failed
    // check can bring others with it.
    void fail(const ScenarioCommand& c, const std::string& msg) {
        ++failures;
        out << file << ":" << c.line << ": " << msg << "\n    " << c.text << "\n";
    }

    // A path can start with tag: or type:, and rfind with position 0 tests for just such a start.
    // With report false a missing object is an ordinary answer, which expect exists needs;
    // otherwise it counts as a failure and callers only have to return on null.
    SceneObject* find(const ScenarioCommand& c, const std::string& path, bool report = true) {
        SceneObject* o = nullptr;
        if (path.rfind("tag:", 0) == 0) {
            o = world.findWithTag(path.substr(4));
        } else if (path.rfind("type:", 0) == 0) {
            const TypeInfo* t = registry().findType(path.substr(5));
            if (t) {
                // The narrower search comes first, and the one with the flag set to true runs only
                // if it found nothing. Among several matches the first in the list is taken. An
                // unknown type name leaves o null and ends in the usual message.
                auto active = world.findComponentsOfType(*t, false);
                if (!active.empty()) o = &active.front()->object();
                else {
                    auto all = world.findComponentsOfType(*t, true);
                    if (!all.empty()) o = &all.front()->object();
                }
            }
        } else {
            o = world.findPathAny(path);
        }
        if (!o && report) fail(c, "no object found at '" + path + "'");
        return o;
    }

    Component* component(const ScenarioCommand& c) {
        SceneObject* o = find(c, c.path);
        if (!o) return nullptr;
        // isA also accepts derived types, so naming a base component finds the first component on
        // the object that derives from it.
        for (auto& comp : o->components())
            if (comp->type().isA(*c.type)) return comp.get();
        fail(c, "'" + o->path() + "' has no component " + c.type->name);
        return nullptr;
    }

    // Reads FIELD with its index path; error text when an index is out of range.
    bool readField(const ScenarioCommand& c, const Object* self, Value& out, std::string& error) {
        // The cast relies on the parser: fieldIsEnabled is set only for component commands, never
        // for a static class. With a static field, self is null and the getter is called with
        // that.
        if (c.fieldIsEnabled) out = static_cast<const Component*>(self)->enabled();
        else out = c.field->get(self);
        for (int i : c.access.path) {
            if (!out.isArray() || size_t(i) >= out.array().size()) {
                error = "index " + std::to_string(i) + " is out of range of " + out.toText();
                return false;
            }
            // The element goes through a separate value because it lives inside out. Assigning it
            // to out directly could destroy the array while it is still being read.
            Value next = out.array()[size_t(i)];
            out = std::move(next);
        }
        return true;
    }

    // Reads a token in the light of the value it will replace or be compared with. If the field
    // holds text, the bare token 12 becomes the text 12 and not a number, while a null stays null.
    // A reference to an object that is found becomes its handle, so it can be matched with a
    // stored reference; one that is not found is passed on as parsed.
    Value parseFor(const Value& current, const std::string& token) {
        Value v = parseValueText(token);
        if (current.isString() && !v.isString() && !v.isNull()) return Value(token.front() == '"' ? token.substr(1, token.size() - 2) : token);
        if (std::holds_alternative<RefPath>(v.v)) {
            SceneObject* o = world.findPathAny(std::get<RefPath>(v.v).path);
            if (o) return ObjectValue{o->handle()};
        }
        return v;
    }

    void writeField(const ScenarioCommand& c, Object* self) {
        if (c.fieldIsEnabled) {
            Value v = parseValueText(c.value);
            if (!v.isBool()) return fail(c, "enabled takes true or false");
            static_cast<Component*>(self)->setEnabled(std::get<bool>(v.v));
            return;
        }
        // The setter takes the field's whole value, so a single element is changed by reading all
        // of it, replacing one slot and writing it back. Setting offset.y to 3 on (1, 2, 5) writes
        // (1, 3, 5). slot points into whole, so whole must not be reassigned in between.
        Value whole = c.field->get(self);
        Value* slot = &whole;
        for (int i : c.access.path) {
            if (!slot->isArray() || size_t(i) >= slot->array().size())
                return fail(c, "index " + std::to_string(i) + " is out of range of " + slot->toText());
            slot = &slot->array()[size_t(i)];
        }
        *slot = parseFor(*slot, c.value);
        DecodeContext ctx = world.immediateContext();
        // An empty text from the setter means success; anything else is the reason the value was
        // refused.
        if (auto err = c.field->set(self, whole, ctx); !err.empty()) fail(c, "cannot set " + c.access.name + ": " + err);
    }

    void expectField(const ScenarioCommand& c, const Object* self) {
        Value actual;
        std::string err;
        if (!readField(c, self, actual, err)) return fail(c, err);
        // The expected value is parsed against the actual one, so both sides have matching kinds
        // where the token allows it. compareValues can still give no answer for a pair, which is
        // reported apart from a comparison that came out false.
        const Value expected = parseFor(actual, c.value);
        auto r = compareValues(actual, c.compare, expected);
        if (!r) return fail(c, "cannot compare " + actual.toText() + " with " + expected.toText());
        if (!*r) fail(c, "expect failed: expected " + c.access.name + " " + opText(c.compare) + " " + expected.toText() + ", actual " + actual.toText());
    }

    static const char* opText(CompareOp o) {
        switch (o) {
            case CompareOp::Eq: return "==";
            case CompareOp::Ne: return "!=";
            case CompareOp::Lt: return "<";
            case CompareOp::Le: return "<=";
            case CompareOp::Gt: return ">";
            case CompareOp::Ge: return ">=";
        }
        return "?";
    }

    // The parser has made sure that raw and the operation's args have the same length, so indexing
    // by i holds. Tokens are never empty, which is why front() can be used without a test.
    std::vector<Value> callArgs(const ScenarioCommand& c) {
        std::vector<Value> args;
        for (size_t i = 0; i < c.raw.size(); ++i) {
            const ArgKind k = c.op->args[i];
            if (k == ArgKind::Object) {
                SceneObject* o = find(c, c.raw[i].front() == '"' ? c.raw[i].substr(1, c.raw[i].size() - 2) : c.raw[i]);
                // An object that is not found has already been counted as a failure by find. An
                // empty value takes its place, so the later arguments keep their positions and the
                // call still goes ahead.
                args.push_back(o ? Value(ObjectValue{o->handle()}) : Value{});
            } else if (k == ArgKind::String) {
                args.push_back(c.raw[i].front() == '"' ? c.raw[i].substr(1, c.raw[i].size() - 2) : c.raw[i]);
            } else {
                args.push_back(parseValueText(c.raw[i]));
            }
        }
        return args;
    }

    // The flags choose which parts of a press are sent; a click sets all three. An object with a
    // place on the canvas goes through UiService, while others have their components' handlers
    // called directly.
    void pointer(const ScenarioCommand& c, bool down, bool up, bool click) {
        SceneObject* o = find(c, c.path);
        if (!o) return;
        if (!o->activeInHierarchy()) return fail(c, "'" + c.path + "' is not active: a player could not press it");
        // An object laid out on a canvas is pressed where a player would press it: at its
        // centre, through the pointer routing, so whatever covers it (the fade) takes the press.
        if (UiService* ui = world.service<UiService>()) {
            if (auto centre = ui->centerOf(*o)) {
                SceneObject* receiver = ui->receiverAt(*centre);
                // The press counts as reaching the object if the receiver is the object itself, a
                // part inside it or a parent around it, such as a button whose label was named.
                // Only a down is stopped by a cover. An up is still delivered, so a press can end
                // after something has moved in front.
                if (receiver != o && !(receiver && (receiver->transform().isChildOf(*o) || o->transform().isChildOf(*receiver)))) {
                    if (down) return fail(c, "'" + c.path + "' is covered by '" + (receiver ? receiver->path() : std::string("nothing that takes a press")) + "': a player could not press it");
                }
                if (down) ui->pointerDown(*centre);
                if (up) ui->pointerUp(*centre);
                return;
            }
        }
        // Handles are collected in place of pointers because a handler may destroy components or
        // change the object's list. Each handle is looked up again just before its call, and a
        // component that is gone or disabled by then is skipped.
        std::vector<Handle> comps;
        for (auto& comp : o->components()) comps.push_back(comp->handle());
        PointerEvent ev;
        auto each = [&](void (Component::*fn)(const PointerEvent&)) {
            for (Handle h : comps)
                if (auto* comp = dynamic_cast<Component*>(detail::HandleTable::get(h)))
                    if (comp->isActiveAndEnabled()) (comp->*fn)(ev);
        };
        if (down) each(&Component::onPointerDown);
        if (up) each(&Component::onPointerUp);
        if (click) each(&Component::onPointerClick);
    }

    // Uses the current dt member, so a dt command affects every later step. A count of 0 does
    // nothing.
    void steps(long n) {
        for (long i = 0; i < n; ++i) world.step(dt);
    }

    // Picks the action by verb and treats whatever is left as an expect. That works because the
    // parser accepts no other verbs; a new one needs a branch here before the expect part.
    void run(const ScenarioCommand& c) {
        const std::string& v = c.verb;
        Input& in = input(world);
        // Seconds are rounded to the nearest number of steps, but at least one is made. At 1/60 of
        // a second, wait 0.5 makes 30 steps and wait 0 makes one, unlike frames 0, which makes
        // none. After dt 0.02, wait 1 makes 50.
        if (v == "wait") return steps(std::max(1L, std::lround(c.number / dt)));
        if (v == "frames") return steps(long(c.number));
        if (v == "load") {
            if (c.number < 0 || c.number >= world.allSceneCount())
                return fail(c, "scene " + std::to_string(int(c.number)) + " cannot be loaded: " + world.sceneListText());
            world.loadScene(int(c.number));
            return;
        }
        if (v == "key") {
            const Key k = Key(c.key);
            // For a tap, both the press and the release are set before the next step. A key that
            // should stay down over several frames needs down, a wait and then up.
            if (c.mode == "down") in.setKey(k, true);
            else if (c.mode == "up") in.setKey(k, false);
            else in.setKey(k, true), in.setKey(k, false);
            return;
        }
        if (v == "axis") return c.mode == "clear" ? in.clearAxis(c.args[0]) : in.setAxis(c.args[0], float(c.number));
        if (v == "mouse") return in.addMouseDelta({c.point.x, c.point.y});
        if (v == "cursor") return in.setPointerPosition({c.point.x, c.point.y});
        if (v == "scroll") return in.addScroll({c.point.x, c.point.y});
        if (v == "touch") return in.setTouch(c.key, {c.point.x, c.point.y}, c.mode == "down");
        if (v == "input") return in.releaseAll();
        if (v == "dt") return void(dt = float(c.number));
        if (v == "seed") return;  // read before the run starts
        if (v == "screen") {
            // The size is given to both services that keep one. Screen holds whole pixels, so a
            // fraction is cut off there, while the interface gets the value as written. Either
            // service may be absent.
            if (Screen* screen = world.service<Screen>()) {
                screen->width = int(c.point.x);
                screen->height = int(c.point.y);
            }
            if (UiService* ui = world.service<UiService>()) ui->setScreenSize({c.point.x, c.point.y});
            return;
        }
        // Must come before the general pointer branch below, which would otherwise take these
        // commands and look for an object at an empty path.
        if (v == "pointer" && !c.args.empty() && c.args[0] == "at") {
            UiService* ui = world.service<UiService>();
            if (!ui) return fail(c, "no interface to press on");
            const Vec2 at{c.point.x, c.point.y};
            if (c.mode == "down") ui->pointerDown(at, c.key);
            else if (c.mode == "up") ui->pointerUp(at, c.key);
            else ui->pointerMove(at, c.key);
            return;
        }
        // The flags come from the mode by exclusion: down gives a press only, up gives a release
        // only, and click is neither of them, so it gives both and the click as well.
        if (v == "pointer") return pointer(c, c.mode != "up", c.mode != "down", c.mode == "click");
        if (v == "hold") return pointer(c, true, false, false);
        if (v == "release") return pointer(c, false, true, false);
        if (v == "call") {
            // Arguments are resolved before the component is looked up, so a missing argument
            // object is reported even when the target is missing too.
            const auto args = callArgs(c);
            if (c.staticClass) return c.op->call(nullptr, args);
            if (Component* comp = component(c)) c.op->call(comp, args);
            return;
        }
        if (v == "set") {
            if (c.staticClass) return writeField(c, nullptr);
            if (Component* comp = component(c)) writeField(c, comp);
            return;
        }
        if (v == "print") {
            if (c.mode == "position") {
                if (SceneObject* o = find(c, c.path)) {
                    const Vec3 p = o->transform().position();
                    out << c.path << " at (" << p.x << ", " << p.y << ", " << p.z << "), facing " << o->transform().eulerAngles().y
                        << " degrees\n";
                }
                return;
            }
            if (c.mode == "text") out << c.value << "\n";
            else {
                // For a static field self stays null, as the getter expects. For a component field
                // null means the lookup failed and was reported, hence the separate test two lines
                // below.
                const Object* self = nullptr;
                if (c.mode == "field") self = component(c);
                if (c.mode == "field" && !self) return;
                Value val;
                std::string err;
                if (!readField(c, self, val, err)) return fail(c, err);
                out << c.access.name << " = " << val.toText() << "\n";
            }
            return;
        }
        // expect
        if (c.mode == "static") return expectField(c, nullptr);
        if (c.mode == "active") {
            SceneObject* o = find(c, c.path);
            // A missing object fails the check even when false was expected. To test that
            // something is gone, a scenario has to use expect exists.
            if (!o) return;
            const bool want = c.value == "true";
            if (o->activeInHierarchy() != want)
                fail(c, std::string("expect failed: expected '") + c.path + "' active " + c.value + ", actual " + (o->activeInHierarchy() ? "true" : "false"));
            return;
        }
        if (c.mode == "exists") {
            SceneObject* o = find(c, c.path, false);
            const bool want = c.value == "true";
            if ((o != nullptr) != want)
                fail(c, std::string("expect failed: expected '") + c.path + "' to " + (want ? "exist" : "be gone") + ", actual " + (o ? "exists" : "missing"));
            return;
        }
        if (c.mode == "position") {
            SceneObject* o = find(c, c.path);
            if (!o) return;
            const Vec3 p = o->transform().position();
            const float d = glm::length(p - c.point);
            // A distance equal to the radius passes. A radius of 0 therefore asks for the exact
            // position.
            if (d > c.number) {
                std::ostringstream m;
                m << "expect failed: expected '" << c.path << "' within " << c.number << " m of (" << c.point.x << ", " << c.point.y << ", "
                  << c.point.z << "), actual (" << p.x << ", " << p.y << ", " << p.z << "), " << d << " m away";
                fail(c, m.str());
            }
            return;
        }
        if (c.mode == "scene") {
            auto r = compareValues(Value(world.activeScene()), c.compare, Value(int(c.number)));
            // No result from the comparison counts as a failure, just like a false one.
            if (!r || !*r)
                fail(c, std::string("expect failed: expected scene ") + opText(c.compare) + " " + std::to_string(int(c.number)) + ", actual " + std::to_string(world.activeScene()));
            return;
        }
        if (c.mode == "file") {
            const bool exists = std::filesystem::exists(world.environment().dataDir + "/" + c.path);
            const bool want = c.value == "exists";
            if (exists != want)
                fail(c, "expect failed: expected " + c.path + " " + c.value + ", actual " + (exists ? "exists" : "missing") + " (in " + world.environment().dataDir + ")");
            return;
        }
        // The general form leaves mode empty, so it gets past all the tests above and ends here.
        // If the component is missing, component() has reported it and nothing is compared.
        if (Component* comp = component(c)) expectField(c, comp);
    }
};

}  // namespace

// Gives the seed without running anything, so the caller can seed the world before it starts;
// run() itself does not apply it. The parser has checked that the number is whole and not
// negative, so the cast keeps its sign. No seed command gives an empty result, which differs from
// a seed of 0.
std::optional<unsigned long long> Scenario::seed() const {
    if (!commands_.empty() && commands_.front().verb == "seed") return (unsigned long long)(commands_.front().number);
    return std::nullopt;
}

// Plays the commands in order and returns the number of failures, with 0 meaning that all went
// well. A frame time of 0 or less becomes 1/60, which also keeps wait from dividing by zero. The
// changing state lives in the local Runner, so the scenario stays as it was and can be run again.
int Scenario::run(World& world, float dt, std::ostream& out) const {
    Runner r{world, dt > 0 ? dt : 1.0f / 60.0f, out, file_};
    for (const auto& c : commands_) r.run(c);
    return r.failures;
}

}  // namespace engine
