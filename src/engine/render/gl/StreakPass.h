#pragma once
// Inside the GL renderer: every enabled StreakRenderer as GL lines, after one camera's world
// pass (so the world's depth hides them), blended, writing no depth.

#include "engine/render/gl/GlProgram.h"

#include <string>
#include <vector>

namespace th {
class Camera;
}

namespace th::gl {

class StreakPass {
public:
    StreakPass() = default;
    StreakPass(const StreakPass&) = delete;
    StreakPass& operator=(const StreakPass&) = delete;
    ~StreakPass();
    bool Init(std::string& error);
    void Draw(const Camera& camera);

private:
    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> vertices_;
};

} // namespace th::gl
