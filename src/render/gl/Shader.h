// A linked GLSL program and its uniform locations, looked up once by name.
#pragma once

#include <map>
#include <string>

namespace render::gl {

// True when the current context is OpenGL ES (3.0 or later), as phones give.
bool esContext();
// A shader's text for the current context: written for desktop GL 3.3 core ("#version 330
// core" first), it is given the ES 3.0 header on an ES context.
std::string forContext(const char* source);

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links; false with the driver's log in `error`.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const;
    int uniform(const char* name);
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
    std::map<std::string, int, std::less<>> uniforms_;
};

}  // namespace render::gl
