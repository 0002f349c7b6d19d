#include "EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace th::test {
namespace {

class VisibilityTest : public EngineTest {};

TEST_F(VisibilityTest, ARendererIsVisibleOnlyInsideSomeCamerasView) {
    auto* cameraObject = engine->CreateObject("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->farClip = 100;
    auto* thing = engine->CreateObject("Thing")->AddComponent<Renderer>();
    struct Case {
        Vector3 at;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, 10}, true},    // straight ahead
        {{0, 0, -10}, false},  // behind
        {{0, 0, 150}, false},  // beyond the far clip
        {{30, 0, 10}, false},  // far off to the side
        {{8, 0, 10}, true},    // inside the wide 16:9 view
        {{0, 8, 10}, false},   // above the narrower vertical view
        {{0, 0, 100.4f}, true}, // its box still reaches inside the far clip
    };
    for (const Case& c : cases) {
        thing->transform().SetPosition(c.at);
        EXPECT_EQ(thing->isVisible(), c.visible) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    thing->transform().SetPosition({0, 0, 10});
    cameraObject->SetActive(false);
    EXPECT_FALSE(thing->isVisible()) << "no camera, nothing is seen";
    cameraObject->SetActive(true);
    cameraObject->transform().SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(thing->isVisible()) << "the camera turned away";
}

} // namespace
} // namespace th::test
