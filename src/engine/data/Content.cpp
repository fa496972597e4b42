/*
 * Turns JSON content files into descriptions of a project, its scenes and its templates,
 * collecting messages with file and place rather than stopping at the first bad value. Text goes
 * through readJson into a json tree; loadProject reads that into a Project, while ContentLoader
 * hands scene and template trees to an ObjectParser, which fills ObjectDesc trees and uses toValue
 * for field values. Parser and loader call each other: an object that names a template calls
 * findTemplate, which parses that template with a new parser and caches the outcome. The project
 * has to be loaded first, since its directory, tags and layers are used for the rest. Callers pass
 * one growing error list, so success is judged by whether it grew during the call.
 */
#include "engine/data/Content.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {

using json = nlohmann::json;

namespace {

// The phrases carry their own article because they end messages of the form "expected ..., got
// ...". Both integer types share one phrase, since the sign of a number is no help in a message
// about its kind.
std::string kindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Escapes a key for use as one step of a JSON pointer, where '/' separates steps and '~' starts an
// escape. Going through the input once, character by character, keeps the '~' of an added escape
// from being escaped again: "a/b~c" becomes "a~1b~0c".
std::string escapePointer(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// How deep objects and lists may nest in a content file. The real files nest less than 20
// levels; the loader walks a file once per level, so a limit keeps a hostile file from
// exhausting the stack.
constexpr std::size_t kMaxJsonDepth = 100;

// Counts from 1, in bytes, so a character of several bytes advances the column by more than one.
// For the text "ab", newline, "cd" and byte 4, the newline resets the column, 'c' advances it, and
// the result is "2:2", the place of 'd'. An offset past the end gives the end of the text.
std::string lineAndColumn(const std::string& text, std::size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') ++line, col = 1;
        else ++col;
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// nlohmann's document builder with three checks of its own: nesting depth, repeated keys
// (which would silently keep the last value) and numbers beyond a double, each reported with
// the JSON pointer of the place instead of an exception.
class CheckedBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
    using Base = nlohmann::detail::json_sax_dom_parser<json>;

public:
    // The false turns off exceptions in the base, so errors arrive as a false return. The text is
    // kept by reference for parse_error to search, so it must outlive the builder.
    CheckedBuilder(json& out, const std::string& text) : Base(out, false), text_(text) {}

    std::string problem;        // empty while all is well
    std::size_t problemAt = 0;  // byte offset, when `positioned`
    bool positioned = false;
    bool syntax = false;        // the problem is the JSON syntax itself

    // In these handlers value() runs before the base call and returns true; it is there to count
    // the item in the enclosing list, so that pointer() is right if a later step fails.
    bool null() { return value() && Base::null(); }
    bool boolean(bool v) { return value() && Base::boolean(v); }
    bool number_integer(json::number_integer_t v) { return value() && Base::number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value() && Base::number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) { return value() && Base::number_float(v, s); }
    bool string(std::string& v) { return value() && Base::string(v); }
    // The order matters: value() counts this object in the list that holds it, and only then does
    // open() push the new frame. The other way round, the count would go to the new frame and the
    // pointers of the outer list would be wrong.
    bool start_object(std::size_t n) { return value() && open(false) && Base::start_object(n); }
    bool start_array(std::size_t n) { return value() && open(true) && Base::start_array(n); }
    bool end_object() { return close() && Base::end_object(); }
    bool end_array() { return close() && Base::end_array(); }
    // A key arrives only inside an object, so there is a frame to look at. It is stored before the
    // search for a repeat, so that pointer() names the repeated key and not the one before it.
    bool key(std::string& k) {
        Frame& f = frames_.back();
        f.key = k;
        // Objects have a handful of keys: a linear search beats a hash set here.
        if (std::find(f.keys.begin(), f.keys.end(), k) != f.keys.end()) {
            return fail("the key '" + clipped(k) + "' appears twice in one object");
        }
        f.keys.push_back(k);
        return Base::key(k);
    }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        // The place of the token that failed: where it starts, not where the reader stopped.
        const std::size_t start = text_.rfind(token, at);
        problemAt = token.empty() || start == std::string::npos ? at : start;
        positioned = true;
        if (e.id == 406) {  // a number beyond a double, where the next item would be
            // The number was refused before number_float could count it. Counting it here makes
            // pointer() right: for the third item of a list the index goes from 2 to 3, and
            // pointer() takes one off to give "/2".
            value();
            return fail("the number " + clipped(token) + " is out of range");
        }
        syntax = true;
        std::string what = e.what();
        // Cuts the library's prefix, which holds its exception name and its own line and column,
        // because readJson puts a position in front itself. The search for "parse error" before
        // the first ": " leaves a message of another form whole.
        if (auto p = what.find(": "); p != std::string::npos && what.rfind("parse error", p) != std::string::npos) what = what.substr(p + 2);
        if (what.size() > 200) what = what.substr(0, 200) + "...";
        // The quoted input may be broken UTF-8 (the very error): the log line must not be.
        for (char& c : what) c = static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
        problem = what;
        return false;
    }

    // The JSON pointer of the value being read, shortened when it is very long.
    std::string pointer() const {
        std::string p;
        for (const Frame& f : frames_) {
            if (p.size() > 160) return p + "/...";
            p += "/" + (f.array ? std::to_string(f.index - 1) : escapePointer(clipped(f.key)));
        }
        return p.empty() ? "/" : p;
    }

private:
    // One open object or list. Frames form a stack matching the nesting at the point being read;
    // closing a container pops its frame, and the parent's key or index is then current again.
    struct Frame {
        bool array = false;
        std::size_t index = 0;  // arrays: the index of the next item
        std::string key;        // objects: the current key
        std::vector<std::string> keys;
    };

    static std::string clipped(const std::string& s) { return s.size() <= 40 ? s : s.substr(0, 40) + "..."; }

    // Returns false so that a handler can return the result directly, which stops the parser. It
    // leaves positioned and syntax alone, so a repeated key or too deep a nesting is reported by
    // its pointer, without line and column.
    bool fail(std::string why) {
        problem = std::move(why);
        return false;
    }
    bool value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    // The outermost container is level 1, so 100 nested levels pass and the 101st is refused. The
    // refusal comes before the push, so pointer() names the container that was one too many.
    bool open(bool array) {
        if (frames_.size() >= kMaxJsonDepth) {
            return fail("objects and lists nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        frames_.push_back(Frame{array, 0, {}, {}});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }

    const std::string& text_;
    std::vector<Frame> frames_;
};

// Reads a JSON file; on failure the error names the line and column, and the JSON pointer
// where the file is well formed but cannot be taken.
bool readJson(const std::string& path, json& out, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot open the file");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    CheckedBuilder builder(out, text);
    bool ok = false;
    try {
        // The builder writes into the output while parsing, which is why the output is reset
        // further down when this fails.
        ok = json::sax_parse(text, &builder) && builder.problem.empty();
    } catch (const json::exception& e) {  // the builder reports its errors; this is a last guard
        builder.problem = e.what();
        builder.syntax = true;
        builder.positioned = false;
    }
    if (ok) return true;
    out = json();
    const std::string at = builder.positioned ? ":" + lineAndColumn(text, builder.problemAt) : "";
    if (builder.syntax) errors.push_back(path + at + ": not valid JSON: " + builder.problem);
    else errors.push_back(path + at + ": " + builder.pointer() + ": " + builder.problem);
    return false;
}
}  // namespace

// ---- JSON -> Value ----

static Value toValue(const json& j, const std::string& file, const std::string& ptr, std::vector<std::string>& errors) {
    switch (j.type()) {
        case json::value_t::null: return Value{};
        case json::value_t::boolean: return j.get<bool>();
        case json::value_t::number_integer: return j.get<int64_t>();
        // The parser gives non-negative integers the unsigned type and negative ones the signed
        // type, so 5 arrives here and -5 in the case above. Both end as int64_t, and a Value has
        // one integer form for them.
        case json::value_t::number_unsigned: return int64_t(j.get<uint64_t>());
        case json::value_t::number_float: return j.get<double>();
        case json::value_t::string: return j.get<std::string>();
        case json::value_t::array: {
            Value::Array a;
            for (size_t i = 0; i < j.size(); ++i) a.push_back(toValue(j[i], file, ptr + "/" + std::to_string(i), errors));
            return a;
        }
        // An object is either a reference or a plain map, decided by its keys in the order ref,
        // template, clip, sprite. {"ref": "door"} becomes a RefPath and {"clip": "bang"} an
        // AssetName, while {"speed": 2} stays a map. These four names therefore cannot serve as
        // ordinary keys in a map value.
        case json::value_t::object: {
            auto only = [&](std::initializer_list<const char*> keys) {
                for (auto it = j.begin(); it != j.end(); ++it) {
                    bool ok = false;
                    for (const char* k : keys) ok |= it.key() == k;
                    if (!ok) errors.push_back(file + ": " + ptr + "/" + escapePointer(it.key()) + ": unexpected key '" + it.key() + "' in a reference");
                }
            };
            // Looks the key up in a const json, which requires that it exists; the calls below
            // come after a contains() check for that reason. On a wrong type or an empty name it
            // records the error and returns an empty string.
            auto str = [&](const char* key) -> std::string {
                const json& v = j[key];
                if (!v.is_string() || v.get<std::string>().empty()) {
                    errors.push_back(file + ": " + ptr + "/" + key + ": expected a name (a non-empty string), got " + kindOf(v));
                    return {};
                }
                return v.get<std::string>();
            };
            if (j.contains("ref")) {
                only({"ref", "component"});
                RefPath r;
                r.path = str("ref");
                if (j.contains("component")) r.component = str("component");
                return r;
            }
            // The comma runs the key check first and discards its void result, then builds the
            // asset name. Extra keys are reported, but the name is still returned. Whether the
            // asset exists is not asked here; checkAsset answers that.
            if (j.contains("template")) return only({"template"}), AssetName{AssetName::Template, str("template")};
            if (j.contains("clip")) return only({"clip"}), AssetName{AssetName::Clip, str("clip")};
            if (j.contains("sprite")) return only({"sprite"}), AssetName{AssetName::Sprite, str("sprite")};
            // The json type keeps object keys sorted, so the entries of the map come in key order,
            // not in the order of the file.
            Value::Map m;
            for (auto it = j.begin(); it != j.end(); ++it)
                m.emplace_back(it.key(), toValue(it.value(), file, ptr + "/" + escapePointer(it.key()), errors));
            return m;
        }
        default: return Value{};
    }
}

// ---- objects ----

struct ObjectParser {
    ContentLoader& loader;
    const Project& project;
    std::vector<std::string>& errors;

    void error(const std::string& file, const std::string& ptr, const std::string& msg) {
        errors.push_back(file + ": " + (ptr.empty() ? "/" : ptr) + ": " + msg);
    }

    // Writes the output only when the three numbers have passed, so a bad vector leaves the
    // earlier value, such as one inherited from a template.
    bool vec3(const json& j, const std::string& file, const std::string& ptr, Vec3& out) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
            error(file, ptr, "expected [x, y, z] (three numbers), got " + kindOf(j));
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            // Values are read as double first, because converting a number beyond the float range
            // to float is undefined. 1e39 fits a double but exceeds the largest float, about
            // 3.4e38, and is refused with the pointer of its own element.
            if (std::abs(j[i].get<double>()) > std::numeric_limits<float>::max()) {
                error(file, ptr + "/" + std::to_string(i), "the number " + j[i].dump() + " is out of range");
                return false;
            }
        }
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }

    // The keys an object entry may set on itself (not its components or children).
    void applyOwnKeys(const json& j, const std::string& file, const std::string& ptr, ObjectDesc& d) {
        if (j.contains("name")) {
            if (j["name"].is_string() && !j["name"].get<std::string>().empty()) d.name = j["name"].get<std::string>();
            else error(file, ptr + "/name", "expected a non-empty string, got " + kindOf(j["name"]));
        }
        if (j.contains("tag")) {
            const json& t = j["tag"];
            if (!t.is_string()) error(file, ptr + "/tag", "expected a tag name, got " + kindOf(t));
            else if (!project.hasTag(t.get<std::string>()))
                error(file, ptr + "/tag", "unknown tag '" + t.get<std::string>() + "' (add it to the tags of project.json)" +
                                              detail::editSuggestion(t.get<std::string>(), project.tags));
            else d.tag = t.get<std::string>();
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // A layer is given by number or by name. 31 is taken, while 32 and -1 fall through to
            // the error, as does 3.0, which JSON reads as a floating number. A name is taken when
            // layerIndex gives an index of 0 or more.
            if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < 32) d.layer = l.get<int>();
            else if (l.is_string() && project.layerIndex(l.get<std::string>()) >= 0) d.layer = project.layerIndex(l.get<std::string>());
            else {
                // Unused layers have empty names, which are left out so that they cannot be
                // suggested.
                std::vector<std::string> names;
                for (const auto& n : project.layers)
                    if (!n.empty()) names.push_back(n);
                error(file, ptr + "/layer", "expected a layer name of project.json or 0..31, got " + kindOf(l) +
                                                (l.is_string() ? " '" + l.get<std::string>() + "'" + detail::editSuggestion(l.get<std::string>(), names) : ""));
            }
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean()) d.active = j["active"].get<bool>();
            else error(file, ptr + "/active", "expected true or false, got " + kindOf(j["active"]));
        }
        if (j.contains("position")) vec3(j["position"], file, ptr + "/position", d.position);
        if (j.contains("rotation")) vec3(j["rotation"], file, ptr + "/rotation", d.rotation);
        if (j.contains("scale")) vec3(j["scale"], file, ptr + "/scale", d.scale);
    }

    // Reads the fields of one component entry into `cd` (adding to or replacing what it has).
    void componentFields(const json& j, const std::string& file, const std::string& ptr, bool local, ComponentDesc& cd) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string fptr = ptr + "/" + escapePointer(key);
            if (key == "type") continue;
            if (key == "enabled") {
                if (it->is_boolean()) cd.enabled = it->get<bool>();
                else error(file, fptr, "expected true or false, got " + kindOf(*it));
                continue;
            }
            const FieldInfo* f = cd.type->field(key);
            if (!f) {
                std::vector<std::string> names;
                // Walks up the base types, so that a misspelt inherited field gets a suggestion
                // too.
                for (const TypeInfo* t = cd.type; t; t = t->base)
                    for (const auto& fi : t->fields) names.push_back(fi.name);
                error(file, fptr, "component " + cd.type->name + ": unknown field '" + key + "'" + detail::editSuggestion(key, names));
                continue;
            }
            FieldDesc fd;
            fd.field = f;
            fd.value = toValue(*it, file, fptr, errors);
            fd.pointer = fptr;
            fd.file = file;
            fd.local = local;
            // A field already present is replaced whole, with its file, pointer and local flag, so
            // later messages can name the entry that set it last. Values are not merged: a map in
            // an override drops the keys of the template's map that it does not repeat.
            bool replaced = false;
            for (auto& existing : cd.fields)
                if (existing.field == f) existing = fd, replaced = true;
            if (!replaced) cd.fields.push_back(std::move(fd));
        }
    }

    // Returns null after reporting an error. Object types and types without a create function are
    // refused, so a ComponentDesc gets only a type that can be made.
    const TypeInfo* componentType(const json& j, const std::string& file, const std::string& ptr) {
        if (!j.is_object()) {
            error(file, ptr, "expected a component {\"type\": ...}, got " + kindOf(j));
            return nullptr;
        }
        if (!j.contains("type") || !j["type"].is_string()) {
            error(file, ptr + "/type", "a component needs \"type\": the name of a component type");
            return nullptr;
        }
        const std::string name = j["type"].get<std::string>();
        const TypeInfo* t = registry().findType(name);
        if (!t || t->objectType) {
            error(file, ptr + "/type", "unknown component type '" + name + "'" + detail::editSuggestion(name, registry().typeNames()));
            return nullptr;
        }
        if (!t->create) {
            error(file, ptr + "/type", "component type '" + name + "' cannot be placed in a scene (it is abstract)");
            return nullptr;
        }
        return t;
    }

    // With merge set, an entry changes the first component of its type and is added when there is
    // none; without it, each valid entry becomes a new component. So in a plain object two entries
    // of one type give two components, while in a template instance both go into the same one. A
    // merged component keeps the file and pointer of its first definition, and just its fields
    // record the new place.
    void components(const json& j, const std::string& file, const std::string& ptr, bool local, ObjectDesc& d, bool merge) {
        if (!j.is_array()) {
            error(file, ptr, "expected a list of components, got " + kindOf(j));
            return;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string cptr = ptr + "/" + std::to_string(i);
            const TypeInfo* t = componentType(j[i], file, cptr);
            if (!t) continue;
            ComponentDesc* target = nullptr;
            if (merge)
                for (auto& c : d.components)
                    if (c.type == t) {
                        target = &c;
                        break;
                    }
            if (!target) {
                target = &d.components.emplace_back();
                target->type = t;
                target->pointer = cptr;
                target->file = file;
            }
            componentFields(j[i], file, cptr, local, *target);
        }
    }

    // Reports unknown keys with a suggestion. The calls in ObjectParser and loadSceneFile ignore
    // the result and carry on, because the added messages already make the load fail.
    bool checkKeys(const json& j, const std::string& file, const std::string& ptr, std::initializer_list<const char*> allowed) {
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known |= it.key() == k;
            if (!known) {
                std::vector<std::string> names(allowed.begin(), allowed.end());
                error(file, ptr + "/" + escapePointer(it.key()), "unknown key '" + it.key() + "'" + detail::editSuggestion(it.key(), names));
                ok = false;
            }
        }
        return ok;
    }

    // False means that there is no usable object and the caller should drop it. True does not mean
    // that it is free of errors: a bad key or value is recorded and the object is kept, so
    // loadSceneFile and findTemplate also compare error counts.
    bool object(const json& j, const std::string& file, const std::string& ptr, bool local, ObjectDesc& d) {
        if (!j.is_object()) {
            error(file, ptr, "expected an object {\"name\": ...}, got " + kindOf(j));
            return false;
        }
        d.file = file;
        d.pointer = ptr;
        if (j.contains("template")) {
            checkKeys(j, file, ptr, {"template", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "overrides"});
            const json& t = j["template"];
            if (!t.is_string() || t.get<std::string>().empty()) {
                error(file, ptr + "/template", "expected a template name, got " + kindOf(t));
                return false;
            }
            std::vector<std::string> terr;
            const ObjectDesc* base = loader.findTemplate(t.get<std::string>(), terr);
            if (!base) {
                for (auto& e : terr) errors.push_back(e);
                error(file, ptr + "/template", "template '" + t.get<std::string>() + "' could not be used");
                return false;
            }
            // Taken now because d is about to carry the place of the instance, while overrides()
            // needs the place of the template's root to report a missing child there.
            const std::string baseFile = base->file, basePointer = base->pointer;
            // Works on a copy, so what this instance changes does not reach the cached template or
            // other instances. The assignment also overwrites the file and pointer set above, so
            // they are set again.
            d = *base;
            d.file = file;
            d.pointer = ptr;
            d.templateRoot = true;
            // The order lets later steps build on earlier ones. Overrides come last and search the
            // finished tree, so they can also reach children that this instance adds.
            applyOwnKeys(j, file, ptr, d);
            if (j.contains("components")) components(j["components"], file, ptr + "/components", local, d, true);
            if (j.contains("children")) children(j["children"], file, ptr + "/children", local, d);
            if (j.contains("overrides")) overrides(j["overrides"], file, ptr + "/overrides", local, d, baseFile, basePointer);
            return true;
        }
        checkKeys(j, file, ptr, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"});
        // An instance of a template needs no name of its own, since it inherits one; a plain
        // object has nowhere else to get it from.
        if (!j.contains("name")) error(file, ptr, "an object needs a \"name\"");
        applyOwnKeys(j, file, ptr, d);
        if (j.contains("components")) components(j["components"], file, ptr + "/components", local, d, false);
        if (j.contains("children")) children(j["children"], file, ptr + "/children", local, d);
        return true;
    }

    void children(const json& j, const std::string& file, const std::string& ptr, bool local, ObjectDesc& d) {
        if (!j.is_array()) {
            error(file, ptr, "expected a list of objects, got " + kindOf(j));
            return;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            // Each child is parsed into its own ObjectDesc and added only if usable. Nested lists
            // come back here through object(), so the depth within one file is bounded by the
            // limit in CheckedBuilder.
            ObjectDesc c;
            if (object(j[i], file, ptr + "/" + std::to_string(i), local, c)) d.children.push_back(std::move(c));
        }
    }

    // BASE_FILE and BASE_POINTER: where the template's root stands in its own file.
    void overrides(const json& j, const std::string& file, const std::string& ptr, bool local, ObjectDesc& root,
                   const std::string& baseFile, const std::string& basePointer) {
        if (!j.is_object()) {
            error(file, ptr, "expected {\"child/path\": {...}}, got " + kindOf(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string optr = ptr + "/" + escapePointer(it.key());
            ObjectDesc* target = &root;
            const ObjectDesc* last = &root;  // the deepest piece found on the way
            std::string missing;
            std::string_view path = it.key();
            // Follows the path one name at a time, taking the first child that matches. "body/arm"
            // looks for "body", drops five characters, then looks for "arm" below it. An empty key
            // skips the loop and leaves the root as the target, so "" overrides the root itself.
            while (!path.empty() && target) {
                const size_t slash = path.find('/');
                const std::string_view part = path.substr(0, slash);
                last = target;
                missing = part;
                ObjectDesc* next = nullptr;
                for (auto& c : target->children)
                    if (c.name == part) {
                        next = &c;
                        break;
                    }
                target = next;
                // Has to come before the next line: npos + 1 wraps to 0, so the path would not get
                // shorter and the same name would be looked up again one level down.
                if (slash == std::string_view::npos) break;
                path.remove_prefix(slash + 1);
            }
            if (!target) {
                error(file, optr, "the template has no child '" + it.key() + "'");
                // The template may be what changed: its side is named too.
                const bool atRoot = last == &root;
                const std::string& tfile = atRoot ? baseFile : last->file;
                if (!tfile.empty() && tfile != file)
                    error(tfile, atRoot ? basePointer : last->pointer,
                          "'" + (atRoot ? root.name : last->name) + "' has no child '" + missing + "', which the override at " + file + ": " + optr + " needs");
                continue;
            }
            if (!it->is_object()) {
                error(file, optr, "expected an object of overrides, got " + kindOf(*it));
                continue;
            }
            checkKeys(*it, file, optr, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"});
            applyOwnKeys(*it, file, optr, *target);
            if (it->contains("components")) components((*it)["components"], file, optr + "/components", local, *target, true);
            // Children added to a named child (a key put into a template's drawer).
            if (it->contains("children")) children((*it)["children"], file, optr + "/children", local, *target);
        }
    }
};

// ---- project ----

bool loadProject(const std::string& path, Project& out, std::vector<std::string>& errors) {
    json j;
    if (!readJson(path, j, errors)) return false;
    const size_t before = errors.size();
    auto err = [&](const std::string& ptr, const std::string& msg) { errors.push_back(path + ": " + ptr + ": " + msg); };
    if (!j.is_object()) {
        err("/", "expected an object, got " + kindOf(j));
        return false;
    }
    // Scene and template paths are built from this directory. "data/project.json" gives "data",
    // and a bare "project.json" gives ".".
    const auto slash = path.find_last_of('/');
    out.contentDir = slash == std::string::npos ? "." : path.substr(0, slash);
    // A list of names: every entry a string, or the entry is named.
    auto names = [&](const json& v, const std::string& key, const char* what, std::vector<std::string>& into) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].is_string()) into.push_back(v[i].get<std::string>());
            else err("/" + key + "/" + std::to_string(i), std::string("expected ") + what + ", got " + kindOf(v[i]));
        }
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = *it;
        if (k == "scenes") {
            if (!v.is_array() || v.empty()) err("/scenes", "expected a non-empty list of scene files");
            else names(v, k, "a file name", out.scenes);
        } else if (k == "extraScenes") {
            // Scenes the game loads that are not levels (the endings), numbered after the build list.
            if (!v.is_array()) err("/extraScenes", "expected a list of scene files");
            else names(v, k, "a file name", out.extraScenes);
        } else if (k == "layers") {
            // The position in the list is the layer's number, which is why unused places are
            // written as "" and not left out. The limit of 32 agrees with the 0..31 that an
            // object's layer accepts.
            if (!v.is_array() || v.size() > 32) err("/layers", "expected a list of at most 32 layer names");
            else
                for (size_t i = 0; i < v.size(); ++i) {
                    if (v[i].is_string()) out.layers[i] = v[i].get<std::string>();
                    else err("/layers/" + std::to_string(i), "expected a layer name (\"\" for unused), got " + kindOf(v[i]));
                }
        } else if (k == "tags") {
            if (!v.is_array()) err("/tags", "expected a list of tag names");
            else names(v, k, "a tag name", out.tags);
        } else if (k == "fixedStepSeconds") {
            // Zero is refused and 1 is accepted: 0.02 passes, while 0 and 1.5 are reported and
            // leave the earlier step in place.
            if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > 1) err("/fixedStepSeconds", "expected a number of seconds in (0, 1]");
            else out.fixedStepSeconds = v.get<float>();
        } else if (k == "gravity") {
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                err("/gravity", "expected [x, y, z] in m/s²");
            else out.gravity = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        } else if (k == "settings") {
            if (!v.is_object()) err("/settings", "expected an object");
            else out.settings = toValue(v, path, "/settings", errors);
        } else {
            err("/" + escapePointer(k), "unknown key '" + k + "'" +
                                            detail::editSuggestion(k, {"scenes", "extraScenes", "layers", "tags", "fixedStepSeconds", "gravity", "settings"}));
        }
    }
    if (!j.contains("scenes")) err("/", "the project needs a build list \"scenes\"");
    // Settings that are absent or not an object end up as an empty map, so readers of the project
    // need not handle null.
    if (out.settings.isNull()) out.settings = Value::Map{};
    return errors.size() == before;
}

// ---- content loader ----

ContentLoader::ContentLoader(const Project& project) : project_(project) {}

void ContentLoader::setAssetChecker(AssetName::Kind kind, std::function<bool(const std::string&)> exists) {
    checkers_[kind] = std::move(exists);
}

// Returns an empty string when the asset is accepted, otherwise the message. A template is checked
// by loading it in full, so one that exists but has errors fails too, and its first error is given
// because later ones may just follow from it.
std::string ContentLoader::checkAsset(const AssetName& a) {
    if (a.kind == AssetName::Template) {
        std::vector<std::string> errors;
        if (findTemplate(a.name, errors)) return {};
        return errors.empty() ? "unknown template '" + a.name + "'" : errors.front();
    }
    const auto& check = checkers_[a.kind];
    // A kind without a checker is accepted unchecked, so a tool that has no sounds or sprites at
    // hand can still load content.
    if (!check || check(a.name)) return {};
    return std::string("unknown ") + (a.kind == AssetName::Clip ? "sound clip" : "sprite") + " '" + a.name + "'";
}

bool ContentLoader::loadScene(int index, SceneDesc& out, std::vector<std::string>& errors) {
    // Valid indexes cover the build list and the extra scenes together, and this test comes before
    // sceneFile is asked for a path.
    if (index < 0 || index >= project_.allSceneCount()) {
        errors.push_back("scene " + std::to_string(index) + ": the build list has " + std::to_string(project_.scenes.size()) +
                         " scenes and " + std::to_string(project_.extraScenes.size()) + " outside it");
        return false;
    }
    return loadSceneFile(project_.contentDir + "/" + project_.sceneFile(index), out, errors);
}

// Replaces the roots of the output. When it returns false after the objects were parsed, the
// usable ones are still in the output, so the result has to be checked before the scene is used.
bool ContentLoader::loadSceneFile(const std::string& path, SceneDesc& out, std::vector<std::string>& errors) {
    json j;
    if (!readJson(path, j, errors)) return false;
    const size_t before = errors.size();
    out.file = path;
    out.roots.clear();
    ObjectParser p{*this, project_, errors};
    if (!j.is_object() || !j.contains("objects")) {
        errors.push_back(path + ": /: expected {\"objects\": [...]}");
        return false;
    }
    // "name" and "comment" are allowed at the top of a scene but not read here.
    p.checkKeys(j, path, "", {"objects", "name", "comment"});
    const json& objs = j["objects"];
    if (!objs.is_array()) {
        errors.push_back(path + ": /objects: expected a list of objects, got " + kindOf(objs));
        return false;
    }
    for (size_t i = 0; i < objs.size(); ++i) {
        ObjectDesc d;
        if (p.object(objs[i], path, "/objects/" + std::to_string(i), false, d)) out.roots.push_back(std::move(d));
    }
    return errors.size() == before;
}

// The returned pointer belongs to the loader's cache and must not be freed; null means failure. An
// entry is being loaded, loaded, or failed, and a failed one repeats its stored errors to each
// caller without reading the file again.
const ObjectDesc* ContentLoader::findTemplate(const std::string& name, std::vector<std::string>& errors) {
    auto it = templates_.find(name);
    if (it != templates_.end()) {
        // Catches cycles. If A holds B and B holds A, loading A starts B, whose request for A
        // finds it still loading and fails; B then fails, and A with it. Without this the two
        // would load each other until the stack ran out.
        if (it->second.loading) {
            errors.push_back("template '" + name + "' contains itself");
            return nullptr;
        }
        for (auto& e : it->second.errors) errors.push_back(e);
        return it->second.desc.get();
    }
    // The name becomes part of a file path, so separators and ".." are refused to keep the lookup
    // in the templates directory. This comes before the entry is made, so a refused name leaves
    // nothing in the cache.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        errors.push_back("template name '" + name + "' is not a plain name");
        return nullptr;
    }
    // This reference is used again after p.object, which may add entries for nested templates. The
    // container must therefore keep its elements in place when others are inserted.
    TemplateEntry& entry = templates_[name];
    entry.loading = true;
    const std::string path = project_.contentDir + "/templates/" + name + ".json";
    json j;
    // Errors are gathered apart from the caller's list so that they can be stored with the entry
    // and repeated later.
    std::vector<std::string> errs;
    if (readJson(path, j, errs)) {
        ObjectParser p{*this, project_, errs};
        auto d = std::make_unique<ObjectDesc>();
        const size_t before = errs.size();
        // Any error makes the whole template unusable, even if object() returned true. The pointer
        // starts empty because a template file is itself the object, and its fields are marked
        // local.
        if (p.object(j, path, "", true, *d) && errs.size() == before) {
            d->templateRoot = true;
            if (d->name.empty()) d->name = name;
            entry.desc = std::move(d);
        }
    }
    // Ensures that a failure comes with at least one message, since callers detect failure by the
    // growth of the list.
    if (!entry.desc && errs.empty()) errs.push_back(path + ": the template could not be read");
    entry.errors = errs;
    entry.loading = false;
    for (auto& e : errs) errors.push_back(e);
    return entry.desc.get();
}

}  // namespace engine
