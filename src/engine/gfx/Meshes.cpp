#include "engine/gfx/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/gfx/Primitives.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
const Vec3 kDark{0.3f, 0.28f, 0.26f};    // ironwork, hour marks, a keyhole
const Vec3 kMetal{0.9f, 0.8f, 0.55f};    // handles and knobs: paler than the wood they sit on

// A shape put together from primitives placed, turned and sized inside it.
struct Shape {
    MeshData m;

    void add(const MeshData& part, const Mat4& t, const Vec3& tint) {
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(t)));
        const uint32_t base = uint32_t(m.vertices.size());
        for (const MeshData::Vertex& v : part.vertices)
            m.vertices.push_back({Vec3(t * Vec4(v.position, 1)), glm::normalize(normalMat * v.normal), tint});
        for (uint32_t i : part.indices) m.indices.push_back(base + i);
    }
    // A box of `size` at `centre`, turned by `q`.
    void box(const Vec3& centre, const Vec3& size, const Vec3& tint = Vec3(1), const Quat& q = Quat(1, 0, 0, 0)) {
        static const MeshData unit = makePrimitiveMesh(Primitive::Box);
        add(unit, glm::translate(Mat4(1), centre) * glm::mat4_cast(q) * glm::scale(Mat4(1), size), tint);
    }
    // A round bar from a to b.
    void rod(const Vec3& a, const Vec3& b, float radius, int segments = 10, const Vec3& tint = Vec3(1)) {
        const Vec3 d = b - a;
        const float len = glm::length(d);
        if (len < 1e-6f) return;
        add(cylinderMesh(segments), glm::translate(Mat4(1), (a + b) * 0.5f) * glm::mat4_cast(fromUp(d / len)) *
                                        glm::scale(Mat4(1), Vec3(2 * radius, len * 0.5f, 2 * radius)),
            tint);
    }
    // A rounded lump: a sphere of diameters `size` at `centre`.
    void blob(const Vec3& centre, const Vec3& size, const Vec3& tint = Vec3(1)) {
        static const MeshData unit = makePrimitiveMesh(Primitive::Sphere, 12);
        add(unit, glm::translate(Mat4(1), centre) * glm::scale(Mat4(1), size), tint);
    }
    // A disc of `radius` and `height` whose axis is `axis`.
    void disc(const Vec3& centre, float radius, float height, const Vec3& axis, int segments = 24, const Vec3& tint = Vec3(1)) {
        rod(centre - axis * (height * 0.5f), centre + axis * (height * 0.5f), radius, segments, tint);
    }
    // A ring of `count` boxes around Y at `radius`, `width` across radially, `height` tall.
    void ring(float y, float radius, float width, float height, int count, const Vec3& tint = Vec3(1)) {
        const float len = 2 * kPi * radius / float(count) * 1.08f;
        for (int i = 0; i < count; ++i) {
            const float a = 2 * kPi * float(i) / float(count);
            box(Vec3(radius * std::sin(a), y, radius * std::cos(a)), Vec3(len, height, width), tint, glm::angleAxis(a, kUp));
        }
    }

    // Scales the whole shape so far.
    void stretch(const Vec3& k) {
        for (MeshData::Vertex& v : m.vertices) {
            v.position *= k;
            v.normal = glm::normalize(v.normal / k);
        }
    }
    static Quat fromUp(const Vec3& dir) {
        const float c = glm::dot(kUp, dir);
        if (c > 0.9999f) return Quat(1, 0, 0, 0);
        if (c < -0.9999f) return glm::angleAxis(kPi, kRight);
        return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(kUp, dir)));
    }
    static const MeshData& cylinderMesh(int segments) {
        static std::array<MeshData, 33> cache;
        segments = std::clamp(segments, 3, 32);
        MeshData& c = cache[size_t(segments)];
        if (c.vertices.empty()) c = makePrimitiveMesh(Primitive::Cylinder, segments);
        return c;
    }
};

void gear(Shape& s) {
    s.ring(0, 0.36f, 0.08f, 1.0f, 24);  // the rim
    for (int i = 0; i < 16; ++i) {       // its teeth
        const float a = 2 * kPi * float(i) / 16;
        s.box(Vec3(0.45f * std::sin(a), 0, 0.45f * std::cos(a)), Vec3(0.09f, 1.0f, 0.1f), Vec3(1), glm::angleAxis(a, kUp));
    }
    for (int i = 0; i < 4; ++i) {  // the spokes
        const float a = kPi * 0.5f * float(i) + kPi * 0.25f;
        s.box(Vec3(0.2f * std::sin(a), 0, 0.2f * std::cos(a)), Vec3(0.07f, 0.6f, 0.3f), Vec3(1), glm::angleAxis(a, kUp));
    }
    s.disc(Vec3(0), 0.11f, 1.0f, kUp, 16);         // the hub
    s.disc(Vec3(0), 0.04f, 1.0f, kUp, 8, kDark);  // the axle's hole, dark
}

void spring(Shape& s) {
    const int turns = 5, perTurn = 14;
    Vec3 last(0.36f, -0.43f, 0);
    for (int i = 1; i <= turns * perTurn; ++i) {
        const float t = float(i) / float(turns * perTurn);
        const float a = 2 * kPi * float(turns) * t;
        const Vec3 p(0.36f * std::cos(a), -0.43f + 0.86f * t, 0.36f * std::sin(a));
        s.rod(last, p, 0.065f, 8);
        last = p;
    }
}

void clockHand(Shape& s) {
    s.box(Vec3(0, 0, 0.02f), Vec3(0.22f, 0.6f, 0.62f));  // the blade
    s.box(Vec3(0, 0, 0.3f), Vec3(0.5f, 0.6f, 0.5f) * 0.55f, Vec3(1), glm::angleAxis(kPi * 0.25f, kUp));  // the tip
    s.disc(Vec3(0, 0, -0.3f), 0.2f, 1.0f, kUp, 16);                 // the pivot's boss
    s.disc(Vec3(0, 0, -0.3f), 0.07f, 1.0f, kUp, 8, kDark);
    s.box(Vec3(0, 0, -0.44f), Vec3(0.3f, 0.6f, 0.12f));              // the tail
}

void pendulum(Shape& s) {
    s.box(Vec3(0, 0.15f, 0), Vec3(0.07f, 0.7f, 0.12f));              // the rod
    s.disc(Vec3(0, 0.42f, 0), 0.08f, 0.3f, kForward, 10, kDark);     // its pivot
    s.disc(Vec3(0, -0.22f, 0), 0.28f, 0.3f, kForward, 24);           // the bob
    s.disc(Vec3(0, -0.22f, 0), 0.2f, 0.4f, kForward, 20);            // its raised middle
}

void clockFace(Shape& s) {
    // Two faces, back to back, so that it reads from either side.
    s.disc(Vec3(0), 0.5f, 0.4f, kUp, 32);                            // the dial
    s.ring(0, 0.46f, 0.08f, 1.0f, 32, Vec3(0.55f));                   // the bezel
    for (float side : {-1.0f, 1.0f}) {
        for (int h = 0; h < 12; ++h) {                                // the hour marks
            const float a = 2 * kPi * float(h) / 12;
            const float len = h % 3 == 0 ? 0.12f : 0.07f;
            s.box(Vec3(0.35f * std::sin(a), side * 0.23f, 0.35f * std::cos(a)), Vec3(h % 3 == 0 ? 0.05f : 0.03f, 0.08f, len), kDark,
                  glm::angleAxis(a, kUp));
        }
        // The hands at ten to two: the hour hand short and broad, the minute hand long.
        const float hour = 2 * kPi * (1.83f / 12) * side, minute = 2 * kPi * (50.0f / 60) * side;
        s.box(Vec3(0.1f * std::sin(hour), side * 0.26f, 0.1f * std::cos(hour)), Vec3(0.05f, 0.08f, 0.24f), kDark, glm::angleAxis(hour, kUp));
        s.box(Vec3(0.15f * std::sin(minute), side * 0.33f, 0.15f * std::cos(minute)), Vec3(0.03f, 0.08f, 0.34f), kDark,
              glm::angleAxis(minute, kUp));
    }
    s.disc(Vec3(0), 0.04f, 0.9f, kUp, 10, kDark);                     // the pin
}

void clockCase(Shape& s) {
    s.box(Vec3(0, -0.35f, 0), Vec3(1.0f, 0.3f, 1.0f));               // the plinth
    s.box(Vec3(0, 0.0f, 0), Vec3(0.86f, 0.4f, 0.86f));               // the body
    s.ring(0.3f, 0.4f, 0.08f, 0.4f, 24);                              // the rim
    for (int i = 0; i < 20; ++i) {                                    // cogs round the rim
        const float a = 2 * kPi * float(i) / 20;
        s.box(Vec3(0.46f * std::sin(a), 0.3f, 0.46f * std::cos(a)), Vec3(0.06f, 0.3f, 0.08f), Vec3(0.85f), glm::angleAxis(a, kUp));
    }
    s.disc(Vec3(0, 0.21f, 0), 0.36f, 0.02f, kUp, 24, kDark);          // the dark well inside
}

void door(Shape& s) {
    // Stiles, rails and the sunk panels between them.
    s.box(Vec3(-0.44f, 0, 0), Vec3(0.12f, 1.0f, 0.6f));
    s.box(Vec3(0.44f, 0, 0), Vec3(0.12f, 1.0f, 0.6f));
    for (float y : {-0.45f, 0.0f, 0.45f}) s.box(Vec3(0, y, 0), Vec3(0.8f, y == 0.0f ? 0.06f : 0.1f, 0.6f));
    s.box(Vec3(0, 0, 0), Vec3(0.8f, 0.82f, 0.4f));
    for (float y : {-0.22f, 0.22f}) s.box(Vec3(0, y, 0), Vec3(0.6f, 0.3f, 0.5f), Vec3(0.92f));  // raised fields
    // The handles, one on each face, a little below the middle.
    for (float z : {-1.0f, 1.0f}) {
        s.disc(Vec3(0.36f, -0.04f, z * 0.35f), 0.05f, 0.1f, kForward, 10, kMetal);
        s.box(Vec3(0.3f, -0.04f, z * 0.44f), Vec3(0.16f, 0.025f, 0.06f), kMetal);
        s.box(Vec3(0.36f, -0.1f, z * 0.31f), Vec3(0.03f, 0.03f, 0.02f), kDark);  // the keyhole
    }
}

void doorFrame(Shape& s) {
    s.box(Vec3(-0.46f, 0, 0), Vec3(0.08f, 1.0f, 1.0f));
    s.box(Vec3(0.46f, 0, 0), Vec3(0.08f, 1.0f, 1.0f));
    s.box(Vec3(0, 0.46f, 0), Vec3(1.0f, 0.08f, 1.0f));
    s.box(Vec3(0, -0.495f, 0), Vec3(0.86f, 0.01f, 0.9f), Vec3(0.8f));  // the threshold
}

void bed(Shape& s) {
    // Frame along X, a headboard at -X, a footboard at +X.
    s.box(Vec3(0, -0.15f, 0), Vec3(0.96f, 0.2f, 0.96f));
    s.box(Vec3(0.02f, 0.08f, 0), Vec3(0.88f, 0.28f, 0.9f), Vec3(1.25f));  // the mattress, paler
    s.box(Vec3(-0.2f, 0.16f, 0), Vec3(0.46f, 0.16f, 0.86f), Vec3(1.3f));  // a blanket's fold
    s.box(Vec3(-0.36f, 0.26f, 0), Vec3(0.14f, 0.1f, 0.6f), Vec3(1.45f));  // the pillow
    s.box(Vec3(-0.47f, 0.15f, 0), Vec3(0.06f, 0.7f, 1.0f));
    s.box(Vec3(0.47f, 0.0f, 0), Vec3(0.06f, 0.45f, 1.0f));
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.45f, 0.45f}) s.box(Vec3(x, -0.4f, z), Vec3(0.1f, 0.2f, 0.1f));
}

void wardrobe(Shape& s) {
    s.box(Vec3(0, -0.02f, 0), Vec3(0.94f, 0.86f, 0.9f));              // the body
    s.box(Vec3(0, 0.47f, 0), Vec3(1.0f, 0.06f, 1.0f));               // the cornice
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.4f, 0.4f}) s.box(Vec3(x, -0.47f, z), Vec3(0.1f, 0.06f, 0.1f));  // feet
    for (float z : {-1.0f, 1.0f}) {
        for (float x : {-0.235f, 0.235f}) {
            s.box(Vec3(x, -0.02f, z * 0.455f), Vec3(0.44f, 0.8f, 0.02f), Vec3(0.92f));  // the doors
            s.box(Vec3(x, 0.12f, z * 0.47f), Vec3(0.3f, 0.36f, 0.02f));            // their panels
            s.box(Vec3(x, -0.26f, z * 0.47f), Vec3(0.3f, 0.28f, 0.02f));
        }
        for (float x : {-0.04f, 0.04f}) s.disc(Vec3(x, 0.0f, z * 0.48f), 0.025f, 0.04f, kForward, 8, kMetal);
    }
}

void table(Shape& s) {
    s.box(Vec3(0, 0.45f, 0), Vec3(1.0f, 0.1f, 1.0f));                // the top
    s.box(Vec3(0, 0.33f, 0), Vec3(0.86f, 0.14f, 0.86f));             // the apron
    for (float x : {-0.44f, 0.44f})
        for (float z : {-0.42f, 0.42f}) s.box(Vec3(x, -0.08f, z), Vec3(0.08f, 0.84f, 0.1f));
}

void chair(Shape& s) {
    s.box(Vec3(0, -0.04f, 0.05f), Vec3(1.0f, 0.08f, 0.9f));           // the seat
    for (float x : {-0.44f, 0.44f}) {
        s.box(Vec3(x, -0.29f, -0.35f), Vec3(0.1f, 0.42f, 0.1f));
        s.box(Vec3(x, -0.29f, 0.44f), Vec3(0.1f, 0.42f, 0.1f));
        s.box(Vec3(x, 0.25f, 0.45f), Vec3(0.1f, 0.5f, 0.1f));          // the back's posts
    }
    for (float y : {0.15f, 0.35f}) s.box(Vec3(0, y, 0.45f), Vec3(0.8f, 0.1f, 0.06f));
}

void shelf(Shape& s) {
    for (float x : {-0.47f, 0.47f}) s.box(Vec3(x, 0, 0), Vec3(0.06f, 1.0f, 1.0f));
    for (int i = 0; i < 5; ++i) s.box(Vec3(0, -0.46f + 0.23f * float(i), 0), Vec3(0.9f, 0.04f, 0.96f));
    // A few boxes and jars on the boards, darker than the wood.
    s.box(Vec3(-0.2f, -0.14f, 0.1f), Vec3(0.3f, 0.1f, 0.4f), Vec3(0.7f));
    s.disc(Vec3(0.25f, 0.11f, -0.1f), 0.08f, 0.14f, kUp, 10, Vec3(0.6f));
    s.box(Vec3(0.1f, 0.33f, 0.2f), Vec3(0.4f, 0.12f, 0.3f), Vec3(0.8f));
}

void fence(Shape& s) {
    // One 2 m bay (scaled to the cube): a post at each end, two rails, pickets.
    for (float x : {-0.475f, 0.475f}) s.box(Vec3(x, 0, 0), Vec3(0.05f, 1.0f, 1.0f), Vec3(0.85f));
    for (float y : {-0.25f, 0.3f}) s.box(Vec3(0, y, -0.2f), Vec3(1.0f, 0.08f, 0.4f));
    for (int i = 0; i < 9; ++i) {
        const float x = -0.4f + 0.1f * float(i);
        const float top = 0.38f + 0.06f * std::sin(float(i) * 2.3f);  // uneven tops
        s.box(Vec3(x, (top - 0.45f) * 0.5f, 0.2f), Vec3(0.07f, top + 0.45f, 0.4f), Vec3(i % 3 == 1 ? 0.85f : 1.0f));
    }
}

void tree(Shape& s) {
    // The trunk fills the cube; branches fork off up it and reach out a few trunk widths.
    s.rod(Vec3(0, -0.5f, 0), Vec3(0, 0.5f, 0), 0.5f, 12);
    s.rod(Vec3(0, -0.5f, 0), Vec3(0, -0.42f, 0), 0.7f, 12);  // the foot
    struct Branch {
        float y, yaw, length, rise;
    };
    const Branch branches[] = {{0.05f, 0.3f, 3.0f, 0.12f}, {0.18f, 2.4f, 3.6f, 0.16f}, {0.28f, 4.3f, 2.8f, 0.14f},
                               {0.36f, 1.2f, 2.6f, 0.18f}, {0.42f, 3.4f, 2.2f, 0.12f}, {0.47f, 5.3f, 1.8f, 0.1f}};
    for (const Branch& b : branches) {
        const Vec3 out(std::sin(b.yaw), 0, std::cos(b.yaw));
        const Vec3 root(0, b.y, 0);
        const Vec3 mid = root + out * (b.length * 0.55f) + Vec3(0, b.rise, 0);
        const Vec3 tip = root + out * b.length + Vec3(0, b.rise * 1.8f, 0);
        s.rod(root, mid, 0.22f, 8);
        s.rod(mid, tip, 0.12f, 6);
        // A twig forking off each branch.
        const Vec3 side(out.z, 0, -out.x);
        s.rod(mid, mid + (out + side * 0.8f) * (b.length * 0.3f) + Vec3(0, b.rise, 0), 0.08f, 6);
    }
}

void ladder(Shape& s) {
    for (float x : {-0.44f, 0.44f}) s.box(Vec3(x, 0, 0), Vec3(0.12f, 1.0f, 1.0f));
    for (int i = 0; i < 10; ++i) s.box(Vec3(0, -0.45f + 0.1f * float(i), 0), Vec3(0.8f, 0.025f, 0.6f));
}

void padlock(Shape& s) {
    s.box(Vec3(0, 0, 0), Vec3(1.0f, 1.0f, 0.8f));
    s.box(Vec3(0, 0, 0), Vec3(0.9f, 0.9f, 1.0f));                         // the rounded-off edge band
    s.disc(Vec3(0, 0.05f, 0.45f), 0.12f, 0.1f, kForward, 12, kDark);      // the keyhole
    s.box(Vec3(0, -0.15f, 0.46f), Vec3(0.08f, 0.25f, 0.08f), kDark);
}

void shackle(Shape& s) {
    // A hoop: two legs and an arch of short bars.
    s.rod(Vec3(-0.4f, -0.5f, 0), Vec3(-0.4f, 0.0f, 0), 0.1f, 8);
    s.rod(Vec3(0.4f, -0.5f, 0), Vec3(0.4f, 0.0f, 0), 0.1f, 8);
    Vec3 last(-0.4f, 0, 0);
    for (int i = 1; i <= 8; ++i) {
        const float a = kPi * float(i) / 8;
        const Vec3 p(-0.4f * std::cos(a), 0.38f * std::sin(a), 0);
        s.rod(last, p, 0.1f, 8);
        last = p;
    }
    s.stretch(Vec3(1, 1, 4));  // the bar as thick as the lock's body is deep
}

// ---- Yards, barns, cellars and clocks ----

void crate(Shape& s) {
    s.box(Vec3(0), Vec3(0.9f));  // the boards
    // Battens along all twelve edges, standing proud of the boards.
    for (int axis = 0; axis < 3; ++axis)
        for (float a : {-0.45f, 0.45f})
            for (float b : {-0.45f, 0.45f}) {
                Vec3 c(0), size(0.1f);
                c[(axis + 1) % 3] = a;
                c[(axis + 2) % 3] = b;
                size[axis] = 1.0f;
                s.box(c, size, Vec3(0.85f));
            }
    // A brace across each upright side.
    for (int side = 0; side < 4; ++side) {
        const float yaw = kPi * 0.5f * float(side);
        const Quat q = glm::angleAxis(yaw, kUp) * glm::angleAxis(kPi * 0.25f, kForward);
        s.box(glm::angleAxis(yaw, kUp) * Vec3(0, 0, 0.46f), Vec3(1.1f, 0.1f, 0.06f), Vec3(0.85f), q);
    }
}

void barrel(Shape& s) {
    // Staves bellied out at the middle, lids, and four hoops.
    const int staves = 12;
    for (int i = 0; i < staves; ++i) {
        const float a = 2 * kPi * (float(i) + 0.5f) / float(staves);
        const Vec3 out(std::sin(a), 0, std::cos(a));
        const Vec3 lo = out * 0.33f + Vec3(0, -0.5f, 0), mid = out * 0.39f, hi = out * 0.33f + Vec3(0, 0.5f, 0);
        const Vec3 tint(i % 3 == 0 ? 0.88f : 1.0f);
        s.rod(lo, mid, 0.1f, 5, tint);
        s.rod(mid, hi, 0.1f, 5, tint);
    }
    s.disc(Vec3(0, 0.47f, 0), 0.36f, 0.04f, kUp, 16, Vec3(0.8f));
    s.disc(Vec3(0, -0.47f, 0), 0.36f, 0.04f, kUp, 16, Vec3(0.8f));
    for (float y : {-0.4f, -0.16f, 0.16f, 0.4f}) s.disc(Vec3(0, y, 0), 0.5f - 0.12f * std::abs(y), 0.05f, kUp, 16, kDark);
}

void bale(Shape& s) {
    s.box(Vec3(0), Vec3(0.96f, 0.94f, 0.96f));
    s.box(Vec3(0), Vec3(1.0f, 0.86f, 0.9f), Vec3(0.9f));  // the cut ends, rougher
    for (float x : {-0.25f, 0.25f}) {                     // two bands of twine
        s.box(Vec3(x, 0.475f, 0), Vec3(0.03f, 0.02f, 0.98f), Vec3(0.55f));
        s.box(Vec3(x, -0.475f, 0), Vec3(0.03f, 0.02f, 0.98f), Vec3(0.55f));
        s.box(Vec3(x, 0, 0.49f), Vec3(0.03f, 0.96f, 0.02f), Vec3(0.55f));
        s.box(Vec3(x, 0, -0.49f), Vec3(0.03f, 0.96f, 0.02f), Vec3(0.55f));
    }
    // Loose wisps sticking out of the top.
    for (int i = 0; i < 6; ++i) {
        const float x = -0.4f + 0.16f * float(i), z = 0.3f * std::sin(float(i) * 2.1f);
        s.box(Vec3(x, 0.47f, z), Vec3(0.02f, 0.04f, 0.2f), Vec3(1.15f), glm::angleAxis(0.4f + 0.5f * float(i), kUp));
    }
}

void crops(Shape& s) {
    // One metre of the row (scaled to the cube): six stalks leaning a little, each with two
    // broad leaves, so that the row reads as a thicket and not as a fence (a field holds
    // hundreds of metres of rows: each box counts).
    const float xs[] = {-0.42f, -0.25f, -0.08f, 0.09f, 0.26f, 0.42f}, zs[] = {-0.22f, 0.18f, -0.05f, 0.25f, -0.28f, 0.06f};
    for (int i = 0; i < 6; ++i) {
        const float h = 0.9f + 0.1f * std::sin(float(i) * 1.7f);
        const Quat lean = glm::angleAxis(0.06f * std::sin(float(i) * 2.9f), kForward) * glm::angleAxis(0.05f * std::cos(float(i) * 1.3f), kRight);
        const Vec3 foot(xs[i], -0.5f, zs[i]);
        s.box(foot + lean * Vec3(0, h * 0.5f, 0), Vec3(0.05f, h, 0.07f), Vec3(1), lean);
        for (int k = 0; k < 2; ++k) {
            const float y = 0.25f + 0.3f * float(k), side = (i + k) % 2 ? 1.0f : -1.0f;
            const Quat leaf = glm::angleAxis(side * (0.8f + 0.2f * float(k)), kRight) * glm::angleAxis(float(i) * 0.8f + float(k) * 2.1f, kUp);
            s.box(foot + lean * Vec3(0, y, 0) + leaf * Vec3(0, 0.17f, 0), Vec3(0.16f, 0.36f, 0.02f), Vec3(0.85f), leaf);
        }
    }
}

void wheel(Shape& s) {
    s.ring(0, 0.44f, 0.1f, 1.0f, 20);                          // the rim
    s.ring(0, 0.495f, 0.01f, 0.9f, 20, Vec3(0.45f));            // its iron tyre
    s.disc(Vec3(0), 0.12f, 1.0f, kUp, 12);                      // the hub
    s.disc(Vec3(0), 0.05f, 1.0f, kUp, 8, kDark);               // the axle
    for (int i = 0; i < 10; ++i) {                              // the spokes
        const float a = 2 * kPi * float(i) / 10;
        s.box(Vec3(0.27f * std::sin(a), 0, 0.27f * std::cos(a)), Vec3(0.06f, 0.6f, 0.32f), Vec3(0.9f), glm::angleAxis(a, kUp));
    }
}

void grate(Shape& s) {
    for (float y : {-0.42f, 0.3f}) s.box(Vec3(0, y, 0), Vec3(1.0f, 0.05f, 0.6f));  // the rails
    for (float x : {-0.48f, 0.48f}) s.box(Vec3(x, -0.02f, 0), Vec3(0.04f, 0.96f, 0.8f));
    for (int i = 0; i < 11; ++i) {                                                 // the bars
        const float x = -0.4f + 0.08f * float(i);
        s.box(Vec3(x, -0.04f, 0), Vec3(0.018f, 0.92f, 0.35f));
        s.box(Vec3(x, 0.46f, 0), Vec3(0.022f, 0.06f, 0.3f), Vec3(1), glm::angleAxis(kPi * 0.25f, kForward));  // its spike
    }
}

void lantern(Shape& s) {
    s.box(Vec3(0, -0.46f, 0), Vec3(0.9f, 0.08f, 0.9f));                // the foot
    s.box(Vec3(0, 0.36f, 0), Vec3(1.0f, 0.08f, 1.0f));                  // the cap
    s.box(Vec3(0, 0.42f, 0), Vec3(0.6f, 0.06f, 0.6f));
    s.box(Vec3(0, 0.46f, 0), Vec3(0.06f, 0.08f, 0.5f));                 // the handle
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.42f, 0.42f}) s.box(Vec3(x, -0.05f, z), Vec3(0.07f, 0.8f, 0.07f));  // the corner posts
    for (int side = 0; side < 4; ++side)                                // one wire across each pane
        s.box(glm::angleAxis(kPi * 0.5f * float(side), kUp) * Vec3(0, -0.05f, 0.42f), Vec3(0.03f, 0.8f, 0.03f), Vec3(0.8f));
}

void dial(Shape& s) {
    // Light enough for a room full of clocks: the bezel a darker drum the face stands proud of
    // on both sides, and the twelve hours' marks on each face.
    s.disc(Vec3(0), 0.5f, 0.8f, kUp, 24, Vec3(0.6f));             // the bezel
    s.disc(Vec3(0), 0.45f, 0.86f, kUp, 24);                       // the face
    for (float side : {-1.0f, 1.0f})
        for (int h = 0; h < 12; ++h) {
            const float a = 2 * kPi * float(h) / 12;
            const bool quarter = h % 3 == 0;
            s.box(Vec3(0.35f * std::sin(a), side * 0.45f, 0.35f * std::cos(a)), Vec3(quarter ? 0.06f : 0.035f, 0.1f, quarter ? 0.13f : 0.08f), kDark,
                  glm::angleAxis(a, kUp));
        }
    s.disc(Vec3(0), 0.03f, 1.0f, kUp, 8, kDark);                 // the pin
}

void bench(Shape& s) {
    for (float z : {-0.32f, 0.0f, 0.32f}) s.box(Vec3(0, 0.43f, z), Vec3(1.0f, 0.14f, 0.29f), Vec3(z == 0.0f ? 0.9f : 1.0f));
    for (float x : {-0.4f, 0.4f}) s.box(Vec3(x, -0.07f, 0), Vec3(0.08f, 0.86f, 0.8f), Vec3(0.85f));
    s.box(Vec3(0, -0.2f, 0), Vec3(0.8f, 0.1f, 0.08f), Vec3(0.85f));  // the stretcher
}

void sack(Shape& s) {
    s.blob(Vec3(0, -0.28f, 0), Vec3(1.0f, 0.44f, 0.94f));                // slumped on the floor
    s.blob(Vec3(0, -0.08f, 0), Vec3(0.86f, 0.7f, 0.82f));                // the body
    s.blob(Vec3(0.18f, -0.1f, 0.16f), Vec3(0.4f, 0.5f, 0.4f), Vec3(0.95f));  // a lump of what is inside
    s.rod(Vec3(0, 0.2f, 0), Vec3(0.02f, 0.4f, 0), 0.12f, 10);            // the gathered neck
    s.disc(Vec3(0, 0.3f, 0), 0.15f, 0.05f, kUp, 10, Vec3(0.5f));         // its string
    s.blob(Vec3(0.02f, 0.44f, 0), Vec3(0.34f, 0.12f, 0.3f));              // the frayed top
}

void cart(Shape& s) {
    s.box(Vec3(0, -0.06f, 0), Vec3(1.0f, 0.1f, 1.0f));                   // the bed
    for (float x : {-0.3f, 0.3f}) s.box(Vec3(x, -0.2f, 0), Vec3(0.1f, 0.18f, 1.0f), Vec3(0.85f));  // the beams
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.4f, 0.4f}) s.box(Vec3(x, -0.4f, z), Vec3(0.1f, 0.22f, 0.1f), Vec3(0.8f));  // blocks it rests on
    for (float x : {-0.47f, 0.47f}) {                                    // the slatted sides
        for (float y : {0.12f, 0.38f}) s.box(Vec3(x, y, 0), Vec3(0.06f, 0.12f, 1.0f));
        for (float z : {-0.45f, 0.0f, 0.45f}) s.box(Vec3(x, 0.2f, z), Vec3(0.07f, 0.6f, 0.07f), Vec3(0.85f));
    }
    for (float z : {-0.47f, 0.47f}) s.box(Vec3(0, 0.14f, z), Vec3(0.88f, 0.3f, 0.05f));
}

void logs(Shape& s) {
    struct Log {
        float x, y, trim;
    };
    const Log pile[] = {{-0.375f, -0.375f, 0.0f}, {-0.125f, -0.375f, 0.04f}, {0.125f, -0.375f, 0.01f}, {0.375f, -0.375f, 0.05f},
                        {-0.25f, -0.16f, 0.03f},  {0.0f, -0.16f, 0.0f},      {0.25f, -0.16f, 0.06f}, {-0.125f, 0.06f, 0.02f},
                        {0.125f, 0.06f, 0.05f},   {0.0f, 0.28f, 0.08f}};
    for (const Log& l : pile) {
        s.rod(Vec3(l.x, l.y, -0.5f + l.trim), Vec3(l.x, l.y, 0.5f - l.trim * 0.5f), 0.12f, 10);
        s.disc(Vec3(l.x, l.y, 0.5f - l.trim * 0.5f), 0.09f, 0.01f, kForward, 10, Vec3(1.6f));  // the pale cut end
    }
}

// ---- The monsters' bodies ----

void sackHead(Shape& s) {
    s.blob(Vec3(0, 0.05f, 0), Vec3(0.9f, 0.86f, 0.9f));                      // the sack over the head
    s.blob(Vec3(-0.2f, 0.2f, -0.1f), Vec3(0.5f, 0.5f, 0.6f), Vec3(0.95f));    // lumps of the straw inside
    s.blob(Vec3(0.22f, -0.05f, -0.08f), Vec3(0.46f, 0.5f, 0.6f), Vec3(0.92f));
    s.blob(Vec3(0, -0.3f, 0), Vec3(0.5f, 0.3f, 0.5f));                       // gathered at the neck
    s.disc(Vec3(0, -0.36f, 0), 0.2f, 0.06f, kUp, 12, Vec3(0.45f));           // the rope round it
    s.blob(Vec3(0, -0.45f, 0), Vec3(0.36f, 0.1f, 0.36f), Vec3(0.9f));        // the frayed end below
    // A seam over the top, stitched across.
    s.box(Vec3(0, 0.44f, -0.05f), Vec3(0.03f, 0.04f, 0.6f), Vec3(0.5f));
    for (int i = 0; i < 6; ++i) s.box(Vec3(0, 0.45f, -0.3f + 0.1f * float(i)), Vec3(0.14f, 0.03f, 0.02f), kDark);
}

void coat(Shape& s) {
    s.box(Vec3(0, 0.18f, 0), Vec3(0.98f, 0.62f, 0.86f));                     // the chest
    s.box(Vec3(0, -0.24f, 0), Vec3(0.9f, 0.52f, 0.8f));                      // below the belt
    s.box(Vec3(0, 0.45f, -0.12f), Vec3(0.66f, 0.1f, 0.5f), Vec3(0.85f));      // the turned-up collar
    for (float side : {-1.0f, 1.0f})                                         // the lapels
        s.box(Vec3(side * 0.13f, 0.24f, 0.44f), Vec3(0.2f, 0.48f, 0.04f), Vec3(0.8f), glm::angleAxis(side * 0.3f, kForward));
    for (float y : {0.1f, -0.12f, -0.34f}) s.disc(Vec3(0.04f, y, 0.42f), 0.04f, 0.04f, kForward, 8, kDark);  // buttons
    s.box(Vec3(0, -0.02f, 0), Vec3(1.0f, 0.07f, 0.9f), Vec3(0.5f));           // the rope belt
    s.box(Vec3(0.03f, -0.06f, 0.46f), Vec3(0.1f, 0.12f, 0.06f), Vec3(0.5f));   // its knot
    s.box(Vec3(-0.3f, 0.24f, 0.43f), Vec3(0.22f, 0.2f, 0.04f), Vec3(1.3f), glm::angleAxis(0.2f, kForward));  // a patch
    s.box(Vec3(0.28f, -0.3f, 0.41f), Vec3(0.22f, 0.14f, 0.04f), Vec3(0.75f)); // a pocket
}

void rags(Shape& s) {
    s.box(Vec3(0, 0.35f, 0), Vec3(1.0f, 0.3f, 0.9f));
    for (int i = 0; i < 9; ++i) {
        const float x = -0.42f + 0.105f * float(i);
        for (float z : {-0.43f, 0.43f}) {
            const float len = 0.4f + 0.3f * std::abs(std::sin(float(i) * 2.7f + z * 3));
            const float tilt = 0.12f * std::sin(float(i) * 1.9f + z);
            s.box(Vec3(x, 0.25f - len * 0.5f, z), Vec3(0.1f, len, 0.04f), Vec3(i % 2 ? 0.85f : 1.0f), glm::angleAxis(tilt, kForward));
        }
    }
}

void strawTuft(Shape& s) {
    // Straws from a tied top fanning out and down.
    for (int i = 0; i < 14; ++i) {
        const float a = 2 * kPi * float(i) / 14 + 0.3f * std::sin(float(i) * 3.1f);
        const float spread = 0.26f + 0.16f * std::abs(std::sin(float(i) * 1.7f));
        const float end = -0.5f + 0.18f * std::abs(std::sin(float(i) * 2.3f));
        s.rod(Vec3(0.06f * std::sin(a), 0.42f, 0.06f * std::cos(a)), Vec3(spread * std::sin(a), end, spread * std::cos(a)), 0.05f, 4,
              Vec3(0.85f + 0.3f * std::abs(std::sin(float(i) * 5.3f))));
    }
    s.disc(Vec3(0, 0.4f, 0), 0.16f, 0.16f, kUp, 10, Vec3(0.5f));  // the string it is tied with
}

void longCoat(Shape& s) {
    // Built in the unit cube, stretched to two units at the end.
    s.rod(Vec3(0, 0.12f, 0), Vec3(0, 0.5f, 0), 0.36f, 16);                       // the chest
    s.disc(Vec3(0, 0.47f, 0), 0.4f, 0.06f, kUp, 16, Vec3(0.85f));                 // the collar
    s.disc(Vec3(0, 0.1f, 0), 0.37f, 0.05f, kUp, 16, Vec3(0.45f));                 // the belt
    s.rod(Vec3(0, -0.5f, 0), Vec3(0, 0.1f, 0), 0.2f, 10, Vec3(0.35f));           // dark inside the skirt
    // The skirt: panels flaring out to the hem, the middle one at the back left out.
    const int panels = 13;
    const float tilt = 0.26f, length = 0.62f;
    for (int i = 0; i < panels; ++i) {
        if (i == panels / 2) continue;
        const float a = 2 * kPi * float(i) / float(panels);
        const float r = 0.33f + 0.5f * length * std::sin(tilt);
        const Quat q = glm::angleAxis(a, kUp) * glm::angleAxis(-tilt, kRight);
        s.box(Vec3(r * std::sin(a), 0.1f - 0.5f * length * std::cos(tilt), r * std::cos(a)), Vec3(0.22f, length, 0.04f), Vec3(i % 2 ? 0.9f : 1.0f),
              q);
    }
    for (float side : {-1.0f, 1.0f})                                             // the lapels
        s.box(Vec3(side * 0.1f, 0.33f, 0.36f), Vec3(0.14f, 0.3f, 0.03f), Vec3(0.75f), glm::angleAxis(side * 0.25f, kForward));
    for (int i = 0; i < 4; ++i) s.disc(Vec3(0, 0.02f - 0.12f * float(i), 0.4f + 0.045f * float(i)), 0.025f, 0.03f, kForward, 8, Vec3(1.8f));  // buttons
}

void hunch(Shape& s) {
    s.blob(Vec3(0, 0, 0), Vec3(0.86f, 0.78f, 1.0f));                             // the back
    s.blob(Vec3(0, 0.08f, 0.26f), Vec3(0.9f, 0.7f, 0.4f), Vec3(0.95f));          // shoulder blades
    s.blob(Vec3(0, 0.0f, -0.3f), Vec3(0.8f, 0.6f, 0.36f), Vec3(0.95f));          // hips
    for (int i = 0; i < 9; ++i) {                                                // the spine's knobs
        const float z = -0.4f + 0.1f * float(i);
        s.box(Vec3(0, 0.39f - 0.4f * z * z, z), Vec3(0.12f, 0.18f, 0.07f), Vec3(0.8f), glm::angleAxis(0.8f * z, kRight));
    }
    for (int i = 0; i < 5; ++i) {                                                // the ribs
        const float z = -0.18f + 0.1f * float(i);
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 top(side * 0.05f, 0.36f, z), mid(side * 0.36f, 0.2f, z), low(side * 0.42f, -0.12f, z + 0.03f);
            s.rod(top, mid, 0.035f, 4, Vec3(0.8f));
            s.rod(mid, low, 0.03f, 4, Vec3(0.8f));
        }
    }
}

void skull(Shape& s) {
    s.blob(Vec3(0, 0.04f, -0.1f), Vec3(0.84f, 0.82f, 0.8f));                     // the crown
    s.blob(Vec3(0, -0.14f, 0.18f), Vec3(0.5f, 0.42f, 0.58f));                    // the snout
    s.box(Vec3(0, 0.24f, 0.22f), Vec3(0.74f, 0.1f, 0.2f), Vec3(0.8f), glm::angleAxis(-0.25f, kRight));  // the brow over the eyes
    for (float side : {-1.0f, 1.0f})                                             // the cheekbones
        s.blob(Vec3(side * 0.3f, -0.05f, 0.16f), Vec3(0.2f, 0.14f, 0.3f), Vec3(0.9f));
    for (int i = 0; i < 4; ++i)                                                  // teeth over the lip
        s.box(Vec3(-0.12f + 0.08f * float(i), -0.34f, 0.4f), Vec3(0.04f, 0.1f, 0.04f), Vec3(1.7f));
}

void limb(Shape& s) {
    s.rod(Vec3(0, 0.5f, 0), Vec3(0, 0.02f, 0.06f), 0.4f, 8);                     // above the joint
    s.blob(Vec3(0, 0.02f, 0.05f), Vec3(0.96f, 0.16f, 0.9f), Vec3(0.85f));         // the joint's knob
    s.rod(Vec3(0, 0.02f, 0.06f), Vec3(0, -0.46f, -0.02f), 0.32f, 8);              // below it
    s.blob(Vec3(0, -0.44f, 0), Vec3(0.56f, 0.12f, 0.62f), Vec3(0.85f));           // the end's knob
    s.rod(Vec3(0.3f, 0.4f, -0.14f), Vec3(0.24f, -0.35f, -0.16f), 0.08f, 4, Vec3(0.8f));  // a sinew
}

void claw(Shape& s) {
    s.blob(Vec3(0, 0.26f, 0), Vec3(0.9f, 0.48f, 0.7f));                          // the palm
    for (int i = 0; i < 4; ++i) {
        const float x = -0.33f + 0.22f * float(i);
        const float len = i == 0 || i == 3 ? 0.8f : 1.0f;
        const Vec3 a(x * 0.9f, 0.15f, 0), b(x, 0.15f - 0.26f * len, 0.18f), c(x * 1.05f, 0.15f - 0.5f * len, 0.26f);
        s.rod(a, b, 0.09f, 6);
        s.rod(b, c, 0.07f, 6);
        s.rod(c, c + Vec3(0, -0.1f, -0.14f), 0.04f, 4, Vec3(0.6f));  // the hooked nail
    }
}

MeshData build(Mesh m) {
    Shape s;
    switch (m) {
        case Mesh::None: break;
        case Mesh::Gear: gear(s); break;
        case Mesh::Spring: spring(s); break;
        case Mesh::ClockHand: clockHand(s); break;
        case Mesh::Pendulum: pendulum(s); break;
        case Mesh::ClockFace: clockFace(s); break;
        case Mesh::ClockCase: clockCase(s); break;
        case Mesh::Door: door(s); break;
        case Mesh::DoorFrame: doorFrame(s); break;
        case Mesh::Bed: bed(s); break;
        case Mesh::Wardrobe: wardrobe(s); break;
        case Mesh::Table: table(s); break;
        case Mesh::Chair: chair(s); break;
        case Mesh::Shelf: shelf(s); break;
        case Mesh::Fence: fence(s); break;
        case Mesh::Tree: tree(s); break;
        case Mesh::Ladder: ladder(s); break;
        case Mesh::Padlock: padlock(s); break;
        case Mesh::Shackle: shackle(s); break;
        case Mesh::Crate: crate(s); break;
        case Mesh::Barrel: barrel(s); break;
        case Mesh::Bale: bale(s); break;
        case Mesh::Crops: crops(s); break;
        case Mesh::Wheel: wheel(s); break;
        case Mesh::Grate: grate(s); break;
        case Mesh::Lantern: lantern(s); break;
        case Mesh::Dial: dial(s); break;
        case Mesh::Bench: bench(s); break;
        case Mesh::Sack: sack(s); break;
        case Mesh::Cart: cart(s); break;
        case Mesh::Logs: logs(s); break;
        case Mesh::SackHead: sackHead(s); break;
        case Mesh::Coat: coat(s); break;
        case Mesh::Rags: rags(s); break;
        case Mesh::StrawTuft: strawTuft(s); break;
        case Mesh::LongCoat: longCoat(s); break;
        case Mesh::Hunch: hunch(s); break;
        case Mesh::Skull: skull(s); break;
        case Mesh::Limb: limb(s); break;
        case Mesh::Claw: claw(s); break;
    }
    if (meshIsTall(m)) s.stretch(Vec3(1, 2, 1));  // as tall as the cylinder it stands in for
    if (m != Mesh::Tree) {
        // What reaches a little beyond the box (a rod's round end, a leaning stalk) is drawn in.
        const Vec3 box = meshIsTall(m) ? Vec3(0.5f, 1, 0.5f) : Vec3(0.5f);
        Vec3 hi(0);
        for (const MeshData::Vertex& v : s.m.vertices) hi = glm::max(hi, glm::abs(v.position));
        const Vec3 k = glm::min(Vec3(1), box / glm::max(hi, Vec3(1e-6f)));
        if (k != Vec3(1)) s.stretch(k);
    }
    return std::move(s.m);
}

struct Built {
    MeshData data;
    Vec3 half{0};
};
const Built& built(Mesh m) {
    static const std::array<Built, kMeshCount> all = [] {
        std::array<Built, kMeshCount> a;
        for (int i = 0; i < kMeshCount; ++i) {
            a[size_t(i)].data = build(Mesh(i));
            for (const MeshData::Vertex& v : a[size_t(i)].data.vertices) a[size_t(i)].half = glm::max(a[size_t(i)].half, glm::abs(v.position));
        }
        return a;
    }();
    return all[size_t(std::clamp(int(m), 0, kMeshCount - 1))];
}

bool turnsToThinSide(Mesh m) {
    return m == Mesh::Door || m == Mesh::DoorFrame || m == Mesh::Wardrobe || m == Mesh::Shelf || m == Mesh::Ladder ||
           m == Mesh::Fence || m == Mesh::Padlock || m == Mesh::Shackle || m == Mesh::Grate || m == Mesh::Bench || m == Mesh::Crops;
}

// A shape drawn once every so many metres along its length (0: once).
float repeatMetres(Mesh m) {
    switch (m) {
        case Mesh::Fence: return 2.0f;
        case Mesh::Crops: return 1.0f;
        default: return 0;
    }
}

}  // namespace

std::string_view meshName(Mesh m) {
    switch (m) {
        case Mesh::None: return "None";
        case Mesh::Gear: return "Gear";
        case Mesh::Spring: return "Spring";
        case Mesh::ClockHand: return "ClockHand";
        case Mesh::Pendulum: return "Pendulum";
        case Mesh::ClockFace: return "ClockFace";
        case Mesh::ClockCase: return "ClockCase";
        case Mesh::Door: return "Door";
        case Mesh::DoorFrame: return "DoorFrame";
        case Mesh::Bed: return "Bed";
        case Mesh::Wardrobe: return "Wardrobe";
        case Mesh::Table: return "Table";
        case Mesh::Chair: return "Chair";
        case Mesh::Shelf: return "Shelf";
        case Mesh::Fence: return "Fence";
        case Mesh::Tree: return "Tree";
        case Mesh::Ladder: return "Ladder";
        case Mesh::Padlock: return "Padlock";
        case Mesh::Shackle: return "Shackle";
        case Mesh::Crate: return "Crate";
        case Mesh::Barrel: return "Barrel";
        case Mesh::Bale: return "Bale";
        case Mesh::Crops: return "Crops";
        case Mesh::Wheel: return "Wheel";
        case Mesh::Grate: return "Grate";
        case Mesh::Lantern: return "Lantern";
        case Mesh::Dial: return "Dial";
        case Mesh::Bench: return "Bench";
        case Mesh::Sack: return "Sack";
        case Mesh::Cart: return "Cart";
        case Mesh::Logs: return "Logs";
        case Mesh::SackHead: return "SackHead";
        case Mesh::Coat: return "Coat";
        case Mesh::Rags: return "Rags";
        case Mesh::StrawTuft: return "StrawTuft";
        case Mesh::LongCoat: return "LongCoat";
        case Mesh::Hunch: return "Hunch";
        case Mesh::Skull: return "Skull";
        case Mesh::Limb: return "Limb";
        case Mesh::Claw: return "Claw";
    }
    return "None";
}

bool meshIsTall(Mesh m) { return m == Mesh::Barrel || m == Mesh::Wheel || m == Mesh::Dial || m == Mesh::LongCoat; }

const MeshData& meshData(Mesh m) { return built(m).data; }
Vec3 meshHalfExtents(Mesh m) { return built(m).half; }

void meshPlacements(Mesh m, const Mat4& model, std::vector<Mat4>& out) {
    Mat4 base = model;
    const float sx = glm::length(Vec3(model[0])), sz = glm::length(Vec3(model[2]));
    if (turnsToThinSide(m) && sx < sz) {
        // A quarter turn about Y: the shape's X runs along the object's Z, its Z along -X.
        Mat4 turn(1);
        turn[0] = Vec4(0, 0, 1, 0);
        turn[2] = Vec4(-1, 0, 0, 0);
        base = model * turn;
    }
    const float every = repeatMetres(m);
    if (every <= 0) {
        out.push_back(base);
        return;
    }
    // A fence or a row of crops: one bay every so many metres along the shape's X.
    const float length = std::max(sx, sz);
    const int bays = std::clamp(int(std::lround(length / every)), 1, 64);
    for (int i = 0; i < bays; ++i) {
        const float centre = -0.5f + (float(i) + 0.5f) / float(bays);
        out.push_back(base * glm::translate(Mat4(1), Vec3(centre, 0, 0)) * glm::scale(Mat4(1), Vec3(1.0f / float(bays), 1, 1)));
    }
}

}  // namespace engine
