// Shapes built by our own code for what the player looks at: clockwork, the receptacle's
// clock, doors, furniture, fences, trees, the ladder and the padlock. A MeshRenderer names one
// in `mesh`; it then replaces the primitive.
//
// Each shape fits the 1 m cube centred on its object (like the Box primitive) and the object's
// scale sizes it, standing on Y; only the tree's branches reach out beyond its trunk's cube.
// Flat shapes (a door, a wardrobe, a shelf, a ladder) have their thickness along Z; on an
// object that is thinner along X than along Z they are turned a quarter about Y, so that the
// thin side stays the thin side. A fence repeats along its length every 2 m of the object, a
// row of crops every metre. Shapes that stand in for a cylinder (meshIsTall) are two units
// tall, as the cylinder is.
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
    // Yards, barns, cellars and clocks.
    Crate,      // boards held by battens along its edges and a brace across each side
    Barrel,     // bellied staves and iron hoops, its axis along Y (stands in for a cylinder)
    Bale,       // a block of straw tied with two bands of twine
    Crops,      // a row of stalks with leaves; repeats along its length every metre
    Wheel,      // rim, spokes and hub, its axle along Y (stands in for a cylinder)
    Grate,      // iron bars between two rails, with spikes on top
    Lantern,    // a cage of corner posts under a cap, open so its light shows
    Dial,       // a clock's dial in its bezel with hour marks on both faces, +Y and -Y,
                // without hands (stands in for a cylinder)
    Bench,      // three seat boards on two slab legs, long along X
    Sack,       // a slumped sack tied at its neck
    Cart,       // a bed with slatted sides on two beams, long along Z
    Logs,       // a pile of logs lying along Z
    // The monsters' bodies.
    SackHead,   // a lumpy sack gathered and tied at the bottom, seams stitched across
    Coat,       // a scarecrow's coat: chest, lapels, buttons, a rope belt and a patch
    Rags,       // a band with ragged strips hanging from it
    StrawTuft,  // a bundle of straws tied at its top and fanning out downwards
    LongCoat,   // a coat to the ground, flaring below a belt, split at the back (stands in for a
                // cylinder)
    Hunch,      // a bony hunched back: spine ridge, ribs, shoulder and hip blades; head towards +Z
    Skull,      // a long skull with a brow and a snout towards +Z, sockets left for the eyes
    Limb,       // a bony limb along Y with a knobbed joint in the middle
    Claw,       // a palm with four long hooked fingers hanging down
};
constexpr int kMeshCount = int(Mesh::Claw) + 1;  // None included

std::string_view meshName(Mesh m);

// The shape's triangles at scale 1, built once. Mesh::None gives an empty mesh.
const MeshData& meshData(Mesh m);
// Half sizes of the box around the origin that holds the shape at scale 1.
Vec3 meshHalfExtents(Mesh m);
// The primitive a shape stands in for: a shape for a cylinder is two units tall, as the
// cylinder is, so that the object's scale sizes both alike; the others fill the unit cube.
bool meshIsTall(Mesh m);

// Where a shape is drawn for an object of that model matrix (scale included): one model per
// copy (a fence's repeats; a turned flat shape).
void meshPlacements(Mesh m, const Mat4& model, std::vector<Mat4>& out);

}  // namespace engine
