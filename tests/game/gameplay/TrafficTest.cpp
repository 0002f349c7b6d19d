// Traffic in a gameplay-like scene: the package's spawner and agents with the game's
// controller, look-ahead triggers and removal, over the shipped traffic templates and a road
// network written by the test.

#include "GameFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/AIContoller.h"
#include "game/gameplay/DestroyGameObject.h"
#include "packages/traffic/TrafficAgent.h"
#include "packages/traffic/TrafficSpawner.h"

#include <cmath>
#include <functional>

namespace th::test {
namespace {

// A 1.2 km straight road along +Z, a square loop road beside it and a footpath along the road.
constexpr const char* kRoads = R"({"roads": [
    {"name": "Straight", "points": [[0, 0, -600], [0, 0, 0], [0, 0, 600]], "loop": false, "width": 6.0},
    {"name": "Square", "points": [[60, 0, -100], [160, 0, -100], [160, 0, 100], [60, 0, 100]], "loop": true, "width": 6.0}],
  "footpaths": [{"name": "Verge", "points": [[-8, 0, -600], [-8, 0, 600]], "loop": false}]})";
// The straight road alone, for cases that place things in the lane ahead of a car: whatever
// the run's seed, the car is on it.
constexpr const char* kStraightRoad = R"({"roads": [
    {"name": "Straight", "points": [[0, 0, -600], [0, 0, 0], [0, 0, 600]], "loop": false, "width": 6.0}],
  "footpaths": []})";

class TrafficTest : public GameTest {
public:
    TrafficTest() {
        for (const auto& file :
             std::filesystem::directory_iterator(ShippedContent() + "/resources/Traffic")) {
            std::filesystem::create_directories(content / "resources/Traffic");
            std::filesystem::copy_file(file.path(), content / "resources/Traffic" / file.path().filename());
        }
    }
    void WriteRoads(const std::string& json) {
        std::filesystem::create_directories(content / "resources/World");
        std::ofstream(content / "resources/World/Roads.json") << json;
    }
    // The controller with the shipped templates, its spawner and a player object.
    void OpenTrafficScene(int maxVehicles, int maxHumans,
                          const std::string& player = R"({"name": "Player"})") {
        WriteScene("S", R"({"objects": [
            {"name": "Traffic", "components": [
                {"type": "AIContoller", "maxVehicles": )" +
                            std::to_string(maxVehicles) + R"(, "maxHumans": )" + std::to_string(maxHumans) +
                            R"(,
                 "vehiclesTemplates": ["Traffic/Car_0", "Traffic/Car_1", "Traffic/Car_2", "Traffic/Pickup_0"],
                 "humansTemplates": ["Traffic/Walker_0", "Traffic/Walker_1"]},
                {"type": "TrafficSpawner", "spawnInterval": 0.05}]},
            )" + player + "]}");
        ASSERT_TRUE(engine().OpenScene("S"));
        controller = Find<AIContoller>("Traffic");
        spawner = Find<traffic::TrafficSpawner>("Traffic");
        playerObject = engine().activeScene().Find("Player");
        controller->player = &playerObject->transform();
    }
    // A copy of a traffic template, not yet following a path.
    traffic::TrafficAgent* Spawn(const std::string& prefab) {
        return engine().Instantiate(engine().LoadResource(prefab))->GetComponent<traffic::TrafficAgent>();
    }
    std::vector<GameObject*> Tagged(const char* tag) {
        std::vector<GameObject*> out;
        for (GameObject* root : engine().activeScene().RootObjects())
            if (root->CompareTag(tag)) out.push_back(root);
        return out;
    }

    AIContoller* controller = nullptr;
    traffic::TrafficSpawner* spawner = nullptr;
    GameObject* playerObject = nullptr;
};

TEST_F(TrafficTest, LimitsHoldAndEveryRemovedCarIsCountedOutOnce) {
    WriteRoads(kRoads);
    OpenTrafficScene(4, 3);
    std::vector<Ref<GameObject>> seen;
    auto known = [&](GameObject* car) {
        for (auto& s : seen)
            if (s.Get() == car) return true;
        return false;
    };
    // The player rides up the road at 20 m/s, leaving cars behind to be removed and replaced.
    for (int frame = 0; frame < 60 * 50; ++frame) {
        Vector3 at{0, 0, -500 + 20.0f * float(frame) / 60.0f};
        playerObject->transform().SetPosition(at);
        Step(1);
        std::vector<GameObject*> cars = Tagged("Vehicle");
        ASSERT_LE(int(cars.size()), controller->maxVehicles) << "frame " << frame;
        ASSERT_LE(int(Tagged("Human").size()), controller->maxHumans) << "frame " << frame;
        int counted = 0;
        for (GameObject* car : cars) {
            if (!known(car)) {
                seen.emplace_back(car);
                float away =
                    std::hypot(car->transform().position().x - at.x, car->transform().position().z - at.z);
                EXPECT_GE(away, spawner->minSpawnDistance - 1) << "spawned too close";
                EXPECT_LE(away, spawner->maxSpawnDistance + 1) << "spawned too far";
            }
            if (!car->GetComponent<DestroyGameObject>()->isDestroy) ++counted;
        }
        ASSERT_EQ(controller->currentVehicles, counted)
            << "frame " << frame << ": one count per car not yet removed";
    }
    int removed = int(std::count_if(seen.begin(), seen.end(), [](const Ref<GameObject>& r) { return !r; }));
    EXPECT_GE(removed, 4) << "cars left behind are removed";
    EXPECT_GT(int(seen.size()), controller->maxVehicles) << "and replaced near the player";
    EXPECT_EQ(controller->currentHumans, 3)
        << "pedestrians are spawned up to their limit and never counted out";
    std::vector<GameObject*> walkers = Tagged("Human");
    EXPECT_EQ(walkers.size(), 3u);
    for (GameObject* walker : walkers)
        EXPECT_LT(Vector3::Distance(walker->transform().position(), playerObject->transform().position()),
                  spawner->recycleDistance + 10)
            << "left behind, they were walked over to the player again";
}

TEST_F(TrafficTest, ACarStopsForThePlayerAndPushesWhatDoesNotStopIt) {
    WriteRoads(kRoads);
    OpenTrafficScene(1, 0, R"({"name": "Player", "tag": "Player", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 1.5, 2]}]})");
    Seconds(0.3, 0.02);
    ASSERT_EQ(Tagged("Vehicle").size(), 1u);
    GameObject* car = Tagged("Vehicle").front();
    Ref<GameObject> carRef(car);
    auto* agent = car->GetComponent<traffic::TrafficAgent>();
    spawner->SetEnabled(false);
    Seconds(0.5, 0.02);
    EXPECT_FALSE(agent->braking) << "its own body never fills its look-ahead";
    EXPECT_FLOAT_EQ(agent->speed(), agent->cruiseSpeed);

    // The player stands in the car's lane 20 m ahead: it brakes to a stop short of him.
    Vector3 ahead = car->transform().position() + car->transform().forward() * 20 + Vector3{0, 0.75f, 0};
    playerObject->transform().SetPosition(ahead);
    Seconds(3, 0.02);
    EXPECT_TRUE(agent->braking);
    EXPECT_FLOAT_EQ(agent->speed(), 0);
    EXPECT_GT(Vector3::Distance(car->transform().position(), ahead), 2.5f) << "stopped short";

    // Gone again (off to the side, near enough that the car is not removed): it pulls away.
    playerObject->transform().SetPosition(ahead + Vector3{-30, 0, 0});
    Seconds(6, 0.02);
    ASSERT_TRUE(carRef);
    EXPECT_FALSE(agent->braking);
    EXPECT_FLOAT_EQ(agent->speed(), agent->cruiseSpeed);

    // An untagged loose crate does not stop it: the kinematic car shoves it aside.
    GameObject* crate = engine().CreateObject("Crate");
    crate->transform().SetPosition(car->transform().position() + car->transform().forward() * 6 +
                                   Vector3{0, 1, 0});
    crate->AddComponent<Rigidbody>()->SetMass(20);
    crate->GetComponent<Rigidbody>()->SetUseGravity(false);
    crate->AddComponent<BoxCollider>();
    Vector3 before = crate->transform().position();
    Seconds(1.5, 0.02);
    ASSERT_TRUE(carRef);
    EXPECT_FALSE(agent->braking);
    EXPECT_GT(Vector3::Distance(crate->transform().position(), before), 1.0f);
}

TEST_F(TrafficTest, ACarStopsForTheTrailerAndTheCargoUnderThePlayersBike) {
    // The rig as the bike prefabs build it: the tagged bike, under it the untagged trailer, under
    // that a crate. The bike stands beside the car's lane; only one part of the rig reaches into it.
    WriteRoads(kStraightRoad);
    OpenTrafficScene(1, 0, R"({"name": "Player", "tag": "Player", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 2]}],
      "children": [{"name": "Trailer", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1.2, 0.4, 1.4]}],
        "children": [{"name": "Crate", "components": [
          {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]}]}]})");
    Seconds(0.3, 0.02);
    ASSERT_EQ(Tagged("Vehicle").size(), 1u);
    GameObject* car = Tagged("Vehicle").front();
    auto* agent = car->GetComponent<traffic::TrafficAgent>();
    spawner->SetEnabled(false);
    Transform& trailer = *playerObject->transform().Find("Trailer");
    Transform& crate = *trailer.Find("Crate");
    struct Case {
        const char* what;
        Transform& part;
        Vector3 trailerAt, crateAt; // local, in metres to the car's left
        float halfLength;
    };
    float carHalfLength = car->GetComponent<BoxCollider>()->size().z / 2;
    for (Case c : {Case{"the trailer", trailer, {4, 0.6f, 0}, {0, 0.4f, 0}, 0.7f},
                   Case{"the crate on it", crate, {0, 0.6f, 0}, {4, 0.4f, 0}, 0.2f}}) {
        Vector3 right = car->transform().right();
        Vector3 left{-right.x, 0, -right.z};
        trailer.SetLocalPosition(left * c.trailerAt.x + Vector3{0, c.trailerAt.y, 0});
        crate.SetLocalPosition(left * c.crateAt.x + Vector3{0, c.crateAt.y, 0});
        // The bike 4 m to the side of the lane 20 m ahead of the car, its part in the lane.
        Vector3 lane = car->transform().position() + car->transform().forward() * 20;
        playerObject->transform().SetPosition(lane + right * 4);
        Seconds(3, 0.02);
        EXPECT_TRUE(agent->braking) << c.what;
        EXPECT_FLOAT_EQ(agent->speed(), 0) << c.what;
        // Its look-ahead is long enough to stop in from cruise speed: it does not touch the part.
        float gap =
            Vector3::Distance(car->transform().position(), c.part.position()) - carHalfLength - c.halfLength;
        EXPECT_GT(gap, 0.5f) << c.what;
        // Far to the side again, the car drives on.
        playerObject->transform().SetPosition(lane + right * 40);
        Seconds(4, 0.02);
        EXPECT_FALSE(agent->braking) << c.what;
    }
}

TEST_F(TrafficTest, TwoCarsQueuedBehindAStoppedCarDriveOnWhenItLeaves) {
    WriteRoads(kRoads);
    OpenTrafficScene(0, 0);
    Step(1);
    const auto& network = spawner->network();
    ASSERT_TRUE(network);
    // Up the straight in one lane: a car stopped at 640 m, two more coming up behind it.
    traffic::TrafficAgent* cars[3];
    for (int i = 0; i < 3; ++i) {
        cars[i] = Spawn("Traffic/Car_0");
        cars[i]->Follow(network, network->roads.front(), 640 - 30.0f * float(i), true, 1.5f);
    }
    cars[0]->SetEnabled(false);
    Seconds(8, 0.02);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(cars[i]->braking) << "car " << i << " waits in the queue";
        EXPECT_FLOAT_EQ(cars[i]->speed(), 0) << "car " << i;
    }
    cars[0]->SetEnabled(true); // pulls away at cruise speed
    Seconds(4, 0.02);
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(cars[i]->braking) << "car " << i << " drives on";
        EXPECT_GT(cars[i]->speed(), 0) << "car " << i;
    }
}

TEST_F(TrafficTest, BodiesInTheLaneMakeACarBrakeTriggerVolumesDoNot) {
    WriteRoads(kRoads);
    // The player's bike with a trigger volume of its own, as the seated rider's limbs are.
    OpenTrafficScene(0, 0, R"({"name": "Player", "tag": "Player", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 2]}],
      "children": [{"name": "Rider", "components": [{"type": "BoxCollider", "size": [0.6, 1, 0.6], "isTrigger": true}]}]})");
    Step(1);
    const auto& network = spawner->network();
    ASSERT_TRUE(network);
    traffic::TrafficAgent* agent = Spawn("Traffic/Car_0");
    agent->Follow(network, network->roads.front(), 300, true, 1.5f);
    Transform& car = agent->transform();
    Transform& rider = *playerObject->transform().Find("Rider");
    auto* limbs = rider.gameObject().GetComponent<BoxCollider>();
    // Objects standing still beside or in the car's lane, 20 m ahead; `right` points away from
    // the lane, and what stands beside it faces across it.
    struct Case {
        const char* what;
        std::function<GameObject*(Vector3 lane, Vector3 right)> place;
        bool brakes;
    };
    auto parked = [this](const char* prefab, Vector3 at, Vector3 facing) {
        traffic::TrafficAgent* other = Spawn(prefab);
        other->SetEnabled(false);
        other->transform().SetPositionAndRotation(at, Quaternion::FromToRotation(Vector3::Forward(), facing));
        return &other->gameObject();
    };
    // The bike 4 m beside the lane, the rider's volume in it: a trigger while seated, solid once fallen.
    auto riderInLane = [&](Vector3 lane, Vector3 right, bool fallen) -> GameObject* {
        playerObject->transform().SetPosition(lane + right * 4 + Vector3{0, 0.5f, 0});
        rider.SetPosition(lane + Vector3{0, 0.6f, 0});
        limbs->SetIsTrigger(!fallen);
        return nullptr;
    };
    for (const Case& c :
         {Case{"a pedestrian in the lane",
               [&](Vector3 lane, Vector3 right) { return parked("Traffic/Walker_0", lane, right); }, true},
          Case{"a pedestrian's look-ahead",
               [&](Vector3 lane, Vector3 right) {
                   return parked("Traffic/Walker_0", lane + right * 1.4f, -right);
               },
               false},
          Case{"a parked car's look-ahead",
               [&](Vector3 lane, Vector3 right) { return parked("Traffic/Car_0", lane + right * 5, -right); },
               false},
          Case{"the rider's volume, the bike beside the lane",
               [&](Vector3 lane, Vector3 right) { return riderInLane(lane, right, false); }, false},
          Case{"the rider fallen into the lane",
               [&](Vector3 lane, Vector3 right) { return riderInLane(lane, right, true); }, true}}) {
        Vector3 right = car.right();
        playerObject->transform().SetPosition(car.position() + right * 40);
        GameObject* obstacle = c.place(car.position() + car.forward() * 20, right);
        bool braked = false;
        for (int i = 0; i < 150; ++i) {
            Step(1, 0.02);
            braked = braked || agent->braking;
        }
        EXPECT_EQ(braked, c.brakes) << c.what;
        if (c.brakes) {
            EXPECT_FLOAT_EQ(agent->speed(), 0) << c.what;
        }
        // A fallen rider is seated again while still in the lane: the car must not go on
        // braking for a volume that no longer counts once it has left.
        limbs->SetIsTrigger(true);
        Step(1, 0.02);
        // Out of the way (moved: a destroyed collider leaves without an exit), the car drives on.
        if (obstacle) obstacle->transform().SetPosition(car.position() - right * 40);
        playerObject->transform().SetPosition(car.position() + right * 40);
        Seconds(6, 0.02);
        EXPECT_FALSE(agent->braking) << c.what;
        EXPECT_FLOAT_EQ(agent->speed(), agent->cruiseSpeed) << c.what;
        if (obstacle) Destroy(obstacle);
    }
}

TEST_F(TrafficTest, PedestriansMeetingHeadOnWaitAWhileThenSqueezePast) {
    WriteRoads(kRoads);
    OpenTrafficScene(0, 0);
    Step(1);
    const auto& network = spawner->network();
    ASSERT_TRUE(network);
    const traffic::TrafficPath& verge = network->footpaths.front();
    traffic::TrafficAgent* walkers[2];
    for (int i = 0; i < 2; ++i) {
        walkers[i] = Spawn("Traffic/Walker_0");
        // 10 m apart on the same line, facing each other.
        walkers[i]->Follow(network, verge, 600 + (i ? 5.0f : -5.0f), i == 0, 0);
    }
    Seconds(4, 0.02);
    EXPECT_TRUE(walkers[0]->braking && walkers[1]->braking) << "each stops for the other";
    EXPECT_LT(walkers[0]->distance(), walkers[1]->distance());
    Seconds(10, 0.02);
    EXPECT_GT(walkers[0]->distance(), walkers[1]->distance()) << "and after a while they pass";
}

TEST_F(TrafficTest, WithoutARoadNetworkTheSceneRunsWithoutTrafficAndSaysSoOnce) {
    struct Case {
        const char* file; // null: no file at all
        const char* says;
    };
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    for (Case c :
         {Case{nullptr, "not found"}, Case{"[1, 2]", "is not a JSON object"},
          Case{deep.c_str(), "is nested too deeply"},
          Case{R"({"roads": [{"points": [[0, 0]]}]})", "is not [x, y, z]"},
          Case{R"({"roads": [{"name": 7, "points": [[0, 0, 0], [0, 0, 9]]}]})", "type must be string"}}) {
        std::filesystem::remove_all(content / "resources/World");
        if (c.file) WriteRoads(c.file);
        LogCapture log;
        OpenTrafficScene(4, 4);
        Seconds(2, 0.05);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << (c.file ? c.file : "no file");
        auto lines = log.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
            return l.text.starts_with("Traffic: ") && l.text.find(c.says) != std::string::npos &&
                   l.text.ends_with("; this scene runs without traffic");
        })) << (c.file ? c.file : "no file");
        EXPECT_EQ(controller->currentVehicles + controller->currentHumans, 0);
        EXPECT_TRUE(Tagged("Vehicle").empty());
    }
}

} // namespace
} // namespace th::test
