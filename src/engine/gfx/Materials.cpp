/*
 * Paints the surface textures from arithmetic alone, with no image files. makeMaterialImage walks
 * the pixels and asks texelOf for a colour and a raw height at each; texelOf mixes the noise, fbm
 * and cells helpers in its own way for each material. Once the whole height range is known, the
 * heights are scaled into the alpha channel. The functions keep no state and the seeds are
 * constants, so the same material and size give the same image. Patterns must use whole numbers of
 * cells or waves across the tile, or a seam shows where copies meet.
 */
#include "engine/gfx/Materials.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

// ---- Tiling noise: every pattern below repeats exactly once across the texture. ----

uint32_t mix32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// C++'s % keeps the sign of the left side, so one more period is added: for -1 and period 8, -1 +
// 8 = 7, the last cell of the tile. The period must not be zero.
int wrap(int i, int period) { return ((i % period) + period) % period; }

// A value in [0, 1) for a lattice point, the same for every copy of the tile.
float hash(int x, int y, int px, int py, uint32_t seed) {
    // Coordinates are wrapped before hashing, which is what makes the patterns tile. Each use
    // passes its own seed, so layers at the same point do not line up.
    const uint32_t h = mix32(uint32_t(wrap(x, px)) * 0x9E3779B1U ^ mix32(uint32_t(wrap(y, py)) + seed * 0x85EBCA77U));
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2 to the 24th. Converting
    // all 32 bits could round up to exactly 1.
    return float(h >> 8) * (1.0f / 16777216.0f);
}
float hash(int x, int y, int period, uint32_t seed) { return hash(x, y, period, period, seed); }

// Flat at both 0 and 1, so neighbouring noise cells join without a crease; 0.25 gives 0.156.
float smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise of `px` × `py` cells across the tile at (u, v) in 0..1; 0..1. Fewer cells one
// way than the other stretch it (grain, streaks) and keep it tiling.
float noise(float u, float v, int px, int py, uint32_t seed) {
    const float x = u * float(px), y = v * float(py);
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = smooth(x - float(ix)), fy = smooth(y - float(iy));
    const float a = hash(ix, iy, px, py, seed), b = hash(ix + 1, iy, px, py, seed);
    const float c = hash(ix, iy + 1, px, py, seed), d = hash(ix + 1, iy + 1, px, py, seed);
    // Blends the four corners, first along x on both edges, then between the edges along y. In the
    // last cell ix + 1 equals px and hash wraps it to 0, so the right edge meets the left.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
float noise(float u, float v, int period, uint32_t seed) { return noise(u, v, period, period, seed); }

// Octaves of noise, each twice as fine and half as strong; 0..1.
float fbm(float u, float v, int px, int py, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling the cell counts keeps them whole, so each octave still tiles. Starting from 2 ×
        // 16 cells, four octaves end at 16 × 128. The seed step stops the octaves from repeating
        // one another's values.
        sum += amp * noise(u, v, px << o, py << o, seed + uint32_t(o) * 101U);
        total += amp;
        amp *= 0.5f;
    }
    // The strengths fall short of 1 (three octaves make 0.875), so dividing by their sum restores
    // the 0..1 range. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}
float fbm(float u, float v, int period, int octaves, uint32_t seed) { return fbm(u, v, period, period, octaves, seed); }

// Cells around scattered points (`cells` × `cells` of them in the tile): the distance to the
// nearest and second nearest point, in cell widths, and the nearest one's random id.
struct Cell {
    float f1 = 9, f2 = 9;
    float id = 0;
};
// Places one point in each lattice cell and searches the 3 × 3 cells around the sample. With
// jitter 0.85 a point strays at most 0.425 from its cell's centre and so stays inside its cell.
// The difference f2 - f1 falls to 0 midway between two points, which callers use to draw cracks,
// gaps and joints.
Cell cells(float u, float v, int n, uint32_t seed, float jitter = 0.85f) {
    const float x = u * float(n), y = v * float(n);
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    Cell c;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            // The position uses the unwrapped cell number while hash wraps it, so distances stay
            // right for points just over the tile's edge.
            const float px = float(cx) + 0.5f + (hash(cx, cy, n, seed) - 0.5f) * jitter;
            const float py = float(cy) + 0.5f + (hash(cx, cy, n, seed + 7) - 0.5f) * jitter;
            const float d = std::hypot(px - x, py - y);
            if (d < c.f1) {
                // The old nearest point becomes the second nearest, so it has to be saved before
                // f1 is overwritten.
                c.f2 = c.f1;
                c.f1 = d;
                c.id = hash(cx, cy, n, seed + 13);
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    return c;
}

Vec3 rgb(float r, float g, float b) { return {r, g, b}; }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Ramps from 0 at lo to 1 at hi, clamped outside. With lo above hi the ramp falls instead:
// band(0.14, 0.2, 0.08) is 0.5, and values under 0.08 give 1. The two ends must differ.
float band(float x, float lo, float hi) { return clamp01((x - lo) / (hi - lo)); }

// One texel of a material: its colour (sRGB, 0..1) and its height (any unit; the normal map
// takes its slopes times the material's relief).
struct Texel {
    Vec3 color;
    float height;
};

// Boards running along u, `rows` of them across the tile, with seams, end joints, grain and
// the odd knot; each board its own shade.
Texel planks(float u, float v, int rows, Vec3 base, float seamDepth, uint32_t seed) {
    const float y = v * float(rows);
    const int row = int(std::floor(y));
    const float inRow = y - float(row);
    // Each row has one end joint somewhere along it.
    const float joint = hash(row, 0, rows, seed + 3);
    // Measures u from the joint and wraps it into 0..1. With the joint at 0.7, u = 0.2 gives -0.5
    // and then 0.5, the start of the second board; boards therefore meet at both 0.7 and 0.2.
    float along = u - joint;
    along -= std::floor(along);
    const int board = along < 0.5f ? 0 : 1;  // two boards per row in a tile
    const float shade = hash(row, board, 64, seed + 5);
    Vec3 c = base * (0.72f + 0.5f * shade);
    // Grain: noise stretched along the board, bent by a slow wave.
    const float bend = fbm(u, v, 2, 2, seed + 11) * 3.0f;
    const float grain = fbm(u, v + bend * 0.02f, 2, 16, 4, seed + 17);
    // The sine only closes over the tile if rows * 9 is even: 8 rows give 72 half waves, or 36
    // whole ones. An odd row count would flip the wave at the tile's edge.
    const float lines = 0.5f + 0.5f * std::sin((v * float(rows) * 9.0f + grain * 14.0f) * 3.14159f);
    c *= 0.82f + 0.28f * lines;
    // A knot now and then.
    const Cell k = cells(u, v, 6, seed + 23, 0.9f);
    // About one cell in five has a knot. It is darkest at the centre, 0.55, and returns to 1 at
    // radius 0.22, so its rim leaves no hard edge.
    if (k.id > 0.8f && k.f1 < 0.22f) c *= 0.55f + 0.45f * band(k.f1, 0.05f, 0.22f);
    // Dirt in the wood, darker towards the seams.
    c *= 0.8f + 0.3f * fbm(u, v, 4, 3, seed + 29);
    const float edge = std::min(inRow, 1 - inRow);
    // Distance to the nearer of the two joints, at along 0 (the same as 1) and 0.5. The factor 8
    // turns tile widths into board widths for the 8 rows in use, so end gaps and side seams are of
    // like thickness.
    const float end = std::min({along, 1 - along, std::abs(along - 0.5f)}) * 8.0f;  // 0 at an end joint
    const float seam = std::min(band(edge, 0.0f, 0.06f), band(end, 0.0f, 0.05f));
    c *= 0.35f + 0.65f * seam;
    // The seam dominates the height; the grain adds only fine relief on top.
    const float h = seamDepth * seam + 0.08f * lines + 0.05f * grain;
    return {c, h};
}

// Gives the colour and raw height at one point of the tile. Heights may be negative and each
// material has its own scale, because makeMaterialImage stretches them afterwards. Changing a seed
// or a count here changes the look of that material everywhere it is painted.
Texel texelOf(Material m, float u, float v) {
    switch (m) {
        case Material::WoodPlanks: return planks(u, v, 8, rgb(0.46f, 0.33f, 0.22f), 1.0f, 1);
        case Material::Wood: {
            const float bend = fbm(u, v, 2, 2, 41) * 2.0f;
            const float g = fbm(u, v + bend * 0.08f, 2, 8, 4, 43);
            const float lines = 0.5f + 0.5f * std::sin((v * 40.0f + g * 10.0f) * 3.14159f);
            Vec3 c = rgb(0.38f, 0.24f, 0.15f) * (0.8f + 0.25f * lines) * (0.85f + 0.25f * fbm(u, v, 3, 3, 47));
            return {c, 0.1f * lines + 0.1f * g};
        }
        case Material::Plaster: {
            const float stain = fbm(u, v, 3, 5, 51);
            const float grit = noise(u, v, 128, 53);
            // Thin cracks along the edges of large cells.
            const Cell k = cells(u, v, 4, 55, 0.9f);
            const float wobble = fbm(u, v, 16, 2, 57) * 0.12f;
            // Cracks follow the borders between cells, where f2 - f1 is 0. The wobble is added
            // there, so it thins and breaks them: on a border, 0.03 leaves half a crack and 0.06
            // or more leaves none.
            const float crack = 1 - band(k.f2 - k.f1 + wobble, 0.0f, 0.06f);
            // A broad noise limits cracks to some areas; where it is under 0.5 there are none.
            const float cracked = crack * band(fbm(u, v, 2, 2, 59), 0.5f, 0.7f);
            Vec3 c = rgb(0.74f, 0.70f, 0.62f) * (0.78f + 0.3f * stain) * (0.95f + 0.08f * grit);
            c = lerp(c, rgb(0.55f, 0.5f, 0.38f), band(stain, 0.62f, 0.85f) * 0.5f);  // damp
            c *= 1 - 0.55f * cracked;
            return {c, 0.25f * stain + 0.06f * grit - 0.8f * cracked};
        }
        case Material::Wallpaper: {
            // Stripes of two tones with a small diamond pattern, faded and stained, and the
            // seams of the paper's lengths.
            const float x = u * 4.0f, y = v * 4.0f;
            const float fx = x - std::floor(x), fy = y - std::floor(y);
            const float stripe = std::abs(std::sin(u * 3.14159f * 8.0f));
            // Distance from the motif's centre counted along both axes, so equal values form a
            // diamond. The motif is the outline at 0.3, and the dot is the filled centre.
            const float diamond = std::abs(fx - 0.5f) + std::abs(fy - 0.5f);
            const float motif = 1 - band(std::abs(diamond - 0.3f), 0.0f, 0.06f);
            const float dot = 1 - band(diamond, 0.05f, 0.1f);
            Vec3 c = lerp(rgb(0.36f, 0.42f, 0.34f), rgb(0.44f, 0.48f, 0.38f), band(stripe, 0.3f, 0.5f));
            c = lerp(c, rgb(0.58f, 0.52f, 0.36f), std::max(motif, dot) * 0.6f);
            const float age = fbm(u, v, 3, 5, 61);
            c = lerp(c, rgb(0.50f, 0.44f, 0.30f), band(age, 0.45f, 0.8f) * 0.6f);
            c *= 0.8f + 0.25f * fbm(u, v, 8, 3, 63);
            // Distance to the nearest half tile, so seams fall at u = 0, 0.5 and 1, and the one at
            // the edge is shared by both copies.
            const float seam = band(std::abs(u * 2 - std::round(u * 2)), 0.0f, 0.012f);
            c *= 0.7f + 0.3f * seam;
            return {c, 0.2f * seam + 0.15f * std::max(motif, dot) + 0.1f * age};
        }
        case Material::Brick: {
            // 4 bricks along, 14 courses up the tile (a 1 m tile: 25 cm × 7 cm bricks).
            const float y = v * 14.0f;
            const int course = int(std::floor(y));
            // Odd courses shift by half a brick. The number of courses must stay even, or the
            // course above the tile's top edge would not be offset from the last one.
            const float x = u * 4.0f + (course % 2 ? 0.5f : 0.0f);
            const int col = int(std::floor(x));
            const float fx = x - float(col), fy = y - float(course);
            // Rescales the distance across the brick to course heights, so upright and level
            // joints are equally thick. At fx = 0.028 it is 0.1, which the next line makes about
            // two thirds brick.
            const float mortar = std::min(std::min(fx, 1 - fx) * 0.25f / 0.07f, std::min(fy, 1 - fy));
            const float inBrick = band(mortar, 0.06f, 0.12f);
            // A shifted course ends in half of column 4, which wraps to column 0, so both halves
            // of a brick cut by the tile's edge get one shade.
            const float shade = hash(col, course, 4, 14, 71);
            Vec3 brick = lerp(rgb(0.46f, 0.2f, 0.14f), rgb(0.58f, 0.3f, 0.2f), shade);
            if (hash(col, course, 4, 14, 73) > 0.88f) brick = rgb(0.32f, 0.16f, 0.12f);  // an overfired one
            brick *= 0.8f + 0.3f * fbm(u, v, 16, 3, 75);
            const Vec3 mortarC = rgb(0.5f, 0.48f, 0.44f) * (0.8f + 0.3f * noise(u, v, 64, 77));
            Vec3 c = lerp(mortarC, brick, inBrick);
            c *= 0.75f + 0.3f * fbm(u, v, 2, 3, 79);  // soot and damp over the wall
            return {c, inBrick * (0.8f + 0.2f * noise(u, v, 32, 81))};
        }
        case Material::RoofTiles: {
            const float y = v * 6.0f;
            const int row = int(std::floor(y));
            const float x = u * 5.0f + (row % 2 ? 0.5f : 0.0f);
            const int col = int(std::floor(x));
            const float fx = x - float(col), fy = y - float(row);
            // Each tile bulges across and slopes down to its lower edge, over the next row.
            const float across = std::sin(fx * 3.14159f);
            // Height climbs along the row and drops back where the next begins; that step is the
            // overlap.
            const float h = fy * 0.8f + 0.4f * across;
            Vec3 c = lerp(rgb(0.34f, 0.16f, 0.11f), rgb(0.46f, 0.24f, 0.15f), hash(col, row, 5, 6, 91));
            c *= 0.55f + 0.45f * fy;  // the shadow under the row above
            c *= 0.7f + 0.4f * fbm(u, v, 8, 3, 93);
            c = lerp(c, rgb(0.22f, 0.26f, 0.15f), band(fbm(u, v, 4, 4, 95), 0.6f, 0.8f) * 0.6f);  // moss
            c *= 0.6f + 0.4f * band(std::min(fx, 1 - fx), 0.0f, 0.05f);
            return {c, h};
        }
        case Material::Grass: {
            const float patch = fbm(u, v, 4, 4, 101);
            const float blades = noise(u, v, 128, 103) * 0.6f + noise(u, v, 64, 105) * 0.4f;
            Vec3 c = lerp(rgb(0.15f, 0.21f, 0.08f), rgb(0.36f, 0.4f, 0.18f), blades);
            c = lerp(c, rgb(0.36f, 0.33f, 0.2f), band(patch, 0.58f, 0.78f) * 0.7f);  // dry patches
            // The bounds are reversed on purpose: bare earth grows as patch falls from 0.2 to
            // 0.08, at the opposite end of the noise from the dry patches.
            c = lerp(c, rgb(0.26f, 0.2f, 0.13f), band(patch, 0.2f, 0.08f) * 0.8f);    // bare earth
            return {c, blades * 0.6f + patch * 0.3f};
        }
        case Material::Soil: {
            const float clump = fbm(u, v, 4, 5, 111);
            const Cell p = cells(u, v, 24, 113);
            // About a quarter of the cells hold a pebble, solid to radius 0.15 and gone by 0.3.
            const float pebble = p.id > 0.75f ? 1 - band(p.f1, 0.15f, 0.3f) : 0.0f;
            Vec3 c = lerp(rgb(0.2f, 0.15f, 0.1f), rgb(0.32f, 0.25f, 0.17f), clump);
            c *= 0.85f + 0.2f * noise(u, v, 128, 115);
            c = lerp(c, rgb(0.42f, 0.38f, 0.33f), pebble * 0.8f);
            return {c, clump * 0.5f + pebble * 0.5f};
        }
        case Material::Gravel: {
            const Cell s = cells(u, v, 18, 121);
            const float dome = 1 - band(s.f1, 0.0f, 0.55f);
            // Zero where two stones are equally near, so it darkens the colour and brings the
            // height to 0 between them.
            const float gap = band(s.f2 - s.f1, 0.0f, 0.12f);
            Vec3 c = lerp(rgb(0.34f, 0.33f, 0.31f), rgb(0.56f, 0.54f, 0.5f), s.id);
            if (s.id > 0.85f) c = rgb(0.5f, 0.42f, 0.34f);  // a brownish stone
            c *= 0.6f + 0.4f * dome;
            c = lerp(rgb(0.12f, 0.11f, 0.1f), c, gap);
            return {c * (0.9f + 0.15f * noise(u, v, 64, 123)), dome * gap};
        }
        case Material::RustedMetal: {
            const float rust = fbm(u, v, 4, 5, 131);
            const float pit = noise(u, v, 128, 133);
            Vec3 steel = rgb(0.36f, 0.37f, 0.38f) * (0.85f + 0.2f * noise(u, v, 16, 64, 135));
            Vec3 rusty = lerp(rgb(0.36f, 0.17f, 0.08f), rgb(0.55f, 0.3f, 0.12f), pit);
            const float r = band(rust, 0.52f, 0.64f);
            Vec3 c = lerp(steel, rusty, r);
            // Streaks running down from the rust.
            c *= 0.85f + 0.2f * noise(u, v, 32, 3, 139);
            // Bare steel stays at 0 while full rust lies between -0.4 and -0.1, so rust reads as
            // eaten into the metal and only rust is pitted.
            return {c, -r * 0.4f + pit * 0.3f * r};
        }
        case Material::Cloth: {
            // A plain weave: threads over and under, 48 each way across the tile.
            const float x = u * 48.0f, y = v * 48.0f;
            const float fx = x - std::floor(x), fy = y - std::floor(y);
            // Neighbouring squares alternate like a chessboard. An even thread count keeps the
            // alternation going across the tile's edge.
            const bool over = (int(std::floor(x)) + int(std::floor(y))) % 2 == 0;
            const float warp = std::sin(fx * 3.14159f), weft = std::sin(fy * 3.14159f);
            const float h = over ? warp : weft;
            Vec3 c = rgb(0.52f, 0.48f, 0.42f) * (0.75f + 0.3f * h);
            c *= 0.82f + 0.25f * fbm(u, v, 4, 4, 141);  // wear and dirt
            c = lerp(c, rgb(0.36f, 0.3f, 0.24f), band(fbm(u, v, 3, 3, 143), 0.6f, 0.8f) * 0.5f);
            return {c, h};
        }
        case Material::Stone: {
            // Less jitter than the default gives blocks of more even size.
            const Cell s = cells(u, v, 5, 151, 0.7f);
            const float joint = band(s.f2 - s.f1, 0.0f, 0.08f);
            const float face = fbm(u, v, 8, 4, 153);
            Vec3 c = lerp(rgb(0.36f, 0.35f, 0.33f), rgb(0.5f, 0.48f, 0.44f), s.id) * (0.75f + 0.35f * face);
            c = lerp(c, rgb(0.25f, 0.3f, 0.18f), band(fbm(u, v, 3, 3, 155), 0.62f, 0.8f) * 0.45f);  // lichen
            c = lerp(rgb(0.18f, 0.17f, 0.16f), c, joint);
            return {c, joint * (0.7f + 0.3f * face)};
        }
        case Material::Brass: {
            const float tarnish = fbm(u, v, 4, 4, 161);
            const float scratch = noise(u, v, 4, 128, 163);
            Vec3 c = lerp(rgb(0.66f, 0.5f, 0.26f), rgb(0.42f, 0.34f, 0.2f), band(tarnish, 0.5f, 0.8f) * 0.7f);
            c *= 0.9f + 0.15f * scratch;
            return {c, 0.1f * scratch + 0.1f * tarnish};
        }
        case Material::Bark: {
            // Ridges running up the trunk (along v), split by deep fissures.
            const float wob = fbm(u, v, 4, 3, 171) * 0.3f;
            // The absolute value makes 12 ridges, with a fissure wherever the sine crosses zero.
            // The noise shifts the phase, so the fissures wander instead of running straight.
            const float ridge = std::abs(std::sin((u * 12.0f + wob * 4.0f) * 3.14159f));
            const float fissure = band(ridge, 0.0f, 0.35f);
            const float flakes = fbm(u, v, 8, 3, 173);
            Vec3 c = lerp(rgb(0.12f, 0.09f, 0.07f), rgb(0.3f, 0.25f, 0.2f), fissure * (0.6f + 0.4f * flakes));
            return {c, fissure * 0.8f + flakes * 0.3f};
        }
        case Material::Straw: {
            // Straws lying mostly along u, a finer layer across them, clumps and shade between.
            const float along = noise(u, v, 3, 90, 181) * 0.65f + noise(u, v, 5, 180, 183) * 0.35f;
            const float across = noise(u, v, 70, 4, 185);
            // The crossing layer reaches at most 0.62, so it shows only where the lengthwise
            // straws lie lower.
            const float top = std::max(along, across * 0.62f);
            const float clump = fbm(u, v, 4, 3, 187);
            Vec3 c = lerp(rgb(0.3f, 0.23f, 0.1f), rgb(0.8f, 0.68f, 0.38f), band(top, 0.25f, 0.85f));
            c = lerp(c, rgb(0.5f, 0.44f, 0.3f), band(clump, 0.6f, 0.8f) * 0.5f);  // grey, older straw
            c *= 0.75f + 0.35f * clump;
            return {c, top * 0.7f + clump * 0.3f};
        }
        case Material::None: break;
    }
    // Plain flat grey for None or a value outside the enum.
    return {rgb(0.8f, 0.8f, 0.8f), 0};
}

// Shading can push a colour past 1, so it is clamped before rounding; otherwise the byte would
// wrap round to a dark value.
uint8_t toByte(float x) { return uint8_t(std::lround(clamp01(x) * 255.0f)); }

}  // namespace

// The views point at string literals, so they stay valid for the whole run.
std::string_view materialName(Material m) {
    switch (m) {
        case Material::None: return "None";
        case Material::WoodPlanks: return "WoodPlanks";
        case Material::Wood: return "Wood";
        case Material::Plaster: return "Plaster";
        case Material::Wallpaper: return "Wallpaper";
        case Material::Brick: return "Brick";
        case Material::RoofTiles: return "RoofTiles";
        case Material::Grass: return "Grass";
        case Material::Soil: return "Soil";
        case Material::Gravel: return "Gravel";
        case Material::RustedMetal: return "RustedMetal";
        case Material::Cloth: return "Cloth";
        case Material::Stone: return "Stone";
        case Material::Brass: return "Brass";
        case Material::Bark: return "Bark";
        case Material::Straw: return "Straw";
    }
    return "None";
}

// These widths go with the counts in texelOf: 1.6 m over 8 rows makes 20 cm boards, and 1 m over 4
// bricks makes 25 cm ones. Change a count there and the real size changes unless this follows.
float materialTileMetres(Material m) {
    switch (m) {
        case Material::WoodPlanks: return 1.6f;   // 20 cm boards
        case Material::Wood: return 8.0f;
        case Material::Plaster: return 4.5f;
        case Material::Wallpaper: return 3.0f;
        case Material::Brick: return 1.0f;
        case Material::RoofTiles: return 1.5f;
        case Material::Grass: return 4.0f;
        case Material::Soil: return 3.0f;
        case Material::Gravel: return 1.5f;
        case Material::RustedMetal: return 4.0f;
        case Material::Cloth: return 1.2f;
        case Material::Stone: return 2.0f;
        case Material::Brass: return 8.0f;
        case Material::Bark: return 1.2f;
        case Material::Straw: return 1.5f;
        case Material::None: break;
    }
    return 1.0f;
}

// Fills an RGBA image, size × size, with colour in the first three bytes and height in the fourth.
// None or a size of zero or less returns the image as constructed, with no pixels added, so
// callers must expect that.
MaterialImage makeMaterialImage(Material m, int size) {
    MaterialImage img;
    if (m == Material::None || size <= 0) return img;
    img.size = size;
    const size_t n = size_t(size) * size_t(size);
    // Heights wait here as floats, since they cannot be scaled to bytes until the lowest and
    // highest are known.
    std::vector<float> height(n);
    img.albedo.resize(n * 4);
    float lo = 1e9f, hi = -1e9f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres: at size 4, u is 0.125, 0.375, 0.625 and 0.875. Sampling 0 and
            // 1 would paint the same column twice, as the pattern repeats there.
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            const Texel t = texelOf(m, u, v);
            const size_t i = size_t(y) * size_t(size) + size_t(x);
            height[i] = t.height;
            lo = std::min(lo, t.height);
            hi = std::max(hi, t.height);
            img.albedo[i * 4 + 0] = toByte(t.color.x);
            img.albedo[i * 4 + 1] = toByte(t.color.y);
            img.albedo[i * 4 + 2] = toByte(t.color.z);
        }
    // A flat image would divide by zero, so its span becomes 1 and its alpha 0. Otherwise the
    // lowest point gets 0 and the highest 255: with a range of -0.4 to 0, a height of -0.1 gives
    // 0.75, stored as 191.
    const float span = hi > lo ? hi - lo : 1.0f;
    for (size_t i = 0; i < n; ++i) img.albedo[i * 4 + 3] = toByte((height[i] - lo) / span);
    return img;
}

// The stretched alpha no longer tells deep brick from nearly smooth brass, so the true depth is
// kept here: 0.012 against 0.0008.
float materialReliefMetres(Material m) {
    switch (m) {
        case Material::WoodPlanks: return 0.004f;
        case Material::Wood: return 0.0015f;
        case Material::Plaster: return 0.002f;
        case Material::Wallpaper: return 0.001f;
        case Material::Brick: return 0.012f;
        case Material::RoofTiles: return 0.02f;
        case Material::Grass: return 0.01f;
        case Material::Soil: return 0.008f;
        case Material::Gravel: return 0.015f;
        case Material::RustedMetal: return 0.002f;
        case Material::Cloth: return 0.0015f;
        case Material::Stone: return 0.015f;
        case Material::Brass: return 0.0008f;
        case Material::Bark: return 0.02f;
        case Material::Straw: return 0.012f;
        case Material::None: break;
    }
    return 0;
}

// Counts four bytes a pixel for a full chain of halved sizes. Size 4 takes 16 + 4 + 1 = 21 pixels,
// or 84 bytes a layer. One layer is left out because None has no image, and a size below 1 gives
// 0.
size_t materialTextureBytes(int size) {
    size_t perLayer = 0;
    for (int s = size; s >= 1; s /= 2) perLayer += size_t(s) * size_t(s) * 4;
    return perLayer * size_t(kMaterialCount - 1);
}

}  // namespace engine
