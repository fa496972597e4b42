// Reading back what was drawn, and writing it as a PNG (screenshots and the picture tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render::gl {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    // Pixel at (x, y) with y counted from the bottom, as GL and the pointer count.
    const uint8_t* at(int x, int y) const { return &rgba[size_t((height - 1 - y) * width + x) * 4]; }
    // Mean brightness (0..255) of a rectangle given from the bottom left.
    float meanLuma(int x, int y, int w, int h) const;
};

// The bound framebuffer's colour, `width` × `height` from the origin.
Image readPixels(int width, int height);
// False with the reason when the file cannot be written.
bool writePng(const std::string& path, const Image& image, std::string& error);

}  // namespace render::gl
