// Triangles streamed from the CPU every frame: a vertex array whose vertices are interleaved
// floats, attribute i at location i with the number of components given for it.
#pragma once

#include <cstddef>
#include <initializer_list>

namespace render::gl {

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Needs a current GL context.
    void init(std::initializer_list<int> components);
    // Uploads `count` vertices of `stride` bytes and draws them as triangles.
    void draw(const void* vertices, size_t count, size_t stride);

private:
    unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace render::gl
