#pragma once
// The corner map: follows a target object and places markers on its rectangle. Where a point
// lands on the map is the game's formula, handed in once with SetPositionConversion.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>

namespace th::minimap {

// (normalised view point, map width, map height) -> position on the map from its centre.
using PositionConversion = std::function<Vector3(Vector3 viewPoint, float width, float height)>;

class MiniMap : public Behaviour {
public:
    // Top-down view size in world metres around the target.
    float viewSize = 120;
    float mapWidth = 300;
    float mapHeight = 300;

    void SetTarget(GameObject* target) { target_ = target; }
    GameObject* target() const { return target_.Get(); }

    static void SetPositionConversion(PositionConversion conversion);
    // Where a world point shows on the map, from the map's centre; the target sits at 0.
    Vector3 MapPosition(Vector3 world) const;

    void Reflect(Fields& f) override;

private:
    Ref<GameObject> target_;
};

} // namespace th::minimap
