// Every scene and every resource shipped in content/ loads with the game's components and
// without an error line, and every image it shows has its sprite file.

#include "ShippedGameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Settings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/menu/GaragePanel.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cstdlib>

namespace th::test {
namespace {

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> out;
    auto root = std::filesystem::path(GameTest::ShippedContent()) / folder;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().extension() == ".json") {
            auto relative = std::filesystem::relative(entry.path(), root);
            out.push_back(relative.replace_extension().string());
        }
    std::sort(out.begin(), out.end());
    return out;
}

// "name (object)" for each Image under `object`, active or not, whose sprite has no file.
void MissingSprites(const GameObject& object, std::vector<std::string>& out) {
    for (Image* image : object.GetComponents<Image>())
        if (!image->sprite.empty() &&
            !std::filesystem::exists(GameTest::ShippedContent() + "/sprites/" + image->sprite + ".png"))
            out.push_back(image->sprite + " (" + object.name() + ")");
    for (auto& child : object.children())
        MissingSprites(*child, out);
}

class ShippedContentTest : public ShippedGameTest {
protected:
    ShippedContentTest() {
        // As the app runs them: with the shipped settings, and the player's data in a folder
        // of the test's own.
        Settings::Load(ShippedContent() + "/settings.json");
        setenv("XDG_DATA_HOME", (content / "userdata").c_str(), 1);
    }
    ~ShippedContentTest() override {
        runtime.reset();
        Settings::Clear();
        unsetenv("XDG_DATA_HOME");
    }
};

TEST_F(ShippedContentTest, EveryResourceLoads) {
    auto resources = Files("resources");
    ASSERT_FALSE(resources.empty());
    for (auto& path : resources) {
        // The road networks (the traffic's roads, the minimap's tracks): data, not objects.
        if (path == "World/Roads" || path == "World/Tracks") {
            std::string error;
            auto network =
                traffic::RoadNetwork::Load(ShippedContent() + "/resources/" + path + ".json", error);
            EXPECT_TRUE(network && !network->roads.empty()) << path << ": " << error;
            continue;
        }
        LogCapture log;
        EXPECT_TRUE(Resources::Load(path)) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << path;
    }
}

TEST_F(ShippedContentTest, EverySceneLoadsAndRunsASecond) {
    auto scenes = Files("scenes");
    ASSERT_FALSE(scenes.empty());
    for (auto& name : scenes) {
        LogCapture log;
        ASSERT_TRUE(engine().OpenScene(name)) << name;
        Seconds(1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << name;
        for (auto& line : log.Lines())
            if (line.level == LogLevel::Error) ADD_FAILURE() << name << ": " << line.text;
        std::vector<std::string> missing;
        for (GameObject* root : engine().activeScene().RootObjects())
            MissingSprites(*root, missing);
        EXPECT_EQ(missing, std::vector<std::string>{}) << name << ": images without a sprite file";
    }
}

// The garage's bars tell the truth: a bike with more top speed, pull, steering or grip than the
// one before it has the fuller bar, and none of the bikes stand still in any of them.
TEST_F(ShippedContentTest, GarageBarsFollowEachBikesTuning) {
    ASSERT_TRUE(engine().OpenScene("Splash"));
    const GaragePanel* garage = nullptr;
    for (GameObject* root : engine().activeScene().RootObjects())
        if (!garage) garage = root->GetComponentInChildren<GaragePanel>(true);
    ASSERT_NE(garage, nullptr);
    struct Bike {
        float topSpeed, pull, steering, grip;
    };
    std::vector<Bike> tuned;
    for (size_t n = 0; n < garage->quadBikes.size(); ++n) {
        GameObject* go = Instantiate(Resources::Load("QuadBikes/QuadBike_" + std::to_string(n)));
        ASSERT_NE(go, nullptr);
        auto& v = *go->GetComponent<vehicle::VehicleController>();
        tuned.push_back({v.topSpeedKmh, v.engineForce / v.rigidbody()->mass(), v.maxSteerAngle,
                         v.suspension.frictionSlip});
    }
    ASSERT_EQ(garage->topSpeedValue.size(), tuned.size());
    for (size_t n = 1; n < tuned.size(); ++n) {
        SCOPED_TRACE("bike " + std::to_string(n));
        auto rises = [&](const std::vector<float>& bar) { return bar[n] > bar[n - 1]; };
        EXPECT_EQ(tuned[n].topSpeed > tuned[n - 1].topSpeed, rises(garage->topSpeedValue));
        EXPECT_EQ(tuned[n].pull > tuned[n - 1].pull, rises(garage->accelerationValue));
        EXPECT_EQ(tuned[n].steering > tuned[n - 1].steering, rises(garage->handlingValue));
        EXPECT_EQ(tuned[n].grip > tuned[n - 1].grip, rises(garage->gripValue));
        EXPECT_NE(garage->topSpeedValue[n], garage->topSpeedValue[n - 1]);
    }
}

} // namespace
} // namespace th::test
