#include "packages/vehicle/Wheels.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace th::vehicle {

void Suspension::Reflect(Fields& f) {
    f("restLength", restLength);
    f("maxTravel", maxTravel);
    f("stiffness", stiffness);
    f("dampingCompression", dampingCompression);
    f("dampingRelaxation", dampingRelaxation);
    f("maxForce", maxForce);
    f("frictionSlip", frictionSlip);
    f("rollInfluence", rollInfluence);
}

void Wheel::Reflect(Fields& f) {
    f("position", position);
    f("radius", radius);
    f("steered", steered);
    f("driven", driven);
    f("handbrake", handbrake);
    f("visual", visual);
}

void WheelSet::Build(Rigidbody& body, const Suspension& s, const std::vector<Wheel>& wheels) {
    vehicle_ = std::make_unique<RaycastVehicle>(body);
    visualRest_.clear();
    Quaternion toBody = body.transform().rotation().Inverse();
    for (const Wheel& w : wheels) {
        WheelSettings settings;
        settings.hardPoint = w.position;
        settings.radius = w.radius;
        settings.suspensionRestLength = s.restLength;
        settings.maxSuspensionTravel = s.maxTravel;
        settings.suspensionStiffness = s.stiffness;
        settings.dampingCompression = s.dampingCompression;
        settings.dampingRelaxation = s.dampingRelaxation;
        settings.maxSuspensionForce = s.maxForce;
        settings.frictionSlip = s.frictionSlip;
        settings.rollInfluence = s.rollInfluence;
        vehicle_->AddWheel(settings);
        visualRest_.push_back(w.visual ? toBody * w.visual->rotation() : Quaternion{});
    }
}

void WheelSet::PlaceVisuals(const Transform& body, const std::vector<Wheel>& wheels) {
    if (!vehicle_) return;
    Quaternion turn = body.rotation();
    for (size_t i = 0; i < wheels.size() && int(i) < vehicle_->wheelCount(); ++i) {
        if (!wheels[i].visual) continue;
        Vector3 at = body.TransformPoint(vehicle_->WheelLocalPosition(int(i)));
        wheels[i].visual->SetPositionAndRotation(at, turn * vehicle_->WheelLocalRotation(int(i)) * visualRest_[i]);
    }
}

} // namespace th::vehicle
