// Shapes built by our own code for what the player looks at: clockwork, the receptacle's
// clock, doors, furniture, fences, trees, the ladder and the padlock. A MeshRenderer names one
// in `mesh`; it then replaces the primitive.
//
// Each shape fits the 1 m cube centred on its object (like the Box primitive) and the object's
// scale sizes it, standing on Y; only the tree's branches reach out beyond its trunk's cube.
// Flat shapes (a door, a wardrobe, a shelf, a ladder) have their thickness along Z; on an
// object that is thinner along X than along Z they are turned a quarter about Y, so that the
// thin side stays the thin side. A fence repeats along its length every 2 m of the object.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData;  // Primitives.h

enum class Mesh {
    None,       // the primitive
    Gear,       // a toothed wheel with spokes, its axle along Y
    Spring,     // a coil along Y
    ClockHand,  // lying flat, pointing along +Z, its pivot towards -Z
    Pendulum,   // a rod along Y with its bob at the bottom, swinging in X
    ClockFace,  // a dial with two faces, +Y and -Y: rim, hour marks, hands
    ClockCase,  // a stepped plinth with a toothed rim, for a receptacle
    Door,       // a panelled leaf with handles on both faces (the handles at +X)
    DoorFrame,  // the jambs and head around a door's opening
    Bed,
    Wardrobe,   // two doors on both faces, a cornice and feet
    Table,
    Chair,
    Shelf,      // open both ways
    Fence,      // posts, two rails and pickets; repeats along its length
    Tree,       // a dead tree: a trunk filling the cube and bare branches beyond it
    Ladder,     // two rails and rungs
    Padlock,    // the lock's body with its keyhole
    Shackle,    // the lock's hoop
};
constexpr int kMeshCount = int(Mesh::Shackle) + 1;  // None included

std::string_view meshName(Mesh m);

// The shape's triangles at scale 1, built once. Mesh::None gives an empty mesh.
const MeshData& meshData(Mesh m);
// Half sizes of the box around the origin that holds the shape at scale 1.
Vec3 meshHalfExtents(Mesh m);

// Where a shape is drawn for an object of that model matrix (scale included): one model per
// copy (a fence's repeats; a turned flat shape).
void meshPlacements(Mesh m, const Mat4& model, std::vector<Mat4>& out);

}  // namespace engine
