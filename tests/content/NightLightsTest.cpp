// The night is readable: the scene turns the lamps on, every bike's headlights light the track
// well ahead, and a lamp of the rig (or the moon) lights the trailer's bed, so the load shows.

#include "ShippedGameTest.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "packages/vehicle/Trailer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace th::test {
namespace {

using nlohmann::json;

constexpr float kReach = 25; // metres of track ahead a headlight must light
// ... and how much of it, at least, an upright surface there takes from one headlight: the
// renderer fades a spot light's intensity by (1 - distance / range) squared.
constexpr float kLitThere = 0.5f;

// Whether the spot light shines on a point: within its range and its cone.
bool Lights(const Light& light, Vector3 point) {
    Vector3 to = point - light.transform().position();
    float distance = to.Length();
    float cosine = Vector3::Dot(to * (1 / distance), light.transform().forward());
    return distance < light.range && cosine > std::cos(light.spotAngle / 2 * 3.14159265f / 180);
}

// The Night scene's Environment and its moon (the first directional light), from the file.
struct NightScene {
    bool lampsOn = false;
    float moon = 0;
};

NightScene ReadNight() {
    NightScene out;
    json scene =
        json::parse(std::ifstream(GameTest::ShippedContent() + "/scenes/Night.json"), nullptr, false);
    for (const json& o : scene.value("objects", json::array()))
        for (const json& c : o.value("components", json::array())) {
            if (c.value("type", "") == "Environment") out.lampsOn = c.value("lampsOn", false);
            if (c.value("type", "") == "Light" && c.value("lightType", 0) == 0)
                out.moon = c.value("intensity", 1.0f);
        }
    return out;
}

class NightLightsTest : public ShippedGameTest {};

TEST_F(NightLightsTest, HeadlightsReachAheadAndALampOrTheMoonShowsTheLoad) {
    NightScene night = ReadNight();
    ASSERT_TRUE(night.lampsOn) << "the Night scene leaves the lamps off";
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE("bike " + std::to_string(n));
        GameObject* bike = Instantiate(Resources::Load("QuadBikes/QuadBike_" + std::to_string(n)));
        ASSERT_NE(bike, nullptr);
        const auto* trailer = bike->GetComponentInChildren<vehicle::Trailer>();
        ASSERT_NE(trailer, nullptr);
        Vector3 bed = trailer->transform().TransformPoint(trailer->bedCenter);
        // The track under the bike is at its feet (y 0): straight ahead, and a lane's width aside.
        int headlights = 0;
        bool bedLit = false;
        for (const Light* light : bike->GetComponentsInChildren<Light>(true)) {
            if (light->kind != LightKind::Spot || !light->lamp) continue;
            bedLit = bedLit || Lights(*light, bed);
            // The headlights: at the front, shining ahead.
            if (light->transform().position().z <= 0 || light->transform().forward().z <= 0.5f) continue;
            ++headlights;
            for (float aside : {-1.5f, 0.0f, 1.5f})
                EXPECT_TRUE(Lights(*light, {aside, 0, kReach}))
                    << light->gameObject().name() << " does not reach " << kReach << " m ahead, " << aside
                    << " m aside";
            float fade = 1 - (kReach - light->transform().position().z) / light->range;
            EXPECT_GE(light->intensity * fade * fade, kLitThere)
                << light->gameObject().name() << " is dim at " << kReach << " m";
            EXPECT_TRUE(Lights(*light, {0, 0, 5}))
                << light->gameObject().name() << " misses the track near the bike";
        }
        EXPECT_EQ(headlights, 2);
        EXPECT_TRUE(bedLit || night.moon >= 0.5f) << "nothing lights the cargo at night";
    }
}

} // namespace
} // namespace th::test
