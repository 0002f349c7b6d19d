#include "packages/minimap/MiniMap.h"

#include "engine/core/Fields.h"

namespace th::minimap {
namespace {

PositionConversion& Conversion() {
    static PositionConversion conversion = [](Vector3 p, float w, float h) {
        return Vector3{p.x * w - w * 0.5f, p.y * h - h * 0.5f, 0};
    };
    return conversion;
}

} // namespace

void MiniMap::SetPositionConversion(PositionConversion conversion) { Conversion() = std::move(conversion); }

Vector3 MiniMap::MapPosition(Vector3 world) const {
    Vector3 centre = target_ ? target_->transform().position() : Vector3{};
    // The map's view point: 0..1 across the square of viewSize metres centred on the target.
    Vector3 view{(world.x - centre.x) / viewSize + 0.5f, (world.z - centre.z) / viewSize + 0.5f, 0};
    return Conversion()(view, mapWidth, mapHeight);
}

void MiniMap::Reflect(Fields& f) {
    f("viewSize", viewSize);
    f("mapWidth", mapWidth);
    f("mapHeight", mapHeight);
}

} // namespace th::minimap
