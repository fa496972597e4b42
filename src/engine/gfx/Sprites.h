// The game's pictures, painted by our own code: white shapes with soft edges that the user
// interface tints (hand, lock, key, flashlight, crouch, joystick rings, panels ...). The front
// end paints them into its atlas; scene files may name only these (or a letter of the font,
// "glyph:F"), so a wrong name is found when the scene is read, headless or not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ContentLoader;

// Every picture's name, aliases included, in a fixed order.
const std::vector<std::string>& spriteNames();
// The painted picture a name stands for (itself, or what an alias names); "" when unknown.
std::string spritePicture(std::string_view name);
// A letter of the font used as a picture: "glyph:F" gives 'F'; 0 when the name is not one.
uint32_t spriteGlyph(std::string_view name);
bool spriteExists(std::string_view name);
// For nine-slice stretching: the edge width as a fraction of the picture (panels), else 0.
float spriteBorder(std::string_view picture);
// Coverage (0..1) of a painted picture at p in [-1, 1]² (y up); `px` is one pixel in those units.
float spriteCoverage(std::string_view picture, Vec2 p, float px);
// Lets the loader refuse scenes that name a picture we do not have.
void installSpriteChecker(ContentLoader& loader);

}  // namespace engine
