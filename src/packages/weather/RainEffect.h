#pragma once
// Rain: falling drops in a box around the first camera, drawn as short streaks by the
// StreakRenderer on the same object (added if missing). While the weather panel's rain is on,
// maxDrops x rainIntensity drops fall; otherwise none. Drops that leave the box at the bottom
// come back at the top, and the box moves with the camera, so the rain never runs out.
// Without a camera the box sits on this object. With nothing to draw them (a headless run, see
// StreakRenderer::drawn) no drop falls.
//
// JSON: {"type": "RainEffect", "maxDrops": 700, "areaSize": 36, "areaHeight": 18,
//        "fallSpeed": 11, "wind": [1.5, 0, 0.6], "streakLength": 0.6, "seed": 7}

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <vector>

namespace th {
class StreakRenderer;
}

namespace th::weather {

class RainEffect : public Behaviour {
public:
    int maxDrops = 700;
    float areaSize = 36;   // metres across, square around the camera
    float areaHeight = 18; // metres, centred on the camera
    float fallSpeed = 11;  // m/s
    Vector3 wind{1.5f, 0, 0.6f};
    float streakLength = 0.6f; // metres
    int seed = 7;              // its stream of the run's seed (Random::Stream)

    int drops() const { return int(drops_.size()); }
    // The box the drops fall in this frame: its centre.
    Vector3 centre() const { return centre_; }

    void Awake() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Vector3 NewDrop(bool anywhereInHeight);

    StreakRenderer* streaks_ = nullptr;
    std::vector<Vector3> drops_;
    Vector3 centre_;
    SeededRandom random_;
};

} // namespace th::weather
