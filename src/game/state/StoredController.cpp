/*
 * Maps the stored control number 0, 1 or 2 to a vehicle mode, and gives an empty result, without
 * logging, for any other.
 */
#include "game/state/StoredController.h"

#include "engine/io/Prefs.h"
#include "game/state/PrefKeys.h"

namespace th {

std::optional<vehicle::MobileController> StoredController() {
    switch (Prefs::GetInt(keys::Controller)) {
    case 0:
        return vehicle::MobileController::TouchScreen;
    case 1:
        return vehicle::MobileController::SteeringWheel;
    case 2:
        return vehicle::MobileController::Gyro;
    default:
        return std::nullopt;
    }
}

} // namespace th
