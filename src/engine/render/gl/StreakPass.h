#pragma once
// Inside the GL renderer: every enabled StreakRenderer as GL lines, after one camera's world
// pass (so the world's depth hides them, with the same view and projection), blended, writing no depth.

#include "engine/render/gl/GlProgram.h"

#include <glm/mat4x4.hpp>

#include <string>
#include <vector>

namespace th::gl {

class StreakPass {
public:
    StreakPass() = default;
    StreakPass(const StreakPass&) = delete;
    StreakPass& operator=(const StreakPass&) = delete;
    ~StreakPass();
    bool Init(std::string& error);
    // With the world pass's matrix, so both agree on depth.
    void Draw(const glm::mat4& viewProjection);

private:
    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> vertices_;
};

} // namespace th::gl
