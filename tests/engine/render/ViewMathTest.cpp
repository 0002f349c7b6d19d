#include "EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/ViewMath.h"

#include <glm/vec4.hpp>

namespace th::test {
namespace {

class ViewMathTest : public EngineTest {};

// The matrices the GL draws with must agree with the frustum test the game culls with, and
// must not mirror the picture: a point to the camera's right lands on the right of the screen.
TEST_F(ViewMathTest, ProjectionAgreesWithTheFrustumTestAndKeepsSides) {
    auto* object = engine->CreateObject("Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->farClip = 200;
    object->transform().SetPosition({3, 2, -5});
    object->transform().SetEulerAngles({10, 30, 0}); // pitched down a little, turned right
    struct Case {
        Vector3 local; // camera-local metres: x right, y up, z ahead
        bool inside;
        int side;   // sign of the screen x it lands on (0: not checked)
        int height; // sign of the screen y
    };
    const Case cases[] = {
        {{0, 0, 10}, true, 0, 0},   {{4, 0, 10}, true, 1, 0},   {{-4, 0, 10}, true, -1, 0},
        {{0, 3, 10}, true, 0, 1},   {{0, -3, 10}, true, 0, -1}, {{0, 0, -10}, false, 0, 0},
        {{40, 0, 10}, false, 0, 0}, {{0, 30, 10}, false, 0, 0}, {{0, 0, 250}, false, 0, 0},
        {{10, 5, 50}, true, 1, 1},
    };
    glm::mat4 viewProjection = ProjectionMatrix(*camera) * ViewMatrix(*camera);
    for (const Case& c : cases) {
        Vector3 world = object->transform().TransformPoint(c.local);
        glm::vec4 clip = viewProjection * glm::vec4(world.x, world.y, world.z, 1);
        bool inside = clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w &&
                      std::abs(clip.z) <= clip.w;
        EXPECT_EQ(inside, c.inside) << c.local.x << "," << c.local.y << "," << c.local.z;
        EXPECT_EQ(camera->Sees(world, {0.01f, 0.01f, 0.01f}), c.inside)
            << "frustum test at " << c.local.x << "," << c.local.y << "," << c.local.z;
        if (c.side) {
            EXPECT_EQ(clip.x > 0, c.side > 0) << "screen side of " << c.local.x;
        }
        if (c.height) {
            EXPECT_EQ(clip.y > 0, c.height > 0) << "screen height of " << c.local.y;
        }
    }
    Vector3 nearPoint = object->transform().TransformPoint({0, 0, 5});
    Vector3 farPoint = object->transform().TransformPoint({0, 0, 50});
    glm::vec4 a = viewProjection * glm::vec4(nearPoint.x, nearPoint.y, nearPoint.z, 1);
    glm::vec4 b = viewProjection * glm::vec4(farPoint.x, farPoint.y, farPoint.z, 1);
    EXPECT_LT(a.z / a.w, b.z / b.w) << "nearer is shallower in the depth buffer";
}

} // namespace
} // namespace th::test
