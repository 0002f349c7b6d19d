#pragma once
// A light in the world. Directional lights (the sun by day, the moon by night) shine along
// their object's +Z from infinitely far away; the first enabled one lights the scene. Spot
// lights shine along +Z from their object's position within spotAngle (full cone, degrees)
// and range (metres); the renderer uses the first four enabled.
//
// A lamp (a vehicle's headlight) shines only while the scene's Environment has its lamps on
// (at night). bulbSize draws the lamp's bulb while it shines: a sphere of that diameter
// (metres) glowing in the light's colour; 0 for none.
//
// JSON: {"type": "Light", "lightType": 0, "color": [1, 0.96, 0.88, 1], "intensity": 1.1}
//       {"type": "Light", "lightType": 1, "lamp": true, "range": 40, "spotAngle": 50, "bulbSize": 0.14}

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace th {

enum class LightKind { Directional = 0, Spot = 1 };

class Light : public Behaviour {
public:
    LightKind kind = LightKind::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 20;     // spot only, metres
    float spotAngle = 40; // spot only, degrees
    bool lamp = false;
    float bulbSize = 0; // metres

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

    // Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& All();
};

} // namespace th
