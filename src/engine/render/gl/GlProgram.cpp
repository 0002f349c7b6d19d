/*
 * Joins a version line, the caller's defines and a shared body into each shader, links the pair
 * and returns the owner of the program's name. A failure at any stage deletes what was made so
 * far, puts the driver's log in the error string and returns the empty program. Uniform locations
 * are looked up on first use and move along with the program they belong to.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace th::gl {
namespace {

const char* Header() {
    // Asked once, at the first compile, which needs a current context; the answer then holds for
    // the whole process.
    static const bool es = epoxy_is_desktop_gl() == 0;
    return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

GLuint Compile(GLenum kind, const char* body, const std::string& defines, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* parts[] = {Header(), defines.c_str(), body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the text terminated even when the reported length is 0.
        std::vector<char> log(size_t(length) + 1);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

Program Program::Build(const char* vertexBody, const char* fragmentBody, std::string& error,
                       const std::string& defines) {
    Program p;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, defines, error);
    if (!vs) return p;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return p;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute numbers take effect at linking, so they are set before it; they match the slots
    // Meshes::Upload fills.
    glBindAttribLocation(id, 0, "aPosition");
    glBindAttribLocation(id, 1, "aNormal");
    glBindAttribLocation(id, 2, "aUv");
    glLinkProgram(id);
    // Still attached, the shaders are only marked here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(id);
        return p;
    }
    p.id_ = id;
    return p;
}

Program& Program::operator=(Program&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = o.id_;
        uniforms_ = std::move(o.uniforms_);
        o.id_ = 0;
    }
    return *this;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

GLint Program::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(id_, name);
    // A -1 for an unknown name is kept too; GL ignores values set at that location.
    uniforms_[name] = location;
    return location;
}

} // namespace th::gl
