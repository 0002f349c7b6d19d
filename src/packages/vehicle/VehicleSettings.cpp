/*
 * One function-local static holds the settings; Reset repeats the header's defaults, so change
 * both together.
 */
#include "packages/vehicle/VehicleSettings.h"

namespace th::vehicle {

VehicleSettings* VehicleSettings::Instance() {
    static VehicleSettings settings;
    return &settings;
}

void VehicleSettings::Reset() {
    mobileController = MobileController::TouchScreen;
    tiltRestAngle = 0;
}

} // namespace th::vehicle
