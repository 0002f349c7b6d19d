#pragma once
// A slow zone: on an object with a trigger collider (a BoxCollider with isTrigger, say). While a
// VehicleController's body is inside and faster than targetSpeed km/h, the bike gets no drive
// above that speed and brakes, harder the faster it goes (VehicleController::LimitSpeed). Other
// bodies (its trailer, cargo, traffic) pass untouched. A trigger report needs a body on one
// side; the bike has one.

#include "engine/core/Behaviour.h"

namespace th::vehicle {

class BrakeZone : public Behaviour {
public:
    float targetSpeed = 50; // km/h

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void Reflect(Fields& f) override;

private:
    void Hold(Collider& other) const;
};

} // namespace th::vehicle
