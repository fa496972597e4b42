/*
 * Turns text with colour, bold, italic and size tags into runs of one style each. parseRichText
 * works in three passes: it cuts the text into tokens with readTag, pairs opening with closing
 * tags, then walks the tokens with a stack of styles. Whatever is malformed or unpaired is kept as
 * visible text, so bad markup never loses characters. The colour readers write their result only
 * on success.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgba;
};
// Packed as red, green, blue, alpha from the high byte down. Names must be lower case, because
// colorFromName lowers its input before comparing.
constexpr NamedColor kColors[] = {
    {"aqua", 0x00ffffff},     {"black", 0x000000ff},   {"blue", 0x0000ffff},     {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},     {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},     {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff},  {"maroon", 0x800000ff},  {"navy", 0x000080ff},     {"olive", 0x808000ff},
    {"orange", 0xffa500ff},   {"purple", 0x800080ff},  {"red", 0xff0000ff},      {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},     {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

Color fromRgba(uint32_t v) {
    return {float((v >> 24) & 0xff) / 255.0f, float((v >> 16) & 0xff) / 255.0f, float((v >> 8) & 0xff) / 255.0f, float(v & 0xff) / 255.0f};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { Color, Bold, Italic, Size };

// The tag as written is kept in text so that one left unmatched can be shown literally.
struct Token {
    enum class Type { Text, Open, Close } type = Type::Text;
    TagKind kind = TagKind::Color;
    std::string text;  // the text, or the tag as written
    Color color;
    int size = 0;
    bool matched = false;
};

bool tagKind(std::string_view name, TagKind& out) {
    if (name == "color") return out = TagKind::Color, true;
    if (name == "b") return out = TagKind::Bold, true;
    if (name == "i") return out = TagKind::Italic, true;
    if (name == "size") return out = TagKind::Size, true;
    return false;
}

// Reads a tag at text[at] == '<'; false when it is not a well-formed tag.
bool readTag(std::string_view text, size_t at, Token& tok, size_t& end) {
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) return false;
    std::string_view body = text.substr(at + 1, close - at - 1);
    // Refusing an inner '<' lets a stray one be text without swallowing a later tag: in "a < b
    // <b>" the first is refused and "<b>" is read by itself.
    if (body.find('<') != std::string_view::npos) return false;
    tok.text = std::string(text.substr(at, close - at + 1));
    // Both tok and end may be changed even when the tag is then refused, so callers must ignore
    // them on false.
    end = close + 1;
    if (!body.empty() && body.front() == '/') {
        tok.type = Token::Type::Close;
        // The whole rest must be a tag name, so "</color=red>" is refused.
        return tagKind(body.substr(1), tok.kind);
    }
    tok.type = Token::Type::Open;
    const size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    if (!tagKind(name, tok.kind)) return false;
    std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    // Quotes go only as a matching pair; the length check keeps a lone quote from counting as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    switch (tok.kind) {
        case TagKind::Bold:
        case TagKind::Italic: return eq == std::string_view::npos;
        case TagKind::Color:
            if (value.empty()) return false;
            return value.front() == '#' ? colorFromHex(value, tok.color) : colorFromName(value, tok.color);
        case TagKind::Size: {
            // Four digits at most keep n within 9999, so it cannot overflow. Zero is refused
            // below, as size 0 is what a style has without a size tag.
            if (value.empty() || value.size() > 4) return false;
            int n = 0;
            for (char c : value) {
                if (c < '0' || c > '9') return false;
                n = n * 10 + (c - '0');
            }
            tok.size = n;
            return n > 0;
        }
    }
    return false;
}

struct Style {
    Color color;
    bool bold = false, italic = false;
    int size = 0;
    bool operator==(const Style&) const = default;
};

}  // namespace

bool colorFromName(std::string_view name, Color& out) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& c : kColors)
        if (lower == c.name) return out = fromRgba(c.rgba), true;
    return false;
}

bool colorFromHex(std::string_view hex, Color& out) {
    // Accepts #rrggbb and #rrggbbaa only; with six digits alpha stays at 1.
    if (hex.empty() || hex.front() != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i + 1 < hex.size(); i += 2, ++k) {
        const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[k] = float(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

size_t utf8Length(std::string_view s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::vector<TextRun> parseRichText(std::string_view text, const Color& base, bool rich) {
    std::vector<TextRun> runs;
    if (text.empty()) return runs;
    if (!rich) {
        runs.push_back({std::string(text), base});
        return runs;
    }
    // 1. Tokens: text and well-formed tags.
    std::vector<Token> tokens;
    auto addText = [&](std::string_view s) {
        if (s.empty()) return;
        // Neighbouring pieces join into one token, so a refused '<' does not split the text around
        // it.
        if (tokens.empty() || tokens.back().type != Token::Type::Text) tokens.push_back(Token{});
        tokens.back().text += s;
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            Token tok;
            size_t end = 0;
            if (readTag(text, i, tok, end)) {
                tokens.push_back(std::move(tok));
                i = end;
                continue;
            }
        }
        // Searching from i + 1 steps over a '<' that was just refused; from i it would find the
        // same one and the loop would never advance.
        const size_t next = text.find('<', i + 1);
        const size_t stop = next == std::string_view::npos ? text.size() : next;
        addText(text.substr(i, stop - i));
        i = stop;
    }
    // 2. Pair the tags; a closing tag must close the innermost open one.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.type == Token::Type::Open) {
            // In "<b><i>x</b></i>" the "</b>" meets an open italic and stays text, then "</i>"
            // closes it. The bold tag is never closed, so the result is a plain "<b>" followed by
            // "x</b>" in italics.
            open.push_back(i);
        } else if (t.type == Token::Type::Close && !open.empty() && tokens[open.back()].kind == t.kind) {
            tokens[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }
    // 3. Runs: unpaired tags are text.
    std::vector<Style> stack{Style{base}};
    auto emit = [&](const std::string& s) {
        if (s.empty()) return;
        const Style& st = stack.back();
        // Equal neighbours merge, so a tag pair that changes nothing does not split a run.
        if (!runs.empty() && runs.back().color == st.color && runs.back().bold == st.bold && runs.back().italic == st.italic &&
            runs.back().size == st.size) {
            runs.back().text += s;
            return;
        }
        runs.push_back({s, st.color, st.bold, st.italic, st.size});
    };
    for (const Token& t : tokens) {
        if (t.type == Token::Type::Text || !t.matched) {
            emit(t.text);
            continue;
        }
        if (t.type == Token::Type::Close) {
            // Matched tags nest properly, so each pop removes the style its opening tag pushed and
            // the base style stays at the bottom.
            stack.pop_back();
            continue;
        }
        // Starting from a copy of the current style lets nested tags add up, such as bold inside a
        // colour.
        Style st = stack.back();
        switch (t.kind) {
            // Multiplying by the base alpha makes tagged words fade with the label: "#ff0000"
            // under a base alpha of 0.5 comes out at 0.5. An outer colour tag's alpha has no part
            // in it.
            case TagKind::Color: st.color = {t.color.r, t.color.g, t.color.b, t.color.a * base.a}; break;
            case TagKind::Bold: st.bold = true; break;
            case TagKind::Italic: st.italic = true; break;
            case TagKind::Size: st.size = t.size; break;
        }
        stack.push_back(st);
    }
    return runs;
}

std::string plainText(const std::vector<TextRun>& runs) {
    std::string s;
    // Paired tags are already gone from the runs, while unpaired ones are still in their text and
    // so appear here.
    for (const auto& r : runs) s += r.text;
    return s;
}

}  // namespace engine
