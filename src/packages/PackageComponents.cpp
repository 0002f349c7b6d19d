/*
 * Binds a text name to each component type of the ads, minimap, traffic, vehicle and weather
 * packages, in one function that fills the registry passed to it. It keeps no state of its own.
 */
#include "packages/PackageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "packages/ads/AdsDispatcher.h"
#include "packages/minimap/MiniMap.h"
#include "packages/traffic/TrafficAgent.h"
#include "packages/traffic/TrafficSpawner.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/BrakeZone.h"
#include "packages/vehicle/Cargo.h"
#include "packages/vehicle/EngineSound.h"
#include "packages/vehicle/GamepadInput.h"
#include "packages/vehicle/HumanDriver.h"
#include "packages/vehicle/KeyboardInput.h"
#include "packages/vehicle/MobileControls.h"
#include "packages/vehicle/PedalButton.h"
#include "packages/vehicle/Route.h"
#include "packages/vehicle/SteeringWheelInput.h"
#include "packages/vehicle/TiltInput.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/VehicleCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weather/LightningEffect.h"
#include "packages/weather/RainEffect.h"
#include "packages/weather/WeatherPanel.h"
#include "packages/weather/WeatherSky.h"

namespace th {

// A new package component needs both its header above and a line here; without the line this
// function leaves its name unknown to the registry. The name is given apart from the type, so a
// class can be renamed or moved to another namespace while scene files keep working, as long as
// the string stays the same. The packages share one flat set of names without their namespace, so
// a new name must differ from those already listed.
void RegisterPackageComponents(ComponentRegistry& registry) {
    // The ads SDK also creates this component itself, by type and not by name, when it is
    // initialised with an engine running.
    registry.Add<ads::AdsDispatcher>("AdsDispatcher");
    registry.Add<minimap::MiniMap>("MiniMap");
    registry.Add<traffic::TrafficSpawner>("TrafficSpawner");
    registry.Add<traffic::TrafficAgent>("TrafficAgent");
    registry.Add<vehicle::Autopilot>("Autopilot");
    registry.Add<vehicle::HumanDriver>("HumanDriver");
    registry.Add<vehicle::Route>("Route");
    registry.Add<vehicle::VehicleController>("VehicleController");
    registry.Add<vehicle::Trailer>("Trailer");
    registry.Add<vehicle::Cargo>("Cargo");
    registry.Add<vehicle::VehicleCamera>("VehicleCamera");
    registry.Add<vehicle::BrakeZone>("BrakeZone");
    registry.Add<vehicle::EngineSound>("EngineSound");
    registry.Add<vehicle::KeyboardInput>("KeyboardInput");
    registry.Add<vehicle::GamepadInput>("GamepadInput");
    registry.Add<vehicle::TiltInput>("TiltInput");
    registry.Add<vehicle::PedalButton>("PedalButton");
    registry.Add<vehicle::SteeringWheelInput>("SteeringWheelInput");
    registry.Add<vehicle::MobileControls>("MobileControls");
    registry.Add<weather::WeatherPanel>("WeatherPanel");
    registry.Add<weather::RainEffect>("RainEffect");
    registry.Add<weather::LightningEffect>("LightningEffect");
    registry.Add<weather::WeatherSky>("WeatherSky");
}

} // namespace th
