// Text labels: on a canvas (Text) and in the 3D scene (TextMesh). Both parse colour tags
// (RichText.h) into runs for the renderer. With best fit a Text takes the largest size in
// [resizeTextMinSize, resizeTextMaxSize] at which its text, wrapped at the rectangle's width,
// fits its height; the layout pass works that out with the service's text measure (an
// estimate by default; the desktop front end gives it the real font's widths).
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool richText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text() { raycastTarget = false; }  // labels rarely catch the pointer; a designer may turn it on

    // The text split into runs by its colour tags (cached until the text or colour changes).
    const std::vector<TextRun>& runs() const;
    // ---- computed by the layout pass ----
    int resolvedFontSize = 14;  // fontSize, or the best fit

private:
    mutable RichTextCache runs_;
};

// A dark rim round the glyphs of the Text on the same object, drawn under them four times at
// (±x, ±y) reference pixels, so that a line reads over a bright picture (the flashlight's glow
// on a wall). Its alpha is multiplied by the glyphs' own, so it fades with the text.
class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
};

// Text standing in the 3D scene at its object (signs, the clock's numbers).
class TextMesh : public Component {
public:
    std::string text;
    int fontSize = 0;           // 0: the renderer's default
    float characterSize = 1;    // world units per font unit
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color{1, 1, 1, 1};
    bool richText = true;

    const std::vector<TextRun>& runs() const;

private:
    mutable RichTextCache runs_;
};

}  // namespace engine
