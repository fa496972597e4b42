// Drawing a level from above. Geometry comes from the colliders in the physics world (what
// blocks the player is what a map should show), sorted into floors, furniture and walls by
// their height; points come from tags, object names and component types, matched through the
// registry so a kind derived from a matched type counts too.
#include "app/morvaneth-map/MapDraw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gfx/Light.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/menu/LevelDifficul.h"
#include "game/state/AllScore.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

// Draws a loaded world from above into a PNG with a legend. enterScene brings the world to the
// wanted scene and difficulty; drawMap then sorts colliders into layers, derives the picture's
// bounds and scale from them, and paints from the floor upwards: floors, navigation mesh, props,
// furniture, walls, trigger outlines, then point marks and the legend. The result object carries
// the scale and origin through which world positions become pixels, so these are set before
// anything is drawn. The table in kinds() drives matching, counting, drawing order and legend,
// tied together by index.
int MapResult::count(const std::string& kind) const {
    for (const auto& k : kinds)
        if (k.kind == kind) return k.count;
    // Tells an unknown name from a known kind that has 0 on the map.
    return -1;
}

namespace {

// Components run from 0 to 1, as cairo takes them.
struct Rgb {
    double r, g, b;
};

enum class Glyph { Arrow, Circle, Ring, Square, Diamond, Cross, Triangle, Star, Dot };

// One kind of point on the map and how it is recognised.
struct Kind {
    // Also the key that MapResult::count looks up, and the text by which matches() picks out
    // lamps, so renaming a label touches both.
    const char* label;
    std::vector<const char*> tags;
    std::vector<const char*> types;  // registered component types (or their bases)
    std::vector<const char*> names;  // object names
    Glyph glyph;
    Rgb colour;
    double size;  // px radius
};

// The order carries meaning. The first matching entry claims an object, so one tagged "Enemy" that
// also has an EnemWaypoint component counts as a monster, and later entries are drawn over earlier
// ones. The index is shared with MapResult::kinds and Mark::kind.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"player spawn", {"Respawn"}, {}, {"SpaunPlayerPoint"}, Glyph::Triangle, {0.55, 1.0, 0.55}, 7},
        {"clock detail", {"KeyNight"}, {}, {}, Glyph::Star, {1.0, 0.8, 0.1}, 7},
        {"key", {"Key Room"}, {}, {}, Glyph::Diamond, {1.0, 0.5, 0.05}, 6},
        {"detail/key spawn point", {"KeySpPoint"}, {}, {}, Glyph::Ring, {0.95, 0.75, 0.2}, 5},
        {"monster", {"Enemy"}, {"enemHealth"}, {}, Glyph::Circle, {0.9, 0.1, 0.1}, 8},
        {"monster spawn point", {"EnemLocal"}, {}, {}, Glyph::Ring, {0.9, 0.2, 0.2}, 6},
        {"waypoint", {"WayPoint"}, {"EnemWaypoint"}, {}, Glyph::Dot, {0.75, 0.35, 0.95}, 4},
        {"screamer", {"ScrimerO", "Scrim_Point"}, {}, {}, Glyph::Cross, {1.0, 0.2, 0.6}, 6},
        {"hiding place", {"Hide_Skaf"}, {"SkafHide"}, {}, Glyph::Square, {0.2, 0.85, 0.95}, 6},
        {"door", {}, {"SkaffDoorOpen", "DoorOpenOnEvent"}, {}, Glyph::Square, {0.65, 0.4, 0.15}, 5},
        {"padlock", {}, {"ZamokOpen"}, {}, Glyph::Diamond, {0.85, 0.85, 0.9}, 5},
        {"ladder", {}, {"StairVertkl"}, {}, Glyph::Triangle, {0.6, 0.6, 0.3}, 6},
        {"receptacle", {}, {"BoxHaveClock"}, {}, Glyph::Star, {0.3, 0.6, 1.0}, 10},
        {"exit / teleporter", {"Finish"}, {"NextLevel", "ZonaDoorActivate", "PortalScript"}, {}, Glyph::Triangle, {1.0, 1.0, 1.0}, 8},
        {"crystal", {"KristalHelthSM"}, {}, {}, Glyph::Diamond, {0.95, 0.45, 0.85}, 5},
        {"deadly zone / trap", {}, {"DamagOnTrig", "LineShoot", "LineShoot_Move", "PuskaShootForvard"}, {}, Glyph::Cross, {1.0, 0.35, 0.1}, 6},
        {"autosave point", {}, {"AutoSaveScript"}, {}, Glyph::Circle, {0.4, 0.9, 0.7}, 4},
        {"lamp", {}, {}, {}, Glyph::Dot, {1.0, 0.95, 0.6}, 3},  // point lights, matched below
        {"player", {"Player"}, {}, {}, Glyph::Arrow, {0.15, 0.85, 0.25}, 9},  // last: drawn on top
    };
    return k;
}

// Compares names along the base types, so a component derived from the named type matches too.
bool hasType(const engine::SceneObject& o, const char* name) {
    for (const auto& c : o.components())
        for (const engine::TypeInfo* t = &c->type(); t; t = t->base)
            if (t->name == name) return true;
    return false;
}

bool isLamp(const engine::SceneObject& o) {
    // Spot, directional and other lights that are not point lights do not count as lamps.
    for (const auto& c : o.components())
        if (auto* l = dynamic_cast<const engine::Light*>(c.get()); l && l->lightType == engine::LightType::Point) return true;
    return false;
}

// Ground, floors and flat slabs the player stands on, told from furniture by their shape.
bool isGround(const engine::SceneObject& o, const engine::Collider& c, const engine::Bounds& b) {
    if (c.shape().kind == engine::ColliderShape::Terrain || o.tag() == "Terrain") return true;
    if (o.layer() == o.world().project().layerIndex("Ground")) return true;
    const Vec3 s = b.size();
    // Anything thinner than this is ground, whatever its extent; that also catches small flat
    // objects.
    if (s.y < 0.35f) return true;
    // A thicker slab must be wide for its height and cover more than 25 square metres. One 1 m
    // high and 6 by 6 m passes (6 > 4, 36 > 25); 3 by 10 m fails, as 3 is not above 4.
    return s.y < 1.5f && std::min(s.x, s.z) > 4 * s.y && s.x * s.z > 25;
}

bool matches(const Kind& k, const engine::SceneObject& o) {
    // The lamp entry has empty lists, so without this test it would match nothing.
    if (std::string_view(k.label) == "lamp") return isLamp(o);
    for (const char* t : k.tags)
        if (o.tag() == t) return true;
    for (const char* n : k.names)
        if (o.name() == n) return true;
    for (const char* t : k.types)
        if (hasType(o, t)) return true;
    return false;
}

// Convex hull (monotone chain) of points in the map's plane.
std::vector<Vec2> hull(std::vector<Vec2> p) {
    // The chain needs the points ordered by x, then y. Sorting also puts equal points side by
    // side, which unique needs to remove them.
    std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    // Fewer than three distinct points enclose no area; they are handed back as they are and the
    // caller checks the size.
    if (p.size() < 3) return p;
    // The sign tells which way the path turns from o through a to b; 0 means a straight line.
    // Popping on 0 as well drops middle points: of (0,0), (1,0), (2,0) the second goes.
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    // First half of the outline, from the leftmost point to the rightmost.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Second half, going back. The limit t keeps this pass from popping points of the first half.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The way back ends on the starting point, which would otherwise be in the list twice. Points
    // all on one line leave two here, so they are not drawn as an area.
    h.resize(k - 1);
    return h;
}

enum class Layer { Floor, Prop, Furniture, Wall, Volume };

// The points are loose triangle corners; their order does not matter, since the outline is a hull.
// The top decides which shape of a layer covers another.
struct Shape {
    Layer layer;
    float top;
    std::vector<Vec3> points;  // world corners, projected when drawn
    const engine::Collider* collider;
};

// Fills the current path in the current colour and outlines it thinly in black.
void fillOutlined(cairo_t* cr) {
    // A plain fill would clear the path and leave the stroke nothing to trace.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Draws around the centre (x, y) in pixels, with r as the nominal radius. Save and restore keep
// the colour, line width and the arrow's rotation from leaking into later drawing. The heading
// matters to the arrow alone.
void glyph(cairo_t* cr, Glyph g, double x, double y, double r, const Rgb& c, double headingRad) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, 2);
    switch (g) {
    case Glyph::Arrow:
        cairo_translate(cr, x, y);
        // Y grows downwards in the picture, so a positive angle turns clockwise. The arrow points
        // up at 0, which is +Z; facing +X gives a heading of a quarter turn and points right.
        cairo_rotate(cr, headingRad);
        cairo_move_to(cr, 0, -r * 1.4);
        cairo_line_to(cr, r, r);
        cairo_line_to(cr, 0, r * 0.4);
        cairo_line_to(cr, -r, r);
        cairo_close_path(cr);
        fillOutlined(cr);
        break;
    case Glyph::Circle:
    case Glyph::Dot:
        // Text drawn earlier leaves a current point behind, and cairo_arc would join it to the
        // circle with a line. Starting a new sub-path prevents that, for the ring below as well.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillOutlined(cr);
        break;
    case Glyph::Ring:
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case Glyph::Square:
        cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r);
        fillOutlined(cr);
        break;
    case Glyph::Diamond:
        cairo_move_to(cr, x, y - r * 1.3);
        cairo_line_to(cr, x + r, y);
        cairo_line_to(cr, x, y + r * 1.3);
        cairo_line_to(cr, x - r, y);
        cairo_close_path(cr);
        fillOutlined(cr);
        break;
    case Glyph::Cross:
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, x - r, y - r);
        cairo_line_to(cr, x + r, y + r);
        cairo_move_to(cr, x + r, y - r);
        cairo_line_to(cr, x - r, y + r);
        cairo_stroke(cr);
        break;
    case Glyph::Triangle:
        cairo_move_to(cr, x, y - r * 1.2);
        cairo_line_to(cr, x + r, y + r * 0.8);
        cairo_line_to(cr, x - r, y + r * 0.8);
        cairo_close_path(cr);
        fillOutlined(cr);
        break;
    case Glyph::Star:
        // Ten corners, 36 degrees apart from the top, alternate between outer and inner radius:
        // with r = 10 they lie 12 and 4.5 px from the centre.
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rr = i % 2 ? r * 0.45 : r * 1.2;
            if (i == 0) cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
            else cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        }
        cairo_close_path(cr);
        fillOutlined(cr);
        break;
    }
    cairo_restore(cr);
}

// Returns the first active object with the tag in the world's order, or null. The walk cannot be
// left early, so the test on found keeps later ones from replacing it.
const engine::SceneObject* findPlayer(const engine::World& w) {
    const engine::SceneObject* found = nullptr;
    w.forEachObject([&](engine::SceneObject& o) {
        if (!found && o.activeInHierarchy() && o.tag() == "Player") found = &o;
    });
    return found;
}

}  // namespace

bool enterScene(engine::World& world, int scene, int difficulty, double seconds) {
    const float dt = 1.0f / 60.0f;
    if (scene != 0) {
        // A level is entered by way of scene 0, so that the difficulty is set there before the
        // level itself loads and starts.
        if (!world.loadSceneNow(0)) return false;
        world.step(dt);
        if (auto* d = world.findObjectOfType<game::LevelDifficul>()) d->DifficulNow(difficulty);
        // Set even when no LevelDifficul object was found, so the level sees the chosen difficulty
        // either way.
        game::AllScore::DifficultLevel = difficulty;
        game::AllScore::_ghostOK = difficulty == 0;
    }
    if (!world.loadSceneNow(scene)) return false;
    // Adding a half rounds to the nearest step. As a float, 1/60 is slightly too large, so one
    // second divided by it is just under 60 and plain truncation would run 59 steps.
    for (long i = 0; i < long(seconds / dt + 0.5); ++i) world.step(dt);
    return true;
}

MapResult drawMap(engine::World& world, const std::string& pngFile, const MapOptions& options) {
    MapResult res;
    res.pixelsPerMetre = options.pixelsPerMetre;
    res.margin = options.margin;

    // What stands above a storey's ceiling (roofs, upper floors) would hide the rooms: the map
    // is cut a little above the player's head.
    float cut = std::numeric_limits<float>::max();
    // Without a player the cut stays at the largest float and hides nothing; with one at height 1
    // it lies at 3.4. A cut height in the options overrides both.
    if (const engine::SceneObject* p = findPlayer(world)) cut = p->transform().position().y + 2.4f;
    if (options.cutHeight) cut = *options.cutHeight;

    std::vector<Shape> shapes;
    // Minimum and maximum start the wrong way round, so the first point sets both, and minX > maxX
    // afterwards means that no solid collider was found.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    auto grow = [&](const Vec3& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    };
    world.forEachObject([&](engine::SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto* c : o.getComponents<engine::Collider>()) {
            if (!c->inWorld() || c->shape().kind == engine::ColliderShape::Controller) continue;
            const engine::Bounds b = c->bounds();
            // The underside is tested: a wall that starts below the cut and rises through it is
            // still drawn whole.
            if (b.min.y > cut) continue;
            std::vector<Vec3> v;
            std::vector<int> idx;
            engine::appendColliderTriangles(*c, v, idx);
            if (v.empty()) continue;
            // The corners are moved into the shape, so v is not to be read after this.
            Shape s{Layer::Floor, b.max.y, std::move(v), c};
            const float h = b.size().y;
            const engine::Rigidbody* rb = c->attachedRigidbody();
            // The order of these tests matters. Triggers come first, whatever their shape; a loose
            // body is a prop even when flat, so a plank on the ground is not taken for floor;
            // ground is tested before height, so a low slab does not become furniture.
            if (c->isTrigger) s.layer = Layer::Volume;
            else if (rb && !rb->isKinematic) s.layer = Layer::Prop;
            else if (isGround(o, *c, b)) s.layer = Layer::Floor;
            else if (h < 1.4f) s.layer = Layer::Furniture;
            else s.layer = Layer::Wall;
            // Triggers do not widen the picture, so a large zone cannot shrink the rooms. A scene
            // with triggers and nothing solid therefore ends in the error below.
            if (!c->isTrigger)
                for (const Vec3& p : s.points) grow(p);
            shapes.push_back(std::move(s));
        }
    });
    if (minX > maxX) {
        res.error = "the scene has no colliders to draw";
        return res;
    }
    // A huge ground would shrink the rooms to nothing: keep to what the level's walls span
    // when there are any, with a few metres of ground around them.
    {
        float wx0 = 1e9f, wx1 = -1e9f, wz0 = 1e9f, wz1 = -1e9f;
        for (const Shape& s : shapes)
            if (s.layer == Layer::Wall || s.layer == Layer::Furniture)
                for (const Vec3& p : s.points)
                    wx0 = std::min(wx0, p.x), wx1 = std::max(wx1, p.x), wz0 = std::min(wz0, p.z), wz1 = std::max(wz1, p.z);
        // Skipped when the level has neither walls nor furniture; the ground's full extent then
        // stays.
        if (wx0 <= wx1) {
            // The bounds can shrink here but not grow. Ground from -100 to 100 with walls from -10
            // to 20 becomes -16 to 26, while ground that ends at 22 stays at 22.
            minX = std::max(minX, wx0 - 6), maxX = std::min(maxX, wx1 + 6);
            minZ = std::max(minZ, wz0 - 6), maxZ = std::min(maxZ, wz1 + 6);
        }
    }

    const int legendWidth = 250;
    float ppm = options.pixelsPerMetre;
    const float spanX = maxX - minX, spanZ = maxZ - minZ;
    const float longest = std::max(spanX, spanZ);
    // A 200 m level at 40 px per metre would be 8000 px long, so the scale drops to 20. Margins
    // and legend come on top of the 4000.
    if (longest * ppm > 4000) ppm = 4000 / longest;  // a huge level stays a readable file
    // The scale actually used replaces the requested one, and the origin follows, before the first
    // call of pixelOf on this result.
    res.pixelsPerMetre = ppm;
    res.minX = minX;
    res.maxZ = maxZ;
    const int mapW = int(std::ceil(spanX * ppm)) + 2 * options.margin;
    const int mapH = int(std::ceil(spanZ * ppm)) + 2 * options.margin;
    res.width = mapW + legendWidth;
    // The 6 counts the colour swatches above the point kinds in the legend. With the 19 kinds that
    // makes 25 rows of 22 px plus 60, or 610 px at least; another swatch needs a higher number
    // here.
    res.height = std::max(mapH, 60 + 22 * int(kinds().size() + 6));

    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, res.width, res.height);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 0.06, 0.06, 0.08);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 0, mapW, mapH);
    // Ground and triggers may reach past the trimmed bounds; the clip keeps them off the legend
    // until it is lifted for the scale bar.
    cairo_clip(cr);

    // Leaves the outline as cairo's current path for the caller to fill or stroke. False means
    // there is no area and no path was added. Being a hull, it fills in the hollows of a concave
    // collider.
    auto polygon = [&](const std::vector<Vec3>& pts) {
        std::vector<Vec2> p2;
        p2.reserve(pts.size());
        for (const Vec3& p : pts) p2.push_back(res.pixelOf(p));
        const auto h = hull(std::move(p2));
        if (h.size() < 3) return false;
        cairo_move_to(cr, h[0].x, h[0].y);
        for (size_t i = 1; i < h.size(); ++i) cairo_line_to(cr, h[i].x, h[i].y);
        cairo_close_path(cr);
        return true;
    };
    auto drawLayer = [&](Layer layer, Rgb fill, Rgb edge, double alpha) {
        std::vector<const Shape*> list;
        for (const Shape& s : shapes)
            if (s.layer == layer) list.push_back(&s);
        // Lowest first, so higher shapes cover lower ones; equal heights keep the order in which
        // they were gathered.
        std::stable_sort(list.begin(), list.end(), [](const Shape* a, const Shape* b) { return a->top < b->top; });
        for (const Shape* s : list) {
            if (!polygon(s->points)) continue;
            // Higher floors a little lighter, so storeys and steps read apart.
            const double lift = layer == Layer::Floor ? std::clamp(double(s->top) * 0.03, -0.05, 0.15) : 0;
            // The lift follows the height of the floor's top: 3 m adds 0.09 to each component, 6 m
            // would add 0.18 but stops at 0.15, and deep floors lose at most 0.05.
            cairo_set_source_rgba(cr, fill.r + lift, fill.g + lift, fill.b + lift, alpha);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, alpha);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    };
    // Floors go down before the navigation mesh and everything else after it, so the mesh tints
    // the floors without covering walls or furniture.
    drawLayer(Layer::Floor, {0.28, 0.26, 0.22}, {0.34, 0.32, 0.28}, 1);

    // The navigation mesh, where monsters can walk.
    if (auto* nav = engine::navMesh(world)) {
        if (!nav->hasMesh()) nav->rebuild();
        const auto tris = nav->triangles();
        cairo_set_source_rgba(cr, 0.15, 0.45, 0.85, 0.35);
        // Three corners in a row make one triangle; the bound skips an incomplete last group.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            // The first corner alone decides whether the triangle is above the cut.
            if (tris[i].y > cut) continue;
            const Vec2 a = res.pixelOf(tris[i]), b = res.pixelOf(tris[i + 1]), c = res.pixelOf(tris[i + 2]);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_line_to(cr, c.x, c.y);
            cairo_close_path(cr);
        }
        // All triangles are filled as one path. Filled one by one, the half-transparent colour
        // would build up where they touch or overlap.
        cairo_fill(cr);
    }

    drawLayer(Layer::Prop, {0.55, 0.42, 0.25}, {0.2, 0.15, 0.1}, 1);
    drawLayer(Layer::Furniture, {0.45, 0.38, 0.3}, {0.15, 0.12, 0.1}, 1);
    drawLayer(Layer::Wall, {0.82, 0.8, 0.76}, {0.3, 0.3, 0.3}, 1);
    // Volumes (ladders, zones, exits, triggers): dashed outlines.
    {
        const double dash[] = {4, 3};
        // The dash pattern stays set on the context, so it has to be cleared after the loop or
        // later outlines would be dashed too.
        cairo_set_dash(cr, dash, 2, 0);
        for (const Shape& s : shapes) {
            if (s.layer != Layer::Volume || !polygon(s.points)) continue;
            cairo_set_source_rgba(cr, 0.95, 0.95, 0.3, 0.8);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        cairo_set_dash(cr, nullptr, 0, 0);
    }

    // Points, each kind with its glyph; an object counts once, for the first kind it matches.
    res.kinds.clear();
    // One entry for each kind in table order, including those that stay at 0, so the index of a
    // kind fits both lists.
    for (const Kind& k : kinds()) res.kinds.push_back({k.label, 0});
    struct Mark {
        size_t kind;
        Vec2 at;
        double heading;
    };
    // Marks are collected before any is drawn, because the drawing order follows the kinds and not
    // the order of the objects.
    std::vector<Mark> marks;
    world.forEachObject([&](engine::SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (size_t i = 0; i < kinds().size(); ++i) {
            const Kind& k = kinds()[i];
            if (!matches(k, o)) continue;
            // A tagged object inside another of the same kind (a detail's model) counts once.
            const engine::SceneObject* parent = o.parent();
            // Leaves the search instead of trying the next kind, so the inner object is not
            // counted as something else. Just the direct parent is looked at.
            if (parent && matches(k, *parent)) break;
            const Vec3 p = o.transform().position();
            // Objects above the cut are left out of the counts too, so the counts describe the
            // visible part of the level.
            if (p.y > cut) break;
            const Vec3 f = o.transform().forward();
            // With x first and z second the angle is 0 when facing +Z and grows towards +X, as the
            // arrow glyph expects.
            marks.push_back({i, res.pixelOf(p), std::atan2(double(f.x), double(f.z))});
            ++res.kinds[i].count;
            break;
        }
    });
    // Kinds later in the legend are drawn over earlier ones (the player on top of all).
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.kind < b.kind; });
    for (const Mark& m : marks) {
        const Kind& k = kinds()[m.kind];
        glyph(cr, k.glyph, m.at.x, m.at.y, k.size, k.colour, m.heading);
    }

    // A scale bar of five metres.
    cairo_reset_clip(cr);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, options.margin, mapH - 14);
    // Uses the scale after any reduction, so the bar stays true: at 20 px per metre it is 100 px
    // long.
    cairo_line_to(cr, options.margin + 5 * ppm, mapH - 14);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, options.margin + 5 * ppm + 6, mapH - 10);
    cairo_show_text(cr, "5 m");
    // North is +Z, up on the map.
    cairo_move_to(cr, mapW - 24, 30);
    cairo_show_text(cr, "+Z");
    cairo_move_to(cr, mapW - 18, 34);
    cairo_line_to(cr, mapW - 18, 54);
    cairo_stroke(cr);

    // Title and legend.
    cairo_set_font_size(cr, 15);
    cairo_move_to(cr, options.margin, 24);
    cairo_show_text(cr, options.title.c_str());
    const double lx = mapW + 12;
    double ly = 30;
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.15);
    // Painted after the title, so a title too long for the map is cut off at the legend's edge.
    cairo_rectangle(cr, mapW, 0, legendWidth, res.height);
    cairo_fill(cr);
    cairo_set_font_size(cr, 12);
    // Draws one legend row at ly and moves ly down by 22, so the order of the calls is the order
    // of the rows.
    auto swatch = [&](Rgb c, const char* label, bool dashed) {
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        if (dashed) {
            const double dash[] = {4, 3};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_rectangle(cr, lx - 6, ly - 8, 14, 12);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        } else {
            cairo_rectangle(cr, lx - 6, ly - 8, 14, 12);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
        cairo_move_to(cr, lx + 18, ly + 2);
        cairo_show_text(cr, label);
        ly += 22;
    };
    swatch({0.82, 0.8, 0.76}, "wall", false);
    swatch({0.45, 0.38, 0.3}, "furniture", false);
    swatch({0.55, 0.42, 0.25}, "movable prop", false);
    swatch({0.28, 0.26, 0.22}, "floor / ground", false);
    swatch({0.22, 0.4, 0.65}, "navigation mesh", false);
    swatch({0.95, 0.95, 0.3}, "volume (trigger)", true);
    for (size_t i = 0; i < kinds().size(); ++i) {
        const Kind& k = kinds()[i];
        // The radius is capped at 7 so that the larger glyphs, up to 10 on the map, fit their
        // rows.
        glyph(cr, k.glyph, lx + 1, ly - 2, std::min(k.size, 7.0), k.colour, 0);
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
        cairo_move_to(cr, lx + 18, ly + 2);
        const std::string line = std::string(k.label) + "  " + std::to_string(res.kinds[i].count);
        cairo_show_text(cr, line.c_str());
        ly += 22;
    }

    // The surface holds its own reference and outlives the context, so it can still be written.
    cairo_destroy(cr);
    // Creating the surface is not checked on its own: a surface in an error state makes this call
    // return that error, which ends up in the same message as a failed write.
    const cairo_status_t st = cairo_surface_write_to_png(surf, pngFile.c_str());
    cairo_surface_destroy(surf);
    if (st != CAIRO_STATUS_SUCCESS) {
        res.error = pngFile + ": cannot write the picture (" + cairo_status_to_string(st) + ")";
        return res;
    }
    // Reached only when the file was written; both earlier returns leave an error text instead.
    res.ok = true;
    return res;
}

}  // namespace app
