/*
 * Adds traffic near the player on a fixed-step timer. Start loads the network, without which each
 * step returns at once. When the interval is up, FixedUpdate looks up the game's book, drops dead
 * references and calls Refill for cars, then for pedestrians; Refill asks PickSpot for a place and
 * hands it to TrafficAgent::Follow. Kind holds references, so Refill writes straight into the
 * game's counts and the spawner's lists.
 */
#include "packages/traffic/TrafficSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "packages/traffic/TrafficAgent.h"

#include <algorithm>
#include <cmath>

namespace th::traffic {
namespace {

constexpr int kPlacementTries = 6;
constexpr float kMinGap = 10;           // metres between a new agent and the others
constexpr Vector3 kSightBox{3, 2, 3};   // half extents tested against the cameras
constexpr float kFootpathSpread = 1.0f; // metres either side of a footpath's line

float Horizontal(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void Prune(std::vector<Ref<GameObject>>& alive) {
    std::erase_if(alive, [](const Ref<GameObject>& o) { return !o; });
}

} // namespace

void TrafficSpawner::Start() {
    random_ = Random::Stream(uint32_t(seed));
    std::string file = Engine::Current().contentDir() + "/resources/" + roadsFile + ".json";
    std::string error;
    if (auto loaded = RoadNetwork::Load(file, error))
        network_ = std::make_shared<const RoadNetwork>(std::move(*loaded));
    else
        Log::Warning("Traffic: " + error + "; this scene runs without traffic");
}

void TrafficSpawner::FixedUpdate() {
    if (!network_) return;
    sinceSpawn_ += Engine::Current().deltaTime();
    if (sinceSpawn_ < spawnInterval) return;
    // Reset before the lookup, so a scene without a book is asked once per interval, not at every
    // step.
    sinceSpawn_ = 0;
    const auto& lookup = Hooks().book;
    std::optional<TrafficBook> book = lookup ? lookup() : std::nullopt;
    if (!book || !book->player) return;
    Vector3 player = book->player->position();
    // Refill counts these lists and dereferences their entries, so dead references must go first.
    Prune(vehicles_);
    Prune(humans_);
    Refill({network_->roads, *book->vehiclesTemplates, *book->currentVehicles, *book->maxVehicles, vehicles_,
            true},
           player);
    Refill(
        {network_->footpaths, *book->humansTemplates, *book->currentHumans, *book->maxHumans, humans_, false},
        player);
}

void TrafficSpawner::Refill(const Kind& kind, Vector3 player) {
    if (kind.paths.empty() || kind.templates.empty()) return;
    if (kind.current >= kind.limit || int(kind.alive.size()) >= kind.limit) {
        if (kind.road) return;
        // Nothing counts pedestrians out, so at the limit a far one out of sight is walked
        // over to where the player is instead.
        for (const Ref<GameObject>& walker : kind.alive) {
            Vector3 at = walker->transform().position();
            if (Horizontal(at, player) <= recycleDistance || Seen(at)) continue;
            Spot spot;
            if (PickSpot(kind, player, spot))
                walker->GetComponent<TrafficAgent>()->Follow(network_, *spot.path, spot.distance,
                                                             spot.forward, spot.lane);
            // One walker per call, whether or not a spot was found; the next interval tries again.
            return;
        }
        return;
    }
    Spot spot;
    if (!PickSpot(kind, player, spot)) return;
    const Prefab& pick = kind.templates[random_.Index(kind.templates.size())];
    // A missing template was reported when the scene loaded; the others still spawn.
    GameObject* spawned = pick ? Instantiate(pick) : nullptr;
    if (!spawned) return;
    auto* agent = spawned->GetComponent<TrafficAgent>();
    if (!agent) agent = spawned->AddComponent<TrafficAgent>();
    agent->Follow(network_, *spot.path, spot.distance, spot.forward, spot.lane);
    // Listed and counted only after the spawn succeeded, so a missing template leaves the count
    // alone.
    kind.alive.emplace_back(spawned);
    ++kind.current;
}

// The draws come from the seeded stream, so changing their number or order changes the traffic a
// seed gives. spot is written only on success.
bool TrafficSpawner::PickSpot(const Kind& kind, Vector3 player, Spot& spot) {
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        const TrafficPath& path = kind.paths[random_.Index(kind.paths.size())];
        float away = random_.Range(minSpawnDistance, maxSpawnDistance);
        // With the nearest point at 200 and away at 50, the candidate lies 150 or 250 along the
        // path. A distance off the end of an open path is refused, as Sample would clamp it and
        // gather agents at the end.
        float distance = path.Nearest(player) + (random_.Next01() < 0.5f ? -away : away);
        if (!path.loop() && (distance < 0 || distance > path.length())) continue;
        bool forward = random_.Next01() < 0.5f;
        float lane = kind.road ? path.width() / 4 : random_.Range(-kFootpathSpread, kFootpathSpread);
        Vector3 at = path.Sample(distance).position;
        float fromPlayer = Horizontal(at, player);
        // Distance along the path is not distance to the player: on a bend, 50 m of road may end
        // 15 m away, so the straight line is measured too.
        if (fromPlayer < minSpawnDistance || fromPlayer > maxSpawnDistance || !ClearSpot(at)) continue;
        spot = {&path, distance, forward, lane};
        return true;
    }
    return false;
}

// The box is raised by its half height to stand on the ground, covering 0 to 4 m above the point.
bool TrafficSpawner::Seen(Vector3 at) const {
    for (Camera* camera : Camera::All())
        if (camera->gameObject().activeInHierarchy() &&
            camera->Sees(at + Vector3{0, kSightBox.y, 0}, kSightBox))
            return true;
    return false;
}

bool TrafficSpawner::ClearSpot(Vector3 at) const {
    if (Seen(at)) return false;
    // Both lists are checked, so cars and pedestrians keep the gap from each other as well.
    for (const auto* list : {&vehicles_, &humans_})
        for (const Ref<GameObject>& other : *list)
            if (other && Horizontal(other->transform().position(), at) < kMinGap) return false;
    return true;
}

void TrafficSpawner::Reflect(Fields& f) {
    f("roadsFile", roadsFile);
    f("minSpawnDistance", minSpawnDistance);
    f("maxSpawnDistance", maxSpawnDistance);
    f("spawnInterval", spawnInterval);
    f("recycleDistance", recycleDistance);
    f("seed", seed);
}

} // namespace th::traffic
