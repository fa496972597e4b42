// Rich text: the tags a text label may carry, parsed into runs of plain text with their look.
//
//   <color=#RRGGBB>  <color=#RRGGBBAA>  <color=red>  <color="red">   ... </color>
//   <b> ... </b>   <i> ... </i>   <size=40> ... </size>
//
// Tags nest. A tag that is not well formed (an unknown colour, a missing '>', an unknown tag
// name), a closing tag with no matching opening one, and an opening tag that is never closed
// are shown as the text they are, so a designer sees the mistake on screen. A tag's colour
// keeps the label's own alpha (a label faded out fades its coloured words too).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
    std::string text;  // UTF-8, tags removed
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0;      // 0: the label's own size
    bool operator==(const TextRun&) const = default;
};

// Splits `text` into runs; without `rich` the whole text is one run in `base`.
std::vector<TextRun> parseRichText(std::string_view text, const Color& base, bool rich = true);

// The runs of a text, parsed again only when the text, its colour or the rich flag changed.
class RichTextCache {
public:
    const std::vector<TextRun>& runs(const std::string& text, const Color& base, bool rich) {
        if (text_ != text || !(color_ == base) || rich_ != rich) {
            text_ = text;
            color_ = base;
            rich_ = rich;
            runs_ = parseRichText(text, base, rich);
        }
        return runs_;
    }

private:
    std::string text_;
    Color color_{-1, -1, -1, -1};
    bool rich_ = true;
    std::vector<TextRun> runs_;
};
// The text of the runs joined (what a reader sees).
std::string plainText(const std::vector<TextRun>& runs);
// The named colours a <color=...> tag knows (red, green, blue, white, black, yellow, cyan,
// magenta, grey/gray, orange, purple, brown, lime, maroon, navy, olive, silver, teal, aqua,
// fuchsia, darkblue, lightblue); false for other names.
bool colorFromName(std::string_view name, Color& out);
// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool colorFromHex(std::string_view hex, Color& out);
// The number of code points of UTF-8 text.
size_t utf8Length(std::string_view s);

}  // namespace engine
