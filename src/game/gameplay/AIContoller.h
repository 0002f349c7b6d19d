#pragma once
// The scene's traffic limits, spawn templates, live counts and the player, read by the
// traffic package. The last one loaded is the scene's manager.

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"

#include <vector>

namespace th {

class AIContoller : public Behaviour {
public:
    static Ref<AIContoller> manager;

    int maxVehicles = 8;
    int maxHumans = 8;
    std::vector<Prefab> vehiclesTemplates;
    std::vector<Prefab> humansTemplates;
    int currentVehicles = 0;
    int currentHumans = 0;
    Ref<Transform> player;

    void Awake() override { manager = this; }
    void Reflect(Fields& f) override;
};

} // namespace th
