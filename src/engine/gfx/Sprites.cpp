/*
 * Turns a picture's name and a point into a coverage between 0 and 1. spritePicture resolves the
 * name, through one alias step if needed, to a key of the painter table; the painter found there
 * returns a signed distance, built from the small shape functions with unite and cut where the
 * picture has several parts; spriteCoverage then makes a soft edge of it. Letters of the font go
 * another way: spriteGlyph decodes their character and nothing here paints them. Both tables are
 * built on first use and only read afterwards.
 */
#include "engine/gfx/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/data/Content.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;

// Signed distances (negative inside) of the shapes the pictures are made of.
float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// The half size is shrunk by `round` and the distance then reduced by it, so rounding takes away
// the corners while the sides stay at `half`. With half 0.8 and round 0.2, the point (1, 0) gives
// d = (0.4, -0.6): 0.4 from the core, hence 0.2 from the side. `round` must not exceed the smaller
// half size.
float box(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
    const Vec2 d = glm::abs(p - c) - half + Vec2(round);
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
// h says where the nearest point lies between a (0) and b (1); clamping it gives the stroke round
// ends of radius r. The two ends must differ, or the division becomes 0 / 0.
float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// w is half the thickness: radius 0.85 with w 0.07 fills the band from 0.78 to 0.92.
float ring(Vec2 p, Vec2 c, float r, float w) { return std::fabs(glm::length(p - c) - r) - w; }
float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    const Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    const Vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    const Vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    const Vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    // s is the sign of the winding, so the corners may be given clockwise or anticlockwise.
    const float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
    // x collects the smallest squared distance to an edge, y the smallest of the three side tests.
    // y is positive only when p lies inside all three edges, and that decides the sign returned.
    const Vec2 d = glm::min(glm::min(Vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                     Vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                            Vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}
// unite and cut keep the sign right, but away from the outline the value may not be an exact
// distance. The soft edge needs it to be good only near zero.
float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }
// Turns the point clockwise, so a shape evaluated at the result appears turned anticlockwise by
// `degrees`: with 35, a point 35 degrees above the x axis lands on the axis.
Vec2 rotate(Vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

// A little standing or crouching figure.
float figure(Vec2 p, bool crouched) {
    if (!crouched) {
        float d = circle(p, {0, 0.68f}, 0.17f);
        d = unite(d, segment(p, {0, 0.4f}, {0, -0.1f}, 0.13f));
        d = unite(d, segment(p, {0, 0.35f}, {-0.35f, 0.05f}, 0.08f));
        d = unite(d, segment(p, {0, 0.35f}, {0.35f, 0.05f}, 0.08f));
        d = unite(d, segment(p, {0, -0.1f}, {-0.22f, -0.8f}, 0.09f));
        return unite(d, segment(p, {0, -0.1f}, {0.22f, -0.8f}, 0.09f));
    }
    float d = circle(p, {0.05f, 0.3f}, 0.17f);
    d = unite(d, segment(p, {-0.05f, 0.05f}, {-0.2f, -0.35f}, 0.13f));
    d = unite(d, segment(p, {-0.05f, 0.0f}, {0.35f, -0.15f}, 0.08f));
    d = unite(d, segment(p, {-0.2f, -0.35f}, {0.25f, -0.45f}, 0.09f));
    return unite(d, segment(p, {0.25f, -0.45f}, {0.25f, -0.8f}, 0.09f));
}

float padlock(Vec2 p) {
    float d = box(p, {0, -0.25f}, {0.55f, 0.45f}, 0.1f);
    d = unite(d, ring(p, {0, 0.25f}, 0.33f, 0.09f));
    // The keyhole is cut last because the ring's lower band, y -0.17 to 0.01, overlaps its top at
    // -0.07; joined afterwards, the ring would fill that part again.
    d = cut(d, segment(p, {0, -0.15f}, {0, -0.4f}, 0.08f));
    return d;
}

float hand(Vec2 p) {
    float d = box(p, {0, -0.3f}, {0.38f, 0.38f}, 0.18f);
    const float xs[4] = {-0.3f, -0.1f, 0.1f, 0.3f};
    const float tops[4] = {0.45f, 0.62f, 0.6f, 0.4f};
    // The fingers start at y -0.1, inside the palm whose top is at 0.08, so they join it without a
    // gap.
    for (int i = 0; i < 4; ++i) d = unite(d, segment(p, {xs[i], -0.1f}, {xs[i], tops[i]}, 0.085f));
    return unite(d, segment(p, {-0.35f, -0.35f}, {-0.68f, 0.0f}, 0.09f));
}

float keyShape(Vec2 p) {
    // The key is laid out along the x axis; turning by -45 puts its ring at the upper left and its
    // teeth at the lower right.
    p = rotate(p, -45);
    float d = ring(p, {-0.45f, 0}, 0.25f, 0.09f);
    d = unite(d, segment(p, {-0.2f, 0}, {0.75f, 0}, 0.08f));
    d = unite(d, box(p, {0.5f, -0.15f}, {0.05f, 0.12f}));
    return unite(d, box(p, {0.68f, -0.15f}, {0.05f, 0.12f}));
}

float bolt(Vec2 p) {
    return unite(triangle(p, {0.1f, 0.7f}, {-0.35f, -0.05f}, {0.05f, -0.05f}), triangle(p, {-0.1f, -0.7f}, {0.35f, 0.05f}, {-0.05f, 0.05f}));
}

float flashlight(Vec2 p, bool lit) {
    Vec2 q = rotate(p, 35);
    float d = box(q, {-0.35f, 0}, {0.35f, 0.13f}, 0.05f);
    d = unite(d, triangle(q, {0.0f, 0.13f}, {0.0f, -0.13f}, {0.0f, 0.0f}));
    d = unite(d, box(q, {0.1f, 0}, {0.12f, 0.22f}, 0.04f));
    // The rays are drawn in q and tilt with the flashlight. The stroke that crosses out the unlit
    // one uses p, so it keeps to the picture's diagonal.
    if (lit)
        for (float a : {-30.0f, 0.0f, 30.0f}) {
            const Vec2 dir(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
            d = unite(d, segment(q, Vec2(0.35f, 0) + dir * 0.12f, Vec2(0.35f, 0) + dir * 0.5f, 0.05f));
        }
    else
        d = unite(d, segment(p, {-0.7f, -0.7f}, {0.7f, 0.7f}, 0.06f));
    return d;
}

float cog(Vec2 p, int teeth, float r) {
    const float a = std::atan2(p.y, p.x);
    const float sector = 2 * kPi / float(teeth);
    // Folds every direction into one sector centred on 0, so a single box draws all the teeth. The
    // added 10 pi is a whole number of turns and keeps fmod's argument positive. With 8 teeth a
    // sector is 45 degrees: 100 becomes 1900, leaves 10, and gives -12.5, that is 12.5 degrees
    // before the tooth at 112.5.
    const float local = std::fmod(a + 10 * kPi, sector) - sector / 2;
    const Vec2 q = glm::length(p) * Vec2(std::cos(local), std::sin(local));
    float d = unite(circle(p, {0, 0}, r), box(q, {r + 0.08f, 0}, {0.12f, 0.09f}, 0.02f));
    return cut(d, circle(p, {0, 0}, r * 0.38f));
}

float ghost(Vec2 p) {
    float d = unite(circle(p, {0, 0.15f}, 0.5f), box(p, {0, -0.25f}, {0.5f, 0.4f}));
    // The body ends at y -0.65 and these circles reach up to -0.6, so they bite shallow scallops
    // into the hem.
    for (float x : {-0.33f, 0.0f, 0.33f}) d = cut(d, circle(p, {x, -0.72f}, 0.12f));
    d = cut(d, circle(p, {-0.18f, 0.2f}, 0.09f));
    return cut(d, circle(p, {0.18f, 0.2f}, 0.09f));
}

float eye(Vec2 p) {
    // The larger of two distances keeps what both circles share: a lens 0.3 high on each side of
    // the axis. The cut of radius 0.3 therefore just touches the lids, and the pupil is joined
    // after it so that it survives.
    float d = std::max(circle(p, {0, -0.55f}, 0.85f), circle(p, {0, 0.55f}, 0.85f));
    d = cut(d, circle(p, {0, 0}, 0.3f));
    return unite(d, circle(p, {0, 0}, 0.16f));
}

// The screamers' pictures: a gaunt face with hollow eyes and a gaping mouth, and two slit eyes
// staring out of the dark.
float screamFace(Vec2 p) {
    // Shrinking y before measuring stretches the shape: the circle becomes an oval 0.7 / 0.8 =
    // 0.875 high around y 0.125, and its top just reaches the picture's edge at 1.
    const Vec2 q{p.x, p.y * 0.8f};
    float d = circle(q, {0, 0.1f}, 0.7f);
    d = unite(d, box(p, {0, -0.55f}, {0.3f, 0.3f}, 0.25f));  // the long jaw
    for (float s : {-1.0f, 1.0f}) {
        d = cut(d, segment(p, {s * 0.16f, 0.28f}, {s * 0.42f, 0.16f}, 0.13f));  // slanted hollow eyes
        d = cut(d, segment(p, {s * 0.45f, -0.05f}, {s * 0.36f, -0.4f}, 0.05f));  // sunken cheeks
    }
    d = cut(d, triangle(p, {0, 0.1f}, {-0.07f, -0.08f}, {0.07f, -0.08f}));     // the nose
    d = cut(d, box(p, {0, -0.5f}, {0.15f, 0.3f}, 0.14f));  // the scream
    return d;
}

float screamEyes(Vec2 p) {
    // Any positive start means outside; the first eye then takes over through unite.
    float d = 1;
    for (float s : {-1.0f, 1.0f}) {
        // The angle changes sign with the side, so the eyes mirror each other, with their outer
        // corners raised.
        const Vec2 q = rotate(p - Vec2(s * 0.44f, 0.05f), s * 12.0f);
        d = unite(d, std::max(circle(q, {0, -0.38f}, 0.52f), circle(q, {0, 0.38f}, 0.52f)));
    }
    return cut(d, unite(circle(p, {-0.44f, 0.05f}, 0.06f), circle(p, {0.44f, 0.05f}, 0.06f)));
}

using Painter = std::function<float(Vec2)>;

// A painter takes p with y up and returns a distance in the same units, negative inside. Where a
// part is drawn smaller by scaling p up, as in lock_electric and take, the result is divided by
// the same factor; otherwise its edge would come out harder than the rest.
const std::map<std::string, Painter, std::less<>>& painters() {
    // std::less<> lets find and count take a string_view without building a string.
    static const std::map<std::string, Painter, std::less<>> m = {
        {"circle", [](Vec2 p) { return circle(p, {0, 0}, 0.92f); }},
        {"ring", [](Vec2 p) { return ring(p, {0, 0}, 0.85f, 0.07f); }},
        {"joystick_base", [](Vec2 p) { return ring(p, {0, 0}, 0.88f, 0.07f); }},
        {"joystick_knob", [](Vec2 p) { return circle(p, {0, 0}, 0.9f); }},
        {"crosshair", [](Vec2 p) { return unite(circle(p, {0, 0}, 0.14f), ring(p, {0, 0}, 0.55f, 0.06f)); }},
        {"dot", [](Vec2 p) { return circle(p, {0, 0}, 0.35f); }},
        {"hand", hand},
        {"hand_active", [](Vec2 p) { return unite(hand(p * 1.15f), ring(p, {0, 0}, 0.95f, 0.04f)); }},
        {"lock", padlock},
        {"lock_electric", [](Vec2 p) { return cut(padlock(p), bolt(p * 2.2f + Vec2(0, 0.55f)) / 2.2f); }},
        {"key", keyShape},
        {"fkey", [](Vec2 p) {
             // Cutting the inner box from the outer leaves a frame 0.15 thick; the three boxes
             // after it are the strokes of the F.
             float d = cut(box(p, {0, 0}, {0.8f, 0.8f}, 0.2f), box(p, {0, 0}, {0.65f, 0.65f}, 0.12f));
             d = unite(d, box(p, {-0.15f, 0}, {0.08f, 0.42f}));
             d = unite(d, box(p, {0.07f, 0.34f}, {0.26f, 0.08f}));
             return unite(d, box(p, {0.02f, 0.0f}, {0.2f, 0.07f}));
         }},
        {"flashlight_on", [](Vec2 p) { return flashlight(p, true); }},
        {"flashlight_off", [](Vec2 p) { return flashlight(p, false); }},
        {"stand", [](Vec2 p) { return figure(p, false); }},
        {"crouch", [](Vec2 p) { return figure(p, true); }},
        {"run", [](Vec2 p) {
             // Starts far outside, so the first stroke always replaces it. Each x then adds one
             // chevron pointing right.
             float d = 1e9f;
             for (float x : {-0.35f, 0.2f}) {
                 d = unite(d, segment(p, {x - 0.2f, 0.45f}, {x + 0.2f, 0}, 0.1f));
                 d = unite(d, segment(p, {x - 0.2f, -0.45f}, {x + 0.2f, 0}, 0.1f));
             }
             return d;
         }},
        {"jump", [](Vec2 p) { return unite(triangle(p, {0, 0.8f}, {-0.55f, 0.15f}, {0.55f, 0.15f}), box(p, {0, -0.3f}, {0.18f, 0.45f})); }},
        {"pause", [](Vec2 p) { return unite(box(p, {-0.3f, 0}, {0.14f, 0.6f}, 0.04f), box(p, {0.3f, 0}, {0.14f, 0.6f}, 0.04f)); }},
        {"play", [](Vec2 p) { return triangle(p, {-0.4f, 0.6f}, {-0.4f, -0.6f}, {0.6f, 0}); }},
        {"close", [](Vec2 p) { return unite(segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.12f), segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.12f)); }},
        {"checkmark", [](Vec2 p) { return unite(segment(p, {-0.6f, 0}, {-0.15f, -0.45f}, 0.12f), segment(p, {-0.15f, -0.45f}, {0.65f, 0.5f}, 0.12f)); }},
        {"dropdown_arrow", [](Vec2 p) { return triangle(p, {-0.6f, 0.3f}, {0.6f, 0.3f}, {0, -0.4f}); }},
        {"arrow", [](Vec2 p) { return unite(triangle(p, {0.8f, 0}, {0.15f, 0.55f}, {0.15f, -0.55f}), box(p, {-0.3f, 0}, {0.45f, 0.16f})); }},
        {"arrow_up", [](Vec2 p) { return triangle(p, {0, 0.75f}, {-0.6f, -0.45f}, {0.6f, -0.45f}); }},
        {"compass", [](Vec2 p) {
             float d = ring(p, {0, 0}, 0.82f, 0.07f);
             d = unite(d, triangle(p, {0, 0.65f}, {-0.16f, 0}, {0.16f, 0}));
             // Adding to a distance pulls the outline inwards, so the lower needle comes out 0.03
             // slimmer on each side than the upper one.
             return unite(d, triangle(p, {0, -0.65f}, {-0.16f, 0}, {0.16f, 0}) + 0.03f);
         }},
        {"crystal", [](Vec2 p) {
             // A rhombus, 1 wide and 1.7 high; a little cut marks the facets.
             const float d = (std::fabs(p.x) * 0.85f + std::fabs(p.y - 0.05f) * 0.5f - 0.425f) / 0.986f;
             // d was divided by 0.986, the length of (0.85, 0.5), to make it a true distance from
             // the rhombus's sides. The cut is 0.03 thick.
             return cut(d, segment(p, {-0.5f, 0.25f}, {0.5f, 0.25f}, 0.015f));
         }},
        {"heart", [](Vec2 p) {
             return unite(unite(circle(p, {-0.3f, 0.25f}, 0.35f), circle(p, {0.3f, 0.25f}, 0.35f)), triangle(p, {-0.62f, 0.12f}, {0.62f, 0.12f}, {0, -0.75f}));
         }},
        {"ghost", ghost},
        {"gear", [](Vec2 p) { return cog(p, 8, 0.55f); }},
        {"clock_detail", [](Vec2 p) { return cog(p, 12, 0.62f); }},
        {"clock", [](Vec2 p) {
             float d = ring(p, {0, 0}, 0.8f, 0.08f);
             d = unite(d, segment(p, {0, 0}, {0, 0.55f}, 0.07f));
             return unite(d, segment(p, {0, 0}, {0.4f, 0}, 0.07f));
         }},
        {"eye", eye},
        {"scream_face", screamFace},
        {"scream_eyes", screamEyes},
        {"hide", [](Vec2 p) { return unite(cut(box(p, {0, 0}, {0.55f, 0.8f}, 0.05f), box(p, {0, 0}, {0.45f, 0.7f})), box(p, {0.2f, 0}, {0.05f, 0.12f})); }},
        {"take", [](Vec2 p) { return unite(hand(p * 1.3f + Vec2(0, -0.2f)) / 1.3f, triangle(p, {0, 0.95f}, {-0.3f, 0.6f}, {0.3f, 0.6f})); }},
        {"drop", [](Vec2 p) { return unite(box(p, {0, 0.25f}, {0.15f, 0.45f}), triangle(p, {0, -0.75f}, {-0.5f, -0.15f}, {0.5f, -0.15f})); }},
        {"white", [](Vec2) { return -1.0f; }},
        // Panels: rounded rectangles, stretched by nine-slice.
        {"panel", [](Vec2 p) { return box(p, {0, 0}, {0.98f, 0.98f}, 0.3f); }},
        {"button", [](Vec2 p) { return box(p, {0, 0}, {0.98f, 0.98f}, 0.3f); }},
        {"frame", [](Vec2 p) { return cut(box(p, {0, 0}, {0.98f, 0.98f}, 0.3f), box(p, {0, 0}, {0.84f, 0.84f}, 0.18f)); }},
        {"vignette", [](Vec2 p) { return 0.35f - std::max(0.0f, glm::length(p) - 0.55f); }},
    };
    return m;
}

// Other names the scenes may use for the same pictures.
const std::map<std::string, std::string, std::less<>>& aliases() {
    // Each value must be a painter's key, not another alias: spritePicture doesn't look it up
    // again, so spriteExists would accept a chained name while spriteCoverage painted nothing.
    static const std::map<std::string, std::string, std::less<>> m = {
        {"Knob", "circle"}, {"knob", "circle"}, {"UISprite", "panel"}, {"Background", "panel"},
        {"InputFieldBackground", "panel"}, {"UIMask", "panel"}, {"Checkmark", "checkmark"},
        {"DropdownArrow", "dropdown_arrow"}, {"lightOn", "flashlight_on"}, {"lightOff", "flashlight_off"},
        {"flashlight", "flashlight_on"}, {"sit", "crouch"}, {"door", "hide"}, {"detail", "clock_detail"},
        {"settings", "gear"}, {"back", "arrow"},
    };
    return m;
}

}  // namespace

std::string spritePicture(std::string_view name) {
    // Painted names are tried first, so an alias can't replace a picture of the same name.
    if (painters().count(name)) return std::string(name);
    if (auto a = aliases().find(name); a != aliases().end()) return a->second;
    return {};
}

uint32_t spriteGlyph(std::string_view name) {
    constexpr std::string_view prefix = "glyph:";
    // The name must be longer than the prefix, which makes s[0] below a valid read.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    // Unsigned bytes matter here: where char is signed, bytes from 0x80 up would be negative and
    // fail the tests of the leading bits.
    const auto* s = reinterpret_cast<const unsigned char*>(name.data() + prefix.size());
    const size_t n = name.size() - prefix.size();
    // One UTF-8 character, nothing after it.
    const size_t len = s[0] < 0x80 ? 1 : (s[0] >> 5) == 6 ? 2 : (s[0] >> 4) == 14 ? 3 : (s[0] >> 3) == 30 ? 4 : 0;
    // A stray continuation byte gives length 0. Requiring len to equal n also keeps the loop below
    // within the name.
    if (len == 0 || len != n) return 0;
    // The masks strip the length bits from the lead byte, then each further byte adds six bits.
    // For the bytes C3 A9: 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9.
    uint32_t cp = len == 1 ? s[0] : len == 2 ? (s[0] & 0x1Fu) : len == 3 ? (s[0] & 0x0Fu) : (s[0] & 0x07u);
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] >> 6) != 2) return 0;
        cp = (cp << 6) | (s[i] & 0x3Fu);
    }
    return cp;
}

bool spriteExists(std::string_view name) { return !spritePicture(name).empty() || spriteGlyph(name) != 0; }

// Compares painted names only, so resolve an alias with spritePicture first. A quarter of the
// picture is 0.5 units, enough to hold the corners of radius 0.3 and leave only straight edges to
// stretch.
float spriteBorder(std::string_view picture) {
    return picture == "panel" || picture == "button" || picture == "frame" ? 0.25f : 0.0f;
}

float spriteCoverage(std::string_view name, Vec2 p, float px) {
    auto it = painters().find(spritePicture(name));
    if (it == painters().end()) return 0;
    // The vignette is a wide gradient, so px plays no part: coverage is 0 at the centre, 0.65 at
    // distance 1 and full from about 1.23, towards the corners.
    if (it->first == "vignette") return std::clamp(-it->second(p) * 1.5f + 0.5f, 0.0f, 1.0f);
    // The edge is one pixel wide and centred on the outline: 0.5 on it, 1 from half a pixel
    // inside, 0 from half a pixel outside. With px 0.02, a distance of 0.005 gives 0.25. px must
    // be above 0.
    return std::clamp(0.5f - it->second(p) / px, 0.0f, 1.0f);
}

const std::vector<std::string>& spriteNames() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> v;
        // The maps are sorted, which fixes the order: painted names first, then aliases. Glyph
        // names are not listed, though spriteExists accepts them.
        for (const auto& [k, _] : painters()) v.push_back(k);
        for (const auto& [k, _] : aliases()) v.push_back(k);
        return v;
    }();
    return n;
}

void installSpriteChecker(ContentLoader& loader) {
    loader.setAssetChecker(AssetName::Sprite, [](const std::string& name) { return spriteExists(name); });
}

}  // namespace engine
