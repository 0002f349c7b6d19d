#pragma once
// Inside the GL renderer: a linked shader program and its uniforms by name. Sources are the
// shared GLSL body; the version line is chosen for the context (3.3 core on desktop, 3.0 ES on
// phones), so the body keeps to what both have.

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace th::gl {

class Program {
public:
    // Empty (id 0) with the compiler's message in `error` when it does not build. `defines`
    // (preprocessor lines, e.g. "#define SPOTS\n") go between the version line and the bodies,
    // for variants of one source.
    static Program Build(const char* vertexBody, const char* fragmentBody, std::string& error,
                         const std::string& defines = "");
    Program() = default;
    Program(Program&& o) noexcept : id_(o.id_), uniforms_(std::move(o.uniforms_)) { o.id_ = 0; }
    Program& operator=(Program&& o) noexcept;
    ~Program();

    GLuint id() const { return id_; }
    GLint Uniform(const char* name);
    void Use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
    std::map<std::string, GLint> uniforms_;
};

} // namespace th::gl
