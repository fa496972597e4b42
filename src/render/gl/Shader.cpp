/*
 * Turns a pair of GLSL sources into a linked program and remembers where its uniforms are. Each
 * source is first fitted to the current context, then compiled; a failure there or at the link
 * leaves the driver's log in the caller's error string. The program is deleted with its owner, so
 * the GL context must still be current then.
 */
#include "render/gl/Shader.h"

#include <epoxy/gl.h>

#include <string_view>
#include <vector>

namespace render::gl {

bool esContext() { return !epoxy_is_desktop_gl(); }

std::string forContext(const char* source) {
    static constexpr std::string_view kDesktop = "#version 330 core\n";
    std::string_view src(source);
    // A source that doesn't open with exactly this line, newline included, passes through
    // unchanged even on ES.
    if (!esContext() || src.substr(0, kDesktop.size()) != kDesktop) return std::string(src);
    // The same language at OpenGL ES 3.0, with full precision everywhere: a phone's GPU
    // computes light and depth in 32 bits where asked.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
           "precision highp sampler2DShadow;\nprecision highp sampler2DArray;\n" +
           std::string(src.substr(kDesktop.size()));
}

static GLuint compile(GLenum kind, const char* source, std::string& error) {
    const std::string text = forContext(source);
    const char* src = text.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zeroed byte keeps the text terminated even when the driver reports a length of
        // 0.
        std::vector<char> log(size_t(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

bool Shader::build(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them once the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len) + 1);
        glGetProgramInfoLog(program_, len, nullptr, log.data());
        error = std::string("shader link: ") + log.data();
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

void Shader::use() const { glUseProgram(program_); }

int Shader::uniform(const char* name) {
    if (auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    // A name the program lacks is cached too, as -1, a location GL ignores when a uniform is set.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace render::gl
