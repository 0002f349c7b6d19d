#pragma once
// What the traffic reads from and writes to the game: the scene's limits, spawn templates, live
// counts and player (kept on the game's own traffic controller), and each traffic vehicle's
// brake request (kept by the game's look-ahead trigger). The game connects both once at
// start-up; until it does there is no book and no brake request, so no traffic spawns.

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

#include <functional>
#include <optional>
#include <vector>

namespace th::traffic {

// Views into the controller's fields; valid for the frame they were looked up in.
struct TrafficBook {
    int* maxVehicles = nullptr;
    int* maxHumans = nullptr;
    const std::vector<Prefab>* vehiclesTemplates = nullptr;
    const std::vector<Prefab>* humansTemplates = nullptr;
    int* currentVehicles = nullptr;
    int* currentHumans = nullptr;
    Transform* player = nullptr; // null until the game has set it
};

struct TrafficHooks {
    // The scene's controller, or nothing when the scene has none.
    std::function<std::optional<TrafficBook>()> book;
    // What tells the traffic vehicle (or pedestrian) `agent` to brake: looked up once, when
    // the agent starts moving, and the reader it gives is asked at every step after.
    std::function<std::function<bool()>(const GameObject& agent)> brakeRequest;
};

void Connect(TrafficHooks hooks);
const TrafficHooks& Hooks();

} // namespace th::traffic
