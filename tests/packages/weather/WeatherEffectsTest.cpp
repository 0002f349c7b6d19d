// The weather's effects following its configuration panel: rain streaks around the camera,
// lightning flashes with delayed thunder, and the sky given back when the weather goes.

#include "EngineFixture.h"
#include "StreaksDrawn.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/StreakRenderer.h"
#include "packages/PackageComponents.h"
#include "packages/weather/LightningEffect.h"
#include "packages/weather/RainEffect.h"
#include "packages/weather/WeatherPanel.h"
#include "packages/weather/WeatherSky.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace th::test {
namespace {

// The scene opened in SetUp gives the tests a panel to turn and the effects that react to it, all
// advanced by Step at 1/60 s a frame. The audio backend is declared before the system built on it,
// because members are constructed in that order.
class WeatherEffectsTest : public EngineTest {
protected:
    void SetUp() override {
        RegisterPackageComponents(engine->registry());
        engine->AddSystem(&audioSystem);
        // The tests count on these numbers: maxDrops 500 is the streak count at full intensity,
        // ambient red 0.1 is the level a flash is measured from, and fogDensity 0.008 is what must
        // come back after a storm.
        WriteScene("S", R"({"objects": [
            {"name": "Panel", "components": [{"type": "WeatherPanel"}]},
            {"name": "Camera", "position": [10, 5, 20], "components": [{"type": "Camera"}]},
            {"name": "Environment", "components": [{"type": "Environment", "ambient": [0.1, 0.12, 0.2, 1],
                                                    "skyTop": [0.01, 0.02, 0.06, 1], "fogDensity": 0.008}]},
            {"name": "Weather", "components": [{"type": "StreakRenderer"}, {"type": "RainEffect", "maxDrops": 500},
                {"type": "LightningEffect", "thunder": "Weather/Thunder"}, {"type": "WeatherSky", "lightning": "Weather"}],
             "children": [{"name": "Thunder", "components": [{"type": "AudioSource", "clip": "Sounds/Thunder", "playOnAwake": false}]}]}]})");
        // A fatal failure here leaves SetUp and keeps the test body from running, so no test uses
        // the null pointers below.
        ASSERT_TRUE(engine->OpenScene("S"));
        panel = Find<weather::WeatherPanel>("Panel");
        rain = Find<weather::RainEffect>("Weather");
        lightning = Find<weather::LightningEffect>("Weather");
        environment = Find<Environment>("Environment");
    }
    void Storm(bool on) {
        panel->RainToggleChange(on);
        panel->LightningToggleChange(on);
        panel->PresetChange(on ? 4 : 0);
    }
    int Claps() {
        // The list of calls is not cleared during a test, so this is a running total that can be
        // compared with strikes().
        return int(std::count_if(audio.calls().begin(), audio.calls().end(),
                                 [](const std::string& c) { return c.ends_with("Sounds/Thunder"); }));
    }

    // Gives null when the path names no object; the tests use the result unchecked, so a wrong
    // path crashes rather than fails.
    template <class T> T* Find(const std::string& path) {
        GameObject* go = engine->activeScene().Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // The thunder's claps are counted in what the recording backend was asked to play.
    NullAudioBackend audio;
    AudioSystem audioSystem{audio};
    weather::WeatherPanel* panel = nullptr;
    weather::RainEffect* rain = nullptr;
    weather::LightningEffect* lightning = nullptr;
    StreaksDrawn drawn;
    Environment* environment = nullptr;
};

TEST_F(WeatherEffectsTest, RainFallsAroundTheCameraAsStreaksOnlyWhileItIsOnAndDrawn) {
    Step(5);
    EXPECT_EQ(rain->drops(), 0);
    Storm(true);
    StreakRenderer::SetDrawn(false);
    Step(30);
    EXPECT_EQ(rain->drops(), 0) << "nothing draws the rain (headless): no drop falls";
    StreakRenderer::SetDrawn(true);
    Step(30);
    // A reference, not a copy: the later checks read the renderer's current streaks after each
    // further Step.
    auto& streaks = Find<StreakRenderer>("Weather")->streaks;
    ASSERT_EQ(streaks.size(), 500u) << "the storm's full intensity";
    // 0.3 of the 500 drops is 150, and a single frame must be enough to drop the surplus.
    panel->PresetChange(2); // drizzle: 0.3
    Step(1);
    EXPECT_EQ(streaks.size(), 150u);
    panel->PresetChange(4);
    // The camera moves on: the drops come with it, each streak falling and pointing down.
    Find<Transform>("Camera")->SetPosition({300, 40, -200});
    Step(120);
    for (const Streak& s : streaks) {
        // Half the area to either side of the camera's new x of 300, with a centimetre for
        // rounding; z is checked the same way around -200, and height around 40 with half a metre
        // to spare.
        EXPECT_LE(std::fabs(s.from.x - 300), rain->areaSize / 2 + 0.01f);
        EXPECT_LE(std::fabs(s.from.z + 200), rain->areaSize / 2 + 0.01f);
        EXPECT_LE(std::fabs(s.from.y - 40), rain->areaHeight / 2 + 0.5f);
        EXPECT_LT(s.from.y, s.to.y) << "the drop leads, its tail trails above";
    }
    panel->RainToggleChange(false);
    Step(1);
    EXPECT_TRUE(streaks.empty());
}

TEST_F(WeatherEffectsTest, LightningFlashesLightTheSkyAndThunderFollowsEachOne) {
    // Copied before the storm, as the level flashes are measured from and the value that must
    // return afterwards.
    Color ambient = environment->ambient;
    Storm(true);
    float brightest = 0;
    int firstStrikeFrame = -1, firstClapFrame = -1;
    // 3600 frames of 1/60 s make one minute of storm. Strikes and claps are read after each step,
    // so both first frames are counted alike and their difference is the delay in frames.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step(1);
        if (lightning->strikes() > 0 && firstStrikeFrame < 0) firstStrikeFrame = frame;
        if (Claps() > 0 && firstClapFrame < 0) firstClapFrame = frame;
        brightest = std::max(brightest, environment->ambient.r - ambient.r);
    }
    // Six a minute on average: a minute of storm has a handful, not none and not a flicker.
    EXPECT_GE(lightning->strikes(), 2);
    EXPECT_LE(lightning->strikes(), 15);
    ASSERT_GE(firstStrikeFrame, 0);
    // One frame of slack allows for rounding to whole frames: a least delay of 1.5 s is 90 frames,
    // and 89 passes. Without any clap firstClapFrame stays -1 and the difference is negative.
    EXPECT_GE(firstClapFrame - firstStrikeFrame, int(lightning->minThunderDelay * 60) - 1)
        << "thunder comes late";
    EXPECT_LE(firstClapFrame - firstStrikeFrame, int(lightning->maxThunderDelay * 60) + 1);
    EXPECT_GT(brightest, 0.4f) << "a flash lights every surface";

    // Calm again: every clap still due comes, then nothing more; the sky is its own again.
    Storm(false);
    // Five seconds let the claps still due play out; the thirty after them show that the totals no
    // longer move.
    Step(60 * 5);
    EXPECT_EQ(Claps(), lightning->strikes());
    Step(60 * 30);
    EXPECT_EQ(Claps(), lightning->strikes());
    // Compared exactly: the saved colour itself has to come back, not one faded close to it.
    EXPECT_EQ(environment->ambient, ambient);
    EXPECT_FLOAT_EQ(environment->fogDensity, 0.008f);
}

TEST_F(WeatherEffectsTest, TheStormsSkyIsGivenBackWhenTheWeatherGoes) {
    Color top = environment->skyTop;
    Storm(true);
    Step(10);
    EXPECT_GT(environment->fogDensity, 0.008f) << "the storm brings fog";
    EXPECT_NE(environment->skyTop, top);
    // No Step follows, so the sky has to be restored within this call and not on a later frame.
    Find<weather::WeatherSky>("Weather")->SetEnabled(false);
    EXPECT_EQ(environment->skyTop, top);
    EXPECT_FLOAT_EQ(environment->fogDensity, 0.008f);
}

} // namespace
} // namespace th::test
