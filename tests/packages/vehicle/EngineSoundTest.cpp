// The shipped bikes' engine note over the recording audio backend: it idles standing, climbs
// with the throttle and the speed, idles again under a pause, and is silent while the engine
// is stopped.

#include "VehicleFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "packages/vehicle/EngineSound.h"

#include <gtest/gtest.h>

namespace th::test {
namespace {

using vehicle::EngineSound;
using vehicle::VehicleController;

class EngineSoundTest : public VehicleTest {
protected:
    // The audio system joins the engine before the bike is made, and Settle runs last so that each
    // test starts from a bike at rest, the state the idle pitch is compared in. Either component
    // pointer may come back null, so the tests assert both before using them.
    EngineSoundTest() {
        engine->AddSystem(&audio);
        Flat();
        bike = Bike(0, {0, 0.05f, 0});
        sound = bike->gameObject().GetComponent<EngineSound>();
        source = bike->gameObject().GetComponent<AudioSource>();
        Settle();
    }
    // The audio system is a member here and so is destroyed before the base fixture; it leaves the
    // engine first, or the engine would be left holding a dead pointer.
    ~EngineSoundTest() override { engine->RemoveSystem(&audio); }

    // Holds the pedal for `seconds` and returns the pitch at every step.
    std::vector<float> Throttle(float pedal, float seconds) {
        std::vector<float> pitches;
        // One frame is 0.02 s, so 4 seconds give 200 samples.
        for (int i = 0; i < int(seconds / 0.02f); ++i) {
            bike->controls().throttle = pedal;
            Frames(1);
            pitches.push_back(source->pitch());
        }
        return pitches;
    }

    NullAudioBackend backend;
    // Built from the backend, which must therefore stay declared above it.
    AudioSystem audio{backend};
    VehicleController* bike = nullptr;
    EngineSound* sound = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(EngineSoundTest, ThePitchAndVolumeClimbWithThrottleAndSpeed) {
    ASSERT_TRUE(sound && source);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->pitch(), sound->idlePitch, 0.01f) << "standing, no pedal";
    float idleVolume = source->volume();

    std::vector<float> pitches = Throttle(1, 4);
    EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end())) << "flat out, the revs only climb";
    // Index 5 is read after the sixth step, 0.12 s into the throttle.
    EXPECT_GT(pitches[5], pitches[0]) << "within a tenth of a second";
    EXPECT_LT(pitches[5], sound->idlePitch + 0.5f) << "spun up, not jumped";
    EXPECT_GT(pitches.back(), sound->idlePitch + 0.6f * (sound->topPitch - sound->idlePitch));
    EXPECT_LE(pitches.back(), sound->topPitch);
    EXPECT_GT(source->volume(), idleVolume);

    std::vector<float> coasting = Throttle(0, 1);
    EXPECT_LT(coasting.back(), pitches.back()) << "off the pedal, the revs drop";
    EXPECT_GT(coasting.back(), sound->idlePitch + 0.1f) << "still rolling, above idle";
}

TEST_F(EngineSoundTest, APauseIdlesTheEngineAndAStoppedEngineIsSilent) {
    ASSERT_TRUE(sound && source);
    Throttle(1, 3);
    engine->SetTimeScale(0);
    // Game time stands still, but 90 steps of 1/60 s give the revs 1.5 s of real time to fall.
    Step(90, 1.0 / 60.0);
    EXPECT_NEAR(source->pitch(), sound->idlePitch, 0.01f) << "paused: idling";
    EXPECT_TRUE(source->isPlaying());
    engine->SetTimeScale(1);

    bike->StopEngine();
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    bike->StartEngine();
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
}

} // namespace
} // namespace th::test
