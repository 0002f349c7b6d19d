/*
 * Checks that the same inputs give the same result down to the last bit. Recording() makes a list
 * of controls from a seed, Play() rebuilds the scene, feeds in one entry per frame and hashes the
 * final poses, and the test compares the hashes of repeated runs.
 */
#include "VehicleFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace th::test {
namespace {

using vehicle::VehicleController;
using vehicle::VehicleControls;

// A small seeded generator: std:: distributions differ between standard libraries.
class Lcg {
public:
    // Runs the seed through one step of the generator first, so small seeds do not start as small
    // states.
    explicit Lcg(uint64_t seed) : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    // Takes the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1. The multiplication relies on unsigned wraparound.
    float Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return float(state_ >> 40) / float(1 << 24);
    }

private:
    uint64_t state_;
};

// Twenty seconds of made-up driving, one control setting per fixed step, changed twice a second.
std::vector<VehicleControls> Recording(uint64_t seed) {
    Lcg rng(seed);
    std::vector<VehicleControls> steps;
    VehicleControls c;
    for (int i = 0; i < 1000; ++i) {
        // True at step 0 too, so the first entry is already drawn. The number and order of the
        // Next() calls fix the whole recording; adding one shifts everything after it.
        if (i % 25 == 0) {
            c.throttle = 0.3f + 0.7f * rng.Next();
            c.steer = 0.6f * (rng.Next() - 0.5f);
            c.brake = rng.Next() < 0.15f ? 1.0f : 0.0f;
            c.handbrake = rng.Next() < 0.05f;
        }
        steps.push_back(c);
    }
    return steps;
}

class Determinism : public VehicleTest {
protected:
    void Hash(uint64_t& h, float v) {
        uint32_t bits;
        // Hashes the bits, not the value, so a difference in the last digit counts. The multiplier
        // is odd, so two differing hashes stay different while the inputs that follow are equal.
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    void Hash(uint64_t& h, const Transform& t) {
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            Hash(h, v);
    }
    // Plays the recording from the same start in a fresh scene; the hash of every body's pose.
    uint64_t Play(const std::vector<VehicleControls>& recording) {
        // Replaces the previous run's scene, so `bike` is only good until the next Play().
        engine->OpenScene("Empty");
        Terrain({-300, 0, -300}, 61, 10,
                [](float x, float z) { return 0.4f * std::sin(x * 0.05f) * std::cos(z * 0.07f); });
        bike = Bike(2, {0, 0.6f, -150});
        Settle();
        auto boxes = LoadCargo(*bike->attachedTrailer());
        Settle();
        for (const VehicleControls& c : recording) {
            bike->controls() = c;
            Frames(1);
        }
        uint64_t h = 1469598103934665603ull;
        Hash(h, bike->transform());
        Hash(h, bike->attachedTrailer()->transform());
        for (GameObject* box : boxes)
            Hash(h, box->transform());
        return h;
    }
    VehicleController* bike = nullptr;
};

TEST_F(Determinism, TheSameRecordedInputsFromTheSameStartEndTheSame) {
    std::vector<VehicleControls> recording = Recording(7);
    uint64_t first = Play(recording);
    // Copied now, as the next run replaces the bike.
    Vector3 end = bike->transform().position();
    EXPECT_GT(Vector3::Distance(end, {0, 0, -150}), 50) << "the recording drives somewhere";
    EXPECT_EQ(Play(recording), first);
    EXPECT_EQ(bike->transform().position(), end);

    // Throttle is at least 0.3 in a recording, so the factor really changes it, for one step out
    // of 1000.
    recording[500].throttle *= 0.9f;
    EXPECT_NE(Play(recording), first) << "one changed step shows in the hash";
}

} // namespace
} // namespace th::test
