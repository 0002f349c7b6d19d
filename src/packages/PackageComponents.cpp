#include "packages/PackageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "packages/ads/AdsDispatcher.h"
#include "packages/minimap/MiniMap.h"
#include "packages/weather/WeatherPanel.h"

namespace th {

void RegisterPackageComponents(ComponentRegistry& registry) {
    registry.Add<ads::AdsDispatcher>("AdsDispatcher");
    registry.Add<minimap::MiniMap>("MiniMap");
    registry.Add<weather::WeatherPanel>("WeatherPanel");
}

} // namespace th
