#pragma once
// The look of a scene's world beyond its objects: the sky, the ambient light, the fog and
// whether the lamps are lit. One per scene (the first enabled one counts); without one the renderer
// uses a clear daytime look.
//
//   skyTop, skyHorizon  the sky's colours overhead and at the horizon; the fog takes the
//                       horizon colour so distant ground melts into the sky
//   ambient             light that reaches every surface (colour, 0..1 each)
//   fogDensity          per metre; 0.004 hides things about 400 m away
//   stars               dots in the sky (night)
//   lampsOn             Lights marked lamp shine (night)
//   groundColor         what a TerrainCollider without a MeshRenderer is drawn in
//
// JSON: {"type": "Environment", "skyTop": [0.25, 0.5, 0.9, 1], "fogDensity": 0.004}

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace th {

class Environment : public Behaviour {
public:
    Color skyTop{0.26f, 0.5f, 0.88f, 1};
    Color skyHorizon{0.72f, 0.84f, 0.95f, 1};
    Color ambient{0.42f, 0.45f, 0.5f, 1};
    Color groundColor{0.36f, 0.55f, 0.26f, 1};
    float fogDensity = 0.004f;
    bool stars = false;
    bool lampsOn = false;

    // The first enabled one on an active object, or null.
    static Environment* Current();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;
};

} // namespace th
