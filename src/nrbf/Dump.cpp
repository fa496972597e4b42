/*
 * Turns an object graph into indented text by one recursive, depth-first walk. Each value is sent
 * to the printer for its kind, and arrays and objects send their items and members back through
 * the same dispatch one level deeper. A map from node address to number is shared by the whole
 * walk, so a node met again becomes a short reference, which also ends cycles. The text gathers in
 * one buffer that is moved out at the end, so a dumper serves a single run.
 */
#include "nrbf/Dump.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <unordered_map>

namespace nrbf {
namespace {

// Counted in levels, not spaces: level 200 is still printed, and a non-null value at level 201 is
// replaced by a notice.
constexpr int kMaxIndent = 200;

class Dumper {
public:
    explicit Dumper(const DumpOptions& o) : options_(o) {}

    std::string run(const Value& root) {
        value(0, "root", root);
        return std::move(out_);
    }

private:
    void line(int indent, const std::string& text) {
        out_.append(static_cast<std::size_t>(indent) * 2, ' ');
        out_ += text;
        out_ += '\n';
    }

    static std::string hex(std::uint64_t bits, int digits) {
        // Room for the longest case: "0x", 16 digits and the terminator make 19 bytes.
        char buf[24];
        std::snprintf(buf, sizeof buf, "0x%0*llX", digits, static_cast<unsigned long long>(bits));
        return buf;
    }
    template <class F>
    static std::string shortest(F f) {
        char buf[64];
        // Without a precision, to_chars writes the fewest digits that read back as the same value,
        // and it ignores the locale, so dumps match across machines.
        auto r = std::to_chars(buf, buf + sizeof buf, f);
        return std::string(buf, r.ptr);
    }

    std::string primitive(const Value& v) const {
        switch (primitiveTypeOf(v)) {
            case PrimitiveType::Boolean: return std::get<bool>(v) ? "true" : "false";
            case PrimitiveType::Byte: return std::to_string(std::get<std::uint8_t>(v));
            case PrimitiveType::SByte: return std::to_string(std::get<std::int8_t>(v));
            case PrimitiveType::Int16: return std::to_string(std::get<std::int16_t>(v));
            case PrimitiveType::UInt16: return std::to_string(std::get<std::uint16_t>(v));
            case PrimitiveType::Int32: return std::to_string(std::get<std::int32_t>(v));
            case PrimitiveType::UInt32: return std::to_string(std::get<std::uint32_t>(v));
            case PrimitiveType::Int64: return std::to_string(std::get<std::int64_t>(v));
            case PrimitiveType::UInt64: return std::to_string(std::get<std::uint64_t>(v));
            case PrimitiveType::Single:
                return options_.exactFloats ? hex(std::bit_cast<std::uint32_t>(std::get<float>(v)), 8)
                                            : shortest(std::get<float>(v));
            case PrimitiveType::Double:
                return options_.exactFloats ? hex(std::bit_cast<std::uint64_t>(std::get<double>(v)), 16)
                                            : shortest(std::get<double>(v));
            // A character is shown as its code number, so 'A' appears as 65 and control characters
            // cannot break the line.
            case PrimitiveType::Char: return std::to_string(static_cast<unsigned>(std::get<Char>(v).code));
            case PrimitiveType::Decimal: return std::string(std::get<Decimal>(v).text);
            case PrimitiveType::TimeSpan: return std::to_string(std::get<TimeSpan>(v).ticks);
            case PrimitiveType::DateTime: return std::to_string(std::get<DateTime>(v).raw);
            default: return "?";
        }
    }

    static std::string quote(const std::string& s) {
        std::string q = "\"";
        for (char c : s) {
            // Where char is signed, bytes from 0x80 up would be negative and pass the control
            // character test below; as unsigned they are copied through unchanged.
            auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                q += '\\';
                q += c;
            } else if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04X", u);
                q += buf;
            } else {
                q += c;
            }
        }
        return q + '"';
    }

    static std::string itemName(const TypeSpec& t) {
        switch (t.kind) {
            case BinaryType::Primitive: return std::string(primitiveName(t.primitive));
            case BinaryType::String: return "String";
            case BinaryType::Object: return "Object";
            case BinaryType::SystemClass:
            case BinaryType::Class: return t.className;
            case BinaryType::ObjectArray: return "System.Object[]";
            case BinaryType::StringArray: return "System.String[]";
            case BinaryType::PrimitiveArray: return "System." + std::string(primitiveName(t.primitive)) + "[]";
        }
        return "?";
    }

    // "#n " the first time a node is met; "" with `seen` set afterwards.
    std::string label(const void* node, bool& seen) {
        // Nodes are told apart by address, not content: two equal strings at different addresses
        // get two numbers. A number is used up only on a first meeting, so the numbering has no
        // gaps.
        auto [it, inserted] = numbers_.try_emplace(node, next_);
        seen = !inserted;
        if (inserted) ++next_;
        return (seen ? "-> #" : "#") + std::to_string(it->second) + (seen ? "" : " ");
    }

    // Null is tested before the depth, so it is shown at any level. The depth is tested before a
    // label is given, so a node cut off here takes no number. Once strings, arrays and objects are
    // dealt with, only primitives are left for the last line.
    void value(int indent, const std::string& name, const Value& v) {
        std::string head = name + ": ";
        if (isNull(v)) return line(indent, head + "null");
        // A chain of references can be as long as the graph is large; the walk stops deep down.
        if (indent > kMaxIndent) return line(indent, head + "(nested too deep to show)");
        if (auto* s = std::get_if<String*>(&v)) {
            bool seen = false;
            std::string l = label(*s, seen);
            return line(indent, head + l + (seen ? "" : "String " + quote((*s)->text)));
        }
        if (auto* a = std::get_if<Array*>(&v)) return array(indent, head, **a);
        if (auto* o = std::get_if<Object*>(&v)) return object(indent, head, **o);
        line(indent, head + std::string(primitiveName(primitiveTypeOf(v))) + " " + primitive(v));
    }

    void array(int indent, std::string head, const Array& a) {
        bool seen = false;
        // The number is given before the items are walked; an array that contains itself then
        // prints a reference instead of recursing.
        head += label(&a, seen);
        if (seen) return line(indent, head);
        std::string shape = itemName(a.item) + "[";
        for (std::size_t i = 0; i < a.lengths.size(); ++i) shape += (i ? "," : "") + std::to_string(a.lengths[i]);
        shape += "]";
        if (a.item.kind == BinaryType::Primitive) {
            std::string items;
            for (std::size_t i = 0; i < a.items.size(); ++i) items += (i ? ", " : "") + primitive(a.items[i]);
            return line(indent, head + shape + " [" + items + "]");
        }
        line(indent, head + shape);
        for (std::size_t i = 0; i < a.items.size(); ++i) {
            // Finds the end of a run of nulls, one past its last item. With nulls at 3 to 7, end
            // stops at 8, "[3..7]: null" is written and i becomes 7, so the loop goes on at 8. A
            // single null is printed as an ordinary item. Indexes are flat: a 2 by 3 array lists
            // [0] to [5].
            std::size_t end = i + 1;
            while (options_.foldNullRuns && isNull(a.items[i]) && end < a.items.size() && isNull(a.items[end])) ++end;
            if (end - i > 1) {
                line(indent + 1, "[" + std::to_string(i) + ".." + std::to_string(end - 1) + "]: null");
                i = end - 1;
                continue;
            }
            value(indent + 1, "[" + std::to_string(i) + "]", a.items[i]);
        }
    }

    void object(int indent, std::string head, const Object& o) {
        // Structs are values without an identity, so they get no number and are written out in
        // full wherever they occur.
        if (!o.cls->valueType) {
            bool seen = false;
            head += label(&o, seen);
            if (seen) return line(indent, head);
        }
        line(indent, head + o.cls->name);
        // Stops at the shorter of the two lists, since an object may hold fewer values than its
        // class has members.
        for (std::size_t i = 0; i < o.members.size() && i < o.cls->members.size(); ++i) {
            value(indent + 1, o.cls->members[i].name, o.members[i]);
        }
    }

    DumpOptions options_;
    std::string out_;
    std::unordered_map<const void*, int> numbers_;
    int next_ = 1;
};

}  // namespace

// A new dumper for each call, so numbering starts again at 1.
std::string dump(const Value& root, const DumpOptions& options) { return Dumper(options).run(root); }

}  // namespace nrbf
