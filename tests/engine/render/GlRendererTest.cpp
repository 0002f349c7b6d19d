/*
 * Draws small scenes with the real GL renderer in a hidden 320 x 180 window and checks the
 * outcome, mostly by reading pixels back. A test builds its objects, calls Step to draw a frame,
 * saves that frame as a PNG and decodes it to compare colours at chosen points. The engine holds a
 * plain pointer to the renderer that the fixture owns, so the renderer is taken out of the engine
 * before it is destroyed or replaced. The chosen quality and the screen size are global and are
 * put back after each test. Where no GL context can be made, the tests are skipped.
 */
#include "EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualityChoice.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/StreakRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiRect.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace th::test {
namespace {

// A hidden window on SDL's offscreen driver (no display needed) and the GL renderer on it.
class GlRendererTest : public EngineTest {
public:
    // Both steps report into the same string, so the skip message says whether the window or the
    // renderer failed. A skip here keeps the test body from running, but TearDown still runs,
    // which is why it checks for a null renderer.
    void SetUp() override {
        // The last argument of 0 keeps a driver already set in the environment, so the tests can
        // be run on a real display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.width = 320;
        settings.height = 180;
        settings.hidden = true;
        std::string error;
        window = Window::Open(settings, error);
        if (window) UseQuality(RenderQuality::Auto, error);
        if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << error << ")";
    }
    // A new renderer on the same window.
    void UseQuality(RenderQuality quality, std::string& error, bool keepFrames = true) {
        // The old renderer leaves the engine first, as the engine would otherwise step a dangling
        // pointer, and is destroyed before the new one is made. If Create fails, `renderer` stays
        // null, so a caller has to check it before going on.
        if (renderer) engine->RemoveSystem(renderer.get());
        renderer.reset();
        RenderSettings render;
        render.contentDir = TRAILHAUL_SOURCE_CONTENT;
        render.quality = quality;
        render.keepFrames = keepFrames;
        renderer = GlRenderer::Create(render, error);
        if (renderer) engine->AddSystem(renderer.get());
    }
    // The last frame's pixels, RGBA from the top row down.
    std::vector<stbi_uc> Shot(const char* name) {
        // Goes through a PNG file, the same way a saved screenshot does. Asking stb_image for 4
        // channels fixes the layout at 4 bytes a pixel whatever the file holds. A file that cannot
        // be decoded gives an empty vector, so callers check the size before they index.
        std::string path = (content / name).string();
        EXPECT_TRUE(renderer->SaveScreenshot(path));
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
        std::vector<stbi_uc> rgba;
        if (pixels) rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
        stbi_image_free(pixels);
        return rgba;
    }
    // The order matters: the renderer leaves the engine, the scenes are unloaded, and only then
    // are the renderer and, last, the window it draws to destroyed. The quality choice and the
    // screen size are static and would otherwise leak into the next test.
    void TearDown() override {
        QualityChoice::Set(RenderQuality::Auto);
        if (renderer) engine->RemoveSystem(renderer.get());
        engine->UnloadAll();
        renderer.reset();
        window.reset();
        Screen::ResetSize();
    }

    // Stands at the origin and looks along +Z until a test moves it. The visibility cases are
    // placed around this far clip of 100 m.
    Camera* MakeCamera() {
        auto* camera = engine->CreateObject("Camera")->AddComponent<Camera>();
        camera->farClip = 100;
        return camera;
    }
    // The bounds are worked out once here, so a test that changes the size or shape afterwards has
    // to call UpdateBounds again.
    MeshRenderer* MakeBox(const std::string& name, Vector3 at, Color colour = {0.9f, 0.1f, 0.1f, 1}) {
        auto* object = engine->CreateObject(name);
        object->transform().SetPosition(at);
        auto* mesh = object->AddComponent<MeshRenderer>();
        mesh->color = colour;
        mesh->UpdateBounds();
        return mesh;
    }
    // A sky of one colour and no fog, so a pixel of sky reads as exactly that colour.
    Environment* MakeSky(Color colour) {
        auto* env = engine->CreateObject("Environment")->AddComponent<Environment>();
        env->skyTop = env->skyHorizon = colour;
        env->fogDensity = 0;
        return env;
    }

    // Declared before the renderer, so that even plain member destruction, which runs in reverse,
    // drops the renderer first.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

// Holds two answers against each other: the visibility that the components report, which tests
// without GL rely on, and the list of what the renderer really drew.
TEST_F(GlRendererTest, DrawsExactlyTheRenderersThatReportVisible) {
    MakeCamera();
    struct Case {
        const char* name;
        Vector3 at;
        bool visible;
    };
    // The view is 60 degrees high and 16:9, so 10 m ahead it reaches about 5.8 m up and 10.3 m
    // sideways: x = 8 is in the picture, y = 8 is not. AtFarClip has its centre beyond 100 m but
    // its near side within, so it counts as visible.
    const Case cases[] = {
        {"Ahead", {0, 0, 10}, true},         {"Behind", {0, 0, -10}, false}, {"FarAway", {0, 0, 150}, false},
        {"Aside", {30, 0, 10}, false},       {"Right", {8, 0, 10}, true},    {"Above", {0, 8, 10}, false},
        {"AtFarClip", {0, 0, 100.4f}, true},
    };
    std::vector<MeshRenderer*> meshes;
    for (const Case& c : cases)
        meshes.push_back(MakeBox(c.name, c.at));
    Step();
    // A reference to the renderer's own list, which describes the last frame only; read it before
    // the next Step.
    const auto& drawn = renderer->drawnLastFrame();
    for (size_t i = 0; i < meshes.size(); ++i) {
        bool wasDrawn = std::find(drawn.begin(), drawn.end(), meshes[i]) != drawn.end();
        EXPECT_EQ(meshes[i]->isVisible(), cases[i].visible) << cases[i].name;
        EXPECT_EQ(wasDrawn, meshes[i]->isVisible()) << cases[i].name << ": GL and the headless test disagree";
    }
}

TEST_F(GlRendererTest, AFrameOfWorldAndUiLandsInTheScreenshot) {
    MakeCamera();
    MakeBox("Box", {0, 0, 5}, {0.9f, 0.1f, 0.1f, 1});
    MakeSky({0.2f, 0.4f, 0.9f, 1});
    auto* canvasObject = engine->CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* button = engine->CreateObject("Button", &canvasObject->transform());
    auto* rect = button->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {300, 300}; // canvas units; the bottom-left corner of the screen
    button->AddComponent<Image>()->color = {0.1f, 0.9f, 0.1f, 1};
    Step();

    std::string path = (content / "frame.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // Rows run from the top down in the decoded picture, so the bottom-left corner of the screen
    // is at a large y.
    auto at = [&](int x, int yFromTop) { return pixels + (size_t(yFromTop) * size_t(w) + size_t(x)) * 4; };
    std::set<uint32_t> colours;
    bool opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            stbi_uc* p = at(x, y);
            // Packs red, green and blue into one number to count distinct colours; alpha is left
            // out and checked on its own.
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
            opaque = opaque && p[3] == 255;
        }
    EXPECT_TRUE(opaque) << "alpha is forced to 255";
    EXPECT_GE(colours.size(), 3u) << "sky, box and UI: not a blank frame";
    stbi_uc* centre = at(w / 2, h / 2);
    EXPECT_GT(centre[0], 40) << "the red box is in the middle";
    // Light changes how bright the red is but hardly its ratio to the other channels, so the test
    // asks for dominance and not an exact colour.
    EXPECT_GT(centre[0], 2 * centre[1]);
    EXPECT_GT(centre[0], 2 * centre[2]);
    stbi_uc* sky = at(w / 2, 4);
    EXPECT_GT(sky[2], sky[0]) << "blue sky above the box";
    stbi_uc* ui = at(10, h - 10);
    EXPECT_GT(ui[1], 150) << "the green UI image in the bottom-left corner, drawn over the world";
    EXPECT_LT(ui[0], 80);
    stbi_image_free(pixels);
}

// A frame of UI alone that is the same as the last one is not drawn again, but every change
// to it, and a world appearing under it, shows in the next frame.
TEST_F(GlRendererTest, AStillMenuShowsEveryChange) {
    // There is no camera at first, which makes these frames UI alone, the kind that may be reused.
    auto* canvasObject = engine->CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* panel = engine->CreateObject("Panel", &canvasObject->transform());
    auto* rect = panel->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {300, 300};
    auto* image = panel->AddComponent<Image>();
    // A picture that cannot be read gives black, which fails the checks below instead of passing
    // by accident.
    auto pixel = [&](int x, int yFromTop) {
        std::string path = (content / "still.png").string();
        EXPECT_TRUE(renderer->SaveScreenshot(path));
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
        std::array<int, 3> rgb{};
        if (pixels) {
            stbi_uc* p = pixels + (size_t(yFromTop) * size_t(w) + size_t(x)) * 4;
            rgb = {p[0], p[1], p[2]};
        }
        stbi_image_free(pixels);
        return rgb;
    };
    // This local type hides the fixture's Step method, hence the qualified EngineTest::Step()
    // below.
    struct Step {
        const char* name;
        Color colour;
        int channel; // of the panel's colour that shows in the bottom-left corner
    };
    // Each colour is shown twice: the repeat is the frame that may be skipped and must still read
    // right, and the new colour after it must not be mistaken for another repeat.
    const Step steps[] = {{"First", {0, 1, 0, 1}, 1},
                          {"Same", {0, 1, 0, 1}, 1},
                          {"Recoloured", {0, 0, 1, 1}, 2},
                          {"SameAgain", {0, 0, 1, 1}, 2}};
    for (const Step& s : steps) {
        image->color = s.colour;
        EngineTest::Step();
        std::array<int, 3> corner = pixel(10, 170);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(corner[c] > 150, c == s.channel) << s.name << ", channel " << c << ": " << corner[c];
    }
    // The panel shrinks to the corner in the same frame in which the world appears, so the middle
    // has to show the sky, with no blue left from the old frame.
    rect->sizeDelta = {20, 20};
    MakeCamera();
    MakeSky({1, 0, 0, 1});
    EngineTest::Step();
    std::array<int, 3> middle = pixel(160, 90);
    EXPECT_GT(middle[0], 200) << "the red sky of the world that came under the menu";
    EXPECT_LT(middle[2], 60);
}

// Looks come from the components: a lamp lights what it points at only while the scene's
// lamps are on (an ordinary spot always), and an emissive material glows in the dark.
TEST_F(GlRendererTest, LampsShineOnlyWhenTheSceneTurnsThemOn) {
    MakeCamera();
    auto* env = MakeSky({0, 0, 0, 1});
    // With black ambient, a black sky and a moon of no intensity, the lamp is the only light that
    // can reach the wall.
    env->ambient = {0, 0, 0, 1};
    auto* moon = engine->CreateObject("Moon")->AddComponent<Light>();
    moon->intensity = 0;
    MeshRenderer* wall = MakeBox("Wall", {0, 0, 8}, {1, 1, 1, 1});
    wall->size = {12, 12, 1};
    wall->UpdateBounds();
    MeshRenderer* glow = MakeBox("Glow", {2.5f, 0, 6}, {1, 0, 0, 1});
    glow->emissive = 1;
    auto* lampObject = engine->CreateObject("Lamp");
    lampObject->transform().SetPosition({0, 0, 1});
    auto* lamp = lampObject->AddComponent<Light>();
    lamp->kind = LightKind::Spot;
    lamp->spotAngle = 60;
    lamp->intensity = 2;
    struct Case {
        const char* name;
        bool isLamp, lampsOn, wallLit;
    };
    // Only a light marked as a lamp follows the scene's switch: the same spot with the switch off
    // is dark as a lamp and lit as an ordinary light.
    for (const Case& c : {Case{"LampAtNight", true, true, true}, Case{"LampByDay", true, false, false},
                          Case{"SpotByDay", false, false, true}}) {
        lamp->lamp = c.isLamp;
        env->lampsOn = c.lampsOn;
        Step();
        std::string path = (content / "lamp.png").string();
        ASSERT_TRUE(renderer->SaveScreenshot(path));
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr);
        auto at = [&](int x, int y) { return pixels + (size_t(y) * size_t(w) + size_t(x)) * 4; };
        // Green tells the white wall from the glowing box, which is pure red and adds none.
        EXPECT_EQ(at(w / 2, h / 2)[1] > 40, c.wallLit)
            << c.name << ": wall green " << int(at(w / 2, h / 2)[1]);
        // Red minus green is near zero on a white wall however brightly it is lit, so a large
        // value can only come from the emissive box.
        int reddest = 0;
        for (int i = 0; i < w * h; ++i)
            reddest = std::max(reddest, int(pixels[i * 4]) - int(pixels[i * 4 + 1]));
        EXPECT_GT(reddest, 200) << c.name << ": the emissive box glows whatever the light";
        stbi_image_free(pixels);
    }
}

// The sun's (or moon's) disc is where its light comes from: ahead of the camera when the light
// shines towards it, nowhere in the frame when the light is behind.
TEST_F(GlRendererTest, TheSunDiscShowsOnlyWhereTheSunIs) {
    MakeCamera();
    MakeSky({0.1f, 0.2f, 0.4f, 1});
    auto* sun = engine->CreateObject("Sun")->AddComponent<Light>();
    sun->color = {1, 1, 0.9f, 1};
    struct Case {
        const char* name;
        Vector3 turn; // degrees: the light shines along its +Z
        bool discInFrame;
    };
    // A yaw of 180 turns the light back towards the camera, and the pitch of 6 puts its source 6
    // degrees above the horizon, well inside a view that reaches 30 degrees up. Without the yaw
    // the source is behind the camera, low or high.
    for (const Case& c : {Case{"Ahead", {6, 180, 0}, true}, Case{"Behind", {6, 0, 0}, false},
                          Case{"BehindAndHigh", {65, 0, 0}, false}}) {
        sun->transform().SetEulerAngles(c.turn);
        Step();
        std::string path = (content / "sun.png").string();
        ASSERT_TRUE(renderer->SaveScreenshot(path));
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr);
        // Red is the channel to watch: the sky has 0.1 of it, about 26 of 255, while the sun has
        // it in full.
        int brightest = 0;
        for (int i = 0; i < w * h; ++i)
            brightest = std::max(brightest, int(pixels[i * 4]));
        EXPECT_EQ(brightest > 200, c.discInFrame) << c.name << ": brightest red " << brightest;
        stbi_image_free(pixels);
    }
}

// Back faces are culled: a box seen from inside shows the sky through its walls, one seen
// from outside is solid, mirrored by a negative scale or not.
TEST_F(GlRendererTest, OnlyTheOutsideOfAMeshIsDrawn) {
    MakeCamera();
    MakeSky({0.1f, 0.2f, 0.9f, 1});
    MeshRenderer* box = MakeBox("Box", {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    // Large enough to hold the camera at the origin: in the first case every wall is 3 m away and
    // turns its back face to the viewer.
    box->size = {6, 6, 6};
    box->UpdateBounds();
    struct Case {
        const char* name;
        Vector3 at;
        Vector3 scale;
        bool red;
    };
    // A negative scale on one axis reverses the winding of the triangles, so a renderer that
    // always culled the same winding would show the far walls of the mirrored box from within.
    for (const Case& c : {Case{"Inside", {0, 0, 0}, {1, 1, 1}, false}, Case{"Outside", {0, 0, 10}, {1, 1, 1}, true},
                          Case{"OutsideMirrored", {0, 0, 10}, {-1, 1, 1}, true}}) {
        box->transform().SetPosition(c.at);
        box->transform().SetLocalScale(c.scale);
        Step();
        std::string path = (content / "cull.png").string();
        ASSERT_TRUE(renderer->SaveScreenshot(path));
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr);
        stbi_uc* centre = pixels + (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
        // Box and sky have red and blue swapped, so which of the two is larger tells them apart at
        // any brightness.
        EXPECT_EQ(centre[0] > centre[2], c.red) << c.name;
        stbi_image_free(pixels);
    }
}

// A shadow-casting mesh darkens the ground under it, whether drawn on its own or merged with
// the static world, and leaves the ground beyond its outline as it was.
TEST_F(GlRendererTest, ABlobShadowDarkensTheGroundUnderItsObject) {
    // The shadow finds the ground with a ray.
    PhysicsSystem physics;
    engine->AddSystem(&physics);
    Camera* camera = MakeCamera();
    camera->transform().SetPosition({0, 10, 0});
    // Looks straight down from 10 m, so distances on the ground turn into pixels by one constant
    // factor.
    camera->transform().SetEulerAngles({90, 0, 0});
    auto* env = engine->CreateObject("Environment")->AddComponent<Environment>();
    env->fogDensity = 0;
    engine->CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({90, 0, 0});
    MeshRenderer* ground = MakeBox("Ground", {0, -0.5f, 0}, {0.8f, 0.8f, 0.8f, 1});
    ground->size = {30, 1, 30};
    ground->UpdateBounds();
    // The mesh alone is invisible to a physics ray; this collider, with its top at y = 0 like the
    // mesh, is what the shadow's ray finds.
    ground->gameObject().AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    // A small ball whose outline (its box) is wide: the shadow shows far beyond the ball.
    MeshRenderer* ball = MakeBox("Ball", {0, 1, 0});
    ball->shape = MeshShape::Sphere;
    ball->size = {0.3f, 0.3f, 0.3f};
    ball->UpdateBounds();
    ball->gameObject().AddComponent<BoxCollider>()->SetSize({4, 0.1f, 4});
    // Steps twice, so the saved picture is the second frame after a change to the ball.
    auto pixels = [&](const char* name) {
        Step();
        Step();
        return Shot(name);
    };
    // The reference picture has the ball in it but no shadow, so what differs later is the shadow
    // alone.
    ball->castShadow = false;
    std::vector<stbi_uc> bare = pixels("bare.png");
    ASSERT_FALSE(bare.empty());
    // Metres on the ground to pixels: the view is 60 degrees high, 180 pixels, 10 m up.
    auto offset = [](float metres) { return int(metres / 10 / std::tan(3.14159265f / 6) * 90); };
    // Reads the middle row, `dx` pixels right of the centre, where the ball stands.
    auto green = [](const std::vector<stbi_uc>& p, int dx) {
        return int(p[(size_t(90) * 320 + size_t(160 + dx)) * 4 + 1]);
    };
    // Moving and merged meshes are drawn in different ways, and both have to give the same shadow.
    for (bool isStatic : {false, true}) {
        ball->castShadow = true;
        ball->isStatic = isStatic;
        std::vector<stbi_uc> shaded = pixels(isStatic ? "static.png" : "moving.png");
        ASSERT_FALSE(shaded.empty());
        // 1.2 m is 18 pixels from the centre: clear of the ball, whose radius is 0.15 m, but
        // inside its collider, which reaches 2 m. 4.5 m is 70 pixels, outside both, and may differ
        // only by rounding.
        EXPECT_LT(green(shaded, offset(1.2f)), green(bare, offset(1.2f)) - 30) << "static " << isStatic;
        EXPECT_NEAR(green(shaded, offset(4.5f)), green(bare, offset(4.5f)), 3) << "static " << isStatic;
    }
    // The physics system is a local of this test while the engine belongs to the fixture and
    // outlives it.
    engine->RemoveSystem(&physics);
}

TEST_F(GlRendererTest, StreaksAreDrawnOverTheSkyAndHiddenBehindNearerThings) {
    MakeCamera();
    MakeSky({0, 0, 0.5f, 1});
    // A wall on the left half of the view, 5 m ahead; bright streaks 20 m ahead, across the
    // whole view, so the wall hides their left half.
    MakeBox("Wall", {-2.5f, 0, 5}, {0.1f, 0.1f, 0.1f, 1})->size = {5, 10, 0.2f};
    // The size was set after MakeBox had worked out the bounds, so they are brought up to date
    // before the frame is drawn.
    engine->activeScene().Find("Wall")->GetComponent<MeshRenderer>()->UpdateBounds();
    auto* rain = engine->CreateObject("Rain")->AddComponent<StreakRenderer>();
    rain->color = {1, 1, 0, 1};
    // The streaks are 0.25 m apart and run from y = -3 to 3. At 20 m that is about 23 pixels above
    // and below the middle row, so the 20 rows counted below lie within their length.
    for (int i = -40; i <= 40; ++i)
        rain->streaks.push_back({{float(i) * 0.25f, -3, 20}, {float(i) * 0.25f, 3, 20}});
    Step();

    std::string path = (content / "streaks.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    // Counts yellow pixels in a band around the middle row. The sky has no red or green and the
    // wall is dark grey, so neither can be counted.
    auto yellowIn = [&](int x0, int x1) {
        int count = 0;
        for (int y = h / 2 - 10; y < h / 2 + 10; ++y)
            for (int x = x0; x < x1; ++x) {
                stbi_uc* p = pixels + (size_t(y) * size_t(w) + size_t(x)) * 4;
                count += p[0] > 120 && p[1] > 120 && p[2] < 100;
            }
        return count;
    };
    // The 20 pixels left out on each side keep the wall's edge, which falls on the middle column,
    // and the picture's borders out of the count.
    EXPECT_GT(yellowIn(w / 2 + 20, w - 20), 50) << "streaks over the sky on the right";
    EXPECT_EQ(yellowIn(20, w / 2 - 20), 0) << "none through the wall on the left";
    stbi_image_free(pixels);
}

// Static meshes are merged into a few draws; the picture must be the one the meshes give one by
// one, on every quality, also after one of them is hidden and after one moves anyway.
TEST_F(GlRendererTest, MergingStaticMeshesKeepsThePicture) {
    auto* env = engine->CreateObject("Environment")->AddComponent<Environment>();
    env->skyTop = env->skyHorizon = {0.1f, 0.2f, 0.6f, 1};
    env->fogDensity = 0.01f;
    struct Prop {
        MeshShape shape;
        Vector3 at, size, turn, scale;
        Color colour;
    };
    // The set covers each kind of mesh used here with turns and uneven sizes. The second box has
    // the colour of the first but is mirrored, so merging has to get its winding right.
    const Prop props[] = {
        {MeshShape::Box, {-3, -1, 8}, {2, 1, 1}, {0, 30, 0}, {1, 1, 1}, {0.8f, 0.2f, 0.1f, 1}},
        {MeshShape::Box, {3, -1, 9}, {1, 2, 1}, {10, 0, 20}, {-1, 1, 1}, {0.8f, 0.2f, 0.1f, 1}},
        {MeshShape::Sphere, {0, 1.5f, 10}, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}, {0.2f, 0.7f, 0.2f, 1}},
        {MeshShape::Cylinder, {-1.5f, 0, 12}, {1, 3, 1}, {0, 0, 15}, {1, 1, 1}, {0.5f, 0.4f, 0.3f, 1}},
        {MeshShape::Capsule, {1.5f, 0, 7}, {0.8f, 2, 0.8f}, {0, 0, -20}, {1, 1, 1}, {0.9f, 0.9f, 0.2f, 1}},
        {MeshShape::Plane, {0, -2, 10}, {12, 1, 12}, {0, 0, 0}, {1, 1, 1}, {0.4f, 0.4f, 0.45f, 1}},
    };
    std::vector<MeshRenderer*> meshes;
    for (const Prop& p : props) {
        MeshRenderer* m = MakeBox("Prop", p.at, p.colour);
        m->shape = p.shape;
        m->size = p.size;
        m->transform().SetEulerAngles(p.turn);
        m->transform().SetLocalScale(p.scale);
        m->UpdateBounds();
        meshes.push_back(m);
    }
    auto* sun = engine->CreateObject("Sun")->AddComponent<Light>();
    sun->transform().SetEulerAngles({50, 30, 0});
    MakeCamera()->transform().SetPosition({0, 1, -2});
    // Sets the flag on all meshes and draws the same scene again, so a pair of calls differs only
    // in whether the meshes may be merged.
    auto shotWith = [&](bool merged) {
        for (MeshRenderer* m : meshes)
            m->isStatic = merged;
        Step();
        return Shot("merge.png");
    };
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes add up: when the first box moves, the sphere is still hidden. The loop over the
    // qualities puts both back before it starts again.
    const Change changes[] = {
        {"AsLoaded", [] {}},
        {"OneHidden", [&] { meshes[2]->gameObject().SetActive(false); }},
        {"OneMoved",
         [&] {
             meshes[0]->transform().SetPosition({-2, 0, 9});
         }},
    };
    for (RenderQuality quality : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
        std::string error;
        // This replaces the renderer, so nothing obtained from the old one, such as its list of
        // drawn meshes, may be used past this line.
        UseQuality(quality, error);
        ASSERT_TRUE(renderer) << error;
        meshes[2]->gameObject().SetActive(true);
        meshes[0]->transform().SetPosition(props[0].at);
        for (const Change& c : changes) {
            std::string name = std::string(RenderQualityName(quality)) + ", " + c.name;
            c.apply();
            std::vector<stbi_uc> merged = shotWith(true);
            // Copied before the unmerged shot, whose Step replaces the renderer's list.
            std::set<const Renderer*> drawn(renderer->drawnLastFrame().begin(),
                                            renderer->drawnLastFrame().end());
            std::vector<stbi_uc> single = shotWith(false);
            ASSERT_EQ(merged.size(), single.size()) << name;
            size_t off = 0, lit = 0;
            for (size_t i = 0; i < merged.size(); i += 4) {
                // A pixel counts as different when its worst channel is off by more than 8, so
                // small rounding differences in the transforms do not count.
                int most = 0;
                for (size_t k = 0; k < 3; ++k)
                    most = std::max(most, std::abs(int(merged[i + k]) - int(single[i + k])));
                off += most > 8;
                lit += single[i] > 100; // red or yellow props in front of the blue sky
            }
            // One pixel in 500 may differ, 115 of the 57600, which leaves room for edges that fall
            // on a neighbouring pixel but not for a missing or displaced mesh.
            EXPECT_LE(off, merged.size() / 4 / 500) << name << ": pixels that differ";
            EXPECT_GT(lit, 500u) << name << ": the props are in the picture";
            // Merging must still report each mesh on its own: the hidden one is absent and all the
            // others are listed.
            for (MeshRenderer* m : meshes)
                EXPECT_EQ(drawn.count(m) > 0, m->gameObject().activeSelf()) << name << ": drawn";
        }
    }
}

// The sky fills whatever nothing covers: around a near box, and where a far one lies beyond
// the low quality's draw distance (fogged out, then not drawn at all).
TEST_F(GlRendererTest, TheSkyShowsWhereNothingIsDrawn) {
    std::string error;
    UseQuality(RenderQuality::Low, error);
    ASSERT_TRUE(renderer) << error;
    float drawDistance = QualityPreset::For(RenderQuality::Low).drawDistance;
    MakeSky({0.1f, 0.8f, 0.2f, 1});
    engine->CreateObject("Moon")->AddComponent<Light>()->intensity = 0;
    Camera* camera = MakeCamera();
    // Far beyond the draw distance, so it is the quality's limit and not the camera's clip that
    // drops the far box.
    camera->farClip = drawDistance * 3;
    MeshRenderer* box = MakeBox("Box", {0, 0, 10}, {1, 0, 0, 1});
    // Makes the box red without any light, so its colour does not depend on the scene's lighting.
    box->emissive = 1;
    struct Case {
        const char* name;
        float distance;
        bool boxInMiddle;
    };
    for (const Case& c :
         {Case{"Near", 10, true}, Case{"BeyondTheDrawDistance", drawDistance * 1.2f, false}}) {
        box->transform().SetPosition({0, 0, c.distance});
        // A side of a quarter of the distance keeps the box about 22 pixels either side of the
        // centre, so the same sample points serve both cases.
        box->size = Vector3::One() * (c.distance / 4); // the same size on screen
        box->UpdateBounds();
        Step();
        std::vector<stbi_uc> rgba = Shot("sky.png");
        ASSERT_EQ(rgba.size(), size_t(320 * 180 * 4));
        auto at = [&](int x, int y) { return &rgba[(size_t(y) * 320 + size_t(x)) * 4]; };
        // Two opposite corners and a point above the box, all of them clear of it.
        for (auto [x, y] : {std::pair{4, 4}, std::pair{315, 175}, std::pair{160, 10}}) {
            EXPECT_GT(at(x, y)[1], 150) << c.name << ": sky green at " << x << "," << y;
            EXPECT_LT(at(x, y)[0], 60) << c.name << ": sky, not the background, at " << x << "," << y;
        }
        stbi_uc* middle = at(160, 90);
        // The two checks exclude each other, so the middle has to be plainly box or plainly sky; a
        // blend of the two or a black hole fails.
        EXPECT_EQ(middle[0] > 150 && middle[1] < 60, c.boxInMiddle) << c.name << ": the box in the middle";
        EXPECT_EQ(middle[1] > 150, !c.boxInMiddle) << c.name << ": the sky in the middle";
    }
}

// The game's choice of quality takes over from the next frame, on the same renderer: a box
// between the low and the medium draw distance is in the picture or not, the multisampling
// follows, and Auto gives back what the renderer was made with.
TEST_F(GlRendererTest, AChosenQualityTakesEffectFromTheNextFrame) {
    // What Auto came to on this machine, noted before any choice is made, as the last case must
    // return to it.
    const RenderQuality made = renderer->quality();
    MakeSky({0.1f, 0.8f, 0.2f, 1});
    engine->CreateObject("Moon")->AddComponent<Light>()->intensity = 0;
    const float distance = QualityPreset::For(RenderQuality::Low).drawDistance * 1.2f;
    // Guards the set-up: if the presets ever came closer together, the box would no longer tell
    // low from medium.
    ASSERT_LT(distance, QualityPreset::For(RenderQuality::Medium).drawDistance);
    MakeCamera()->farClip = distance * 2;
    MeshRenderer* box = MakeBox("Box", {0, 0, distance}, {1, 0, 0, 1});
    box->emissive = 1;
    box->size = Vector3::One() * (distance / 4);
    box->UpdateBounds();
    struct Case {
        RenderQuality chosen, drawn;
    };
    // The order makes low follow high and medium follow low, so the box has to vanish and come
    // back. Auto is last because it has to undo an explicit choice.
    for (Case c :
         {Case{RenderQuality::High, RenderQuality::High}, Case{RenderQuality::Low, RenderQuality::Low},
          Case{RenderQuality::Medium, RenderQuality::Medium}, Case{RenderQuality::Auto, made}}) {
        QualityChoice::Set(c.chosen);
        Step();
        const std::string name = RenderQualityName(c.chosen);
        // The renderer reports the quality it draws with, so after Auto this is a concrete level
        // and not Auto itself.
        EXPECT_EQ(renderer->quality(), c.drawn) << name;
        EXPECT_EQ(renderer->msaaSamples(), QualityPreset::For(c.drawn).msaaSamples) << name;
        // Follows from the drawn quality and not the chosen one, since Auto may itself have come
        // to low.
        const bool boxShows = c.drawn != RenderQuality::Low;
        std::vector<stbi_uc> rgba = Shot("chosen.png");
        ASSERT_EQ(rgba.size(), size_t(320 * 180 * 4)) << name;
        const stbi_uc* middle = &rgba[(size_t(90) * 320 + 160) * 4];
        EXPECT_EQ(middle[0] > 150 && middle[1] < 60, boxShows) << name << ": the box in the picture";
        const stbi_uc* corner = &rgba[(size_t(4) * 320 + 4) * 4];
        EXPECT_GT(corner[1], 150) << name << ": the sky around it";
    }
}

// The sky is drawn above the horizon only; below it the frame is the horizon's colour, however
// the camera is turned.
TEST_F(GlRendererTest, TheSkyIsAboveTheHorizonAndItsColourBelow) {
    auto* env = engine->CreateObject("Environment")->AddComponent<Environment>();
    // Red above and blue at the horizon, so a pixel's red against its blue shows how far up the
    // sky it lies.
    env->skyTop = {0.9f, 0.1f, 0.1f, 1};
    env->skyHorizon = {0.1f, 0.1f, 0.9f, 1};
    env->fogDensity = 0;
    engine->CreateObject("Moon")->AddComponent<Light>()->intensity = 0;
    Camera* camera = MakeCamera();
    struct Case {
        const char* name;
        float pitch; // degrees, down positive
        bool skyAtTop, skyAtBottom;
    };
    // The view reaches 30 degrees either side of its pitch. Level, it straddles the horizon; at
    // -60 it covers 30 to 90 degrees up, all sky; at 60 it lies wholly below.
    for (const Case& c : {Case{"Level", 0, true, false}, Case{"LookingUp", -60, true, true},
                          Case{"LookingDown", 60, false, false}}) {
        camera->transform().SetEulerAngles({c.pitch, 0, 0});
        Step();
        std::vector<stbi_uc> rgba = Shot("horizon.png");
        ASSERT_EQ(rgba.size(), size_t(320 * 180 * 4));
        for (auto [y, sky] : {std::pair{2, c.skyAtTop}, std::pair{177, c.skyAtBottom}}) {
            // Both edges as well as the middle, since a horizon placed wrongly could still be
            // right in the centre column.
            for (int x : {2, 160, 317}) {
                const stbi_uc* p = &rgba[(size_t(y) * 320 + size_t(x)) * 4];
                // Above the horizon the colour is a mix, so only its leaning towards red is
                // checked. Below, it must be the horizon's colour itself: 0.1 and 0.9 of 255 are
                // about 26 and 230.
                if (sky)
                    EXPECT_GT(p[0], p[2] + 40)
                        << c.name << ": sky towards its top colour at " << x << "," << y;
                else
                    EXPECT_TRUE(std::abs(p[0] - 26) <= 3 && std::abs(p[2] - 230) <= 3)
                        << c.name << ": the horizon's colour at " << x << "," << y << ", not " << int(p[0])
                        << "," << int(p[1]) << "," << int(p[2]);
            }
        }
    }
}

// Without kept frames a world frame on low goes straight into the window, UI included, and
// cannot be saved; a frame of UI alone still goes through the final framebuffer and can.
TEST_F(GlRendererTest, AWorldFrameGoesStraightToTheWindowUnlessFramesAreKept) {
    std::string error;
    UseQuality(RenderQuality::Low, error, false);
    ASSERT_TRUE(renderer) << error;
    auto* canvasObject = engine->CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* panel = engine->CreateObject("Panel", &canvasObject->transform());
    auto* rect = panel->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->sizeDelta = {300, 300}; // canvas units; the bottom-left corner of the screen
    panel->AddComponent<Image>()->color = {0.1f, 0.9f, 0.1f, 1};
    // Kept so that the camera can be switched off later, which turns the next frame into UI alone.
    GameObject* cameraObject = &MakeCamera()->gameObject();
    MakeBox("Box", {0, 0, 5}, {1, 0, 0, 1})->emissive = 1;
    Step();
    // The refusal is part of the contract: a save that succeeded here would hand out a picture
    // that is not this frame.
    EXPECT_FALSE(renderer->SaveScreenshot((content / "direct.png").string()));
    // Reads the window's own framebuffer, number 0, as there is no kept frame to save. GL counts
    // rows from the bottom, so (5, 5) is the bottom-left corner, where the panel is.
    auto windowPixel = [](int x, int y) {
        std::array<uint8_t, 4> p{};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    };
    std::array<uint8_t, 4> box = windowPixel(160, 90), ui = windowPixel(5, 5);
    EXPECT_TRUE(box[0] > 200 && box[1] < 60) << "the box in the window's middle";
    EXPECT_TRUE(ui[1] > 120 && ui[0] < 60) << "the UI in the window's corner";

    cameraObject->SetActive(false);
    Step();
    std::vector<stbi_uc> rgba = Shot("menu.png");
    ASSERT_EQ(rgba.size(), size_t(320 * 180 * 4));
    // Row 177 counts from the top, unlike the window reads above, so this is the same bottom-left
    // corner.
    EXPECT_GT(rgba[(size_t(177) * 320 + 2) * 4 + 1], 120) << "the UI in the saved frame";
}

} // namespace
} // namespace th::test
