#pragma once
// The wheels of a bike or trailer as its prefab lists them, and the suspension and tyres they
// share; VehicleController and Trailer turn them into a RaycastVehicle on their body.
//
// JSON, as fields of the vehicle component:
//   "suspension": {"restLength": 0.25, "stiffness": 35, "dampingCompression": 2.5,
//                  "dampingRelaxation": 3.5, "frictionSlip": 1.3, "rollInfluence": 0.15},
//   "wheels": [{"position": [-0.5, 0.48, 0.62], "radius": 0.3, "steered": true, "driven": true,
//               "visual": "QuadBike_0/WheelFL"}, ...]

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastVehicle.h"

#include <memory>
#include <vector>

namespace th {
class Rigidbody;
class Transform;
} // namespace th

namespace th::vehicle {

struct Suspension {
    float restLength = 0.25f;        // metres, hard point to wheel centre unloaded
    float maxTravel = 0.25f;         // metres either way from rest
    float stiffness = 35;            // per kg of the body's mass (35 sags a quad about 7 cm)
    float dampingCompression = 2.5f; // per kg of the body's mass
    float dampingRelaxation = 3.5f;  // per kg of the body's mass
    float maxForce = 6000;           // N per wheel
    float frictionSlip = 1.3f;       // tyre grip: slides past this times the wheel's load
    float rollInfluence = 0.15f;     // 0..1, how much cornering force rolls the body

    void Reflect(Fields& f);
};

struct Wheel {
    // Top of the suspension travel, local to the vehicle's object, metres (the wheel hangs
    // restLength below it).
    Vector3 position{};
    float radius = 0.3f;  // metres
    bool steered = false; // turns with the steering
    bool driven = false;  // gets the engine's force
    bool handbrake = false;
    // Optional model moved to the wheel each frame (keeps its own rest turn). No collider on it.
    Ref<Transform> visual;

    void Reflect(Fields& f);
};

// A RaycastVehicle made from the lists, and the wheel models kept on it.
class WheelSet {
public:
    // Makes the wheels for `body`; its rays skip the body itself.
    void Build(Rigidbody& body, const Suspension& suspension, const std::vector<Wheel>& wheels);
    bool built() const { return bool(vehicle_); }
    RaycastVehicle& vehicle() { return *vehicle_; }
    const RaycastVehicle& vehicle() const { return *vehicle_; }
    // Moves each wheel's visual to its wheel (after the physics step, for the frame's view).
    void PlaceVisuals(const Transform& body, const std::vector<Wheel>& wheels);
    // For a parked vehicle, after its Step: stops `body` along the ground under its wheels and
    // pushes it against the pull of gravity along that ground on `kg`, up to what the tyres
    // grip. Wheel brakes act before the physics step on the speed they see then, and the hitch
    // trades speed between bike and trailer, so without this a parked rig creeps downhill.
    void HoldOnSlope(Rigidbody& body, float kg, float dt) const;

private:
    std::unique_ptr<RaycastVehicle> vehicle_;
    std::vector<Quaternion> visualRest_; // each visual's turn relative to the body at Build
};

} // namespace th::vehicle
