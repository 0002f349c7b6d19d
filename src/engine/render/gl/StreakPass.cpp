/*
 * Draws streaks as blended lines from one vertex buffer that is refilled for each renderer. Init
 * has to succeed before Draw, which uses its program, vertex array and buffer. Draw tests depth
 * without writing it, then turns depth writes back on and blending off for whatever is drawn next.
 */
#include "engine/render/gl/StreakPass.h"

#include "engine/render/StreakRenderer.h"
#include "engine/render/gl/Shaders.h"

#include <glm/gtc/type_ptr.hpp>

namespace th::gl {

StreakPass::~StreakPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool StreakPass::Init(std::string& error) {
    program_ = Program::Build(kStreakVertex, kStreakFragment, error);
    if (!program_.id()) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void StreakPass::Draw(const glm::mat4& viewProjection) {
    if (StreakRenderer::All().empty()) return;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const StreakRenderer* renderer : StreakRenderer::All()) {
        if (renderer->streaks.empty()) continue;
        vertices_.clear();
        for (const Streak& s : renderer->streaks)
            vertices_.insert(vertices_.end(), {s.from.x, s.from.y, s.from.z, s.to.x, s.to.y, s.to.z});
        // Uploading anew gives this draw its own data while the previous renderer's lines may
        // still be waiting to be drawn.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(),
                     GL_STREAM_DRAW);
        const Color& c = renderer->color;
        glUniform4f(program_.Uniform("uColor"), c.r, c.g, c.b, c.a);
        // A streak is six floats, so two vertices: 10 streaks make 60 floats and 20 vertices.
        glDrawArrays(GL_LINES, 0, GLsizei(vertices_.size() / 3));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace th::gl
