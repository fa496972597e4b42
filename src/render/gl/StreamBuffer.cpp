/*
 * Records an interleaved float layout once, then refills a single buffer and draws from it on each
 * call.
 */
#include "render/gl/StreamBuffer.h"

#include <epoxy/gl.h>

namespace render::gl {

StreamBuffer::~StreamBuffer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void StreamBuffer::init(std::initializer_list<int> components) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    int stride = 0;
    // Counted in floats: components {3, 4} give 7, a stride of 28 bytes, with the second attribute
    // at byte 12.
    for (int n : components) stride += n;
    GLuint location = 0;
    size_t offset = 0;
    for (int n : components) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, n, GL_FLOAT, GL_FALSE, GLsizei(stride * sizeof(float)), reinterpret_cast<void*>(offset * sizeof(float)));
        ++location;
        offset += size_t(n);
    }
    glBindVertexArray(0);
}

void StreamBuffer::draw(const void* vertices, size_t count, size_t stride) {
    if (count == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the whole store each time. `stride` must equal the byte stride recorded in init,
    // which the attributes go on using.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * stride), vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
    glBindVertexArray(0);
}

}  // namespace render::gl
