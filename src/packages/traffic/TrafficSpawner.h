#pragma once
// The traffic package's spawner: keeps the scene's cars on the roads and pedestrians on the
// footpaths of the road network around the player, within the game's limits (TrafficBook).
//
// At start it reads the network from <content>/resources/<roadsFile>.json; when that is missing
// or broken it logs one line and the scene runs without traffic. Every spawnInterval seconds,
// counted in fixed steps (so at the same moments of the simulation whatever the frame rate), it
// spawns at most one car and one pedestrian: a template picked at random, placed on a road (or
// footpath) between minSpawnDistance and maxSpawnDistance metres from the player, out of every
// camera's sight and clear of the traffic already there. A car spawns only while the book's
// currentVehicles is below maxVehicles, and adds 1 to it; pedestrians likewise. Removal is the
// game's business (it counts removed cars back out), and a car it counted out may linger for
// a moment before it goes, so the spawner also never has more of its own alive than the limit.
//
// Nothing counts pedestrians out, so once they are at their limit the spawner moves one that
// is farther than recycleDistance and out of sight to a fresh spot near the player instead
// (one per interval): the same people keep walking around the player, counted once.
//
// Cars keep width / 4 to the right of a road's centre line (the right-hand lane); pedestrians
// walk within a metre of a footpath's line. A spawned template without a TrafficAgent gets one.
//
// JSON: {"type": "TrafficSpawner", "roadsFile": "World/Roads", "minSpawnDistance": 40,
//        "maxSpawnDistance": 120, "spawnInterval": 0.2, "recycleDistance": 150, "seed": 1}

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficBook.h"

#include <memory>
#include <string>
#include <vector>

namespace th::traffic {

class TrafficSpawner : public Behaviour {
public:
    std::string roadsFile = "World/Roads";
    float minSpawnDistance = 40;  // metres from the player
    float maxSpawnDistance = 120; // keep it below the removal distance, or cars go at once
    float spawnInterval = 0.2f;   // seconds
    float recycleDistance = 150;  // metres: a pedestrian this far and unseen may be moved
    int seed = 1; // its stream of the run's seed (Random::Stream): a run's seed repeats its traffic

    // Null until Start has read the file, and when it could not be read.
    const std::shared_ptr<const RoadNetwork>& network() const { return network_; }
    // The cars and pedestrians this spawner made that are still present.
    int aliveVehicles() const { return int(vehicles_.size()); }
    int aliveHumans() const { return int(humans_.size()); }

    void Start() override;
    void FixedUpdate() override;
    void Reflect(Fields& f) override;

private:
    struct Kind {
        const std::vector<TrafficPath>& paths;
        const std::vector<Prefab>& templates;
        int& current;
        int limit;
        std::vector<Ref<GameObject>>& alive;
        bool road;
    };
    struct Spot {
        const TrafficPath* path = nullptr;
        float distance = 0;
        bool forward = true;
        float lane = 0;
    };
    void Refill(const Kind& kind, Vector3 player);
    bool PickSpot(const Kind& kind, Vector3 player, Spot& spot);
    bool Seen(Vector3 at) const;
    bool ClearSpot(Vector3 at) const;

    std::shared_ptr<const RoadNetwork> network_;
    std::vector<Ref<GameObject>> vehicles_;
    std::vector<Ref<GameObject>> humans_;
    float sinceSpawn_ = 0;
    SeededRandom random_;
};

} // namespace th::traffic
