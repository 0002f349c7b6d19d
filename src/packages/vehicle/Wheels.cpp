/*
 * Turns the prefab's wheel list into a RaycastVehicle, then places the wheel models and holds a
 * parked body from that vehicle's wheel states. Until Build has run, PlaceVisuals and HoldOnSlope
 * do nothing. One index means the same wheel in the list, the RaycastVehicle and visualRest_, so
 * PlaceVisuals needs the list in the order Build saw.
 */
#include "packages/vehicle/Wheels.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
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
        // A wheel without a model still gets an entry, which keeps the indices aligned.
        visualRest_.push_back(w.visual ? toBody * w.visual->rotation() : Quaternion{});
    }
}

void WheelSet::PlaceVisuals(const Transform& body, const std::vector<Wheel>& wheels) {
    if (!vehicle_) return;
    Quaternion turn = body.rotation();
    for (size_t i = 0; i < wheels.size() && int(i) < vehicle_->wheelCount(); ++i) {
        if (!wheels[i].visual) continue;
        Vector3 at = body.TransformPoint(vehicle_->WheelLocalPosition(int(i)));
        // Right to left: the model's rest turn, then the wheel's steer and spin, then the body's
        // turn.
        wheels[i].visual->SetPositionAndRotation(at, turn * vehicle_->WheelLocalRotation(int(i)) *
                                                         visualRest_[i]);
    }
}

} // namespace th::vehicle

namespace th::vehicle {

void WheelSet::HoldOnSlope(Rigidbody& body, float kg, float dt) const {
    if (!vehicle_) return;
    Vector3 normal{};
    float grip = 0;
    for (int i = 0; i < vehicle_->wheelCount(); ++i) {
        const WheelState& w = vehicle_->wheel(i);
        if (!w.grounded) continue;
        normal += w.contactNormal;
        // Newtons the tyres can hold, summed over grounded wheels: a 1000 N load at frictionSlip
        // 1.3 adds 1300 N.
        grip += w.suspensionForce * vehicle_->wheelSettings(i).frictionSlip;
    }
    normal = normal.Normalized();
    if (normal == Vector3::Zero()) return;
    // What is left of the speed along the ground goes too, while the tyres can take it.
    Vector3 v = body.velocity();
    Vector3 slide = v - normal * Vector3::Dot(v, normal);
    // Stopping the slide takes an impulse of speed times kg, and the tyres give at most grip * dt.
    // With 300 kg, 3900 N and a 0.02 s step that is 78 N s, so a slide of up to 0.26 m/s is
    // removed whole and a faster one is left alone.
    if (slide.Length() * kg <= grip * dt) body.SetVelocity(v - slide);
    Vector3 g = Physics::gravity();
    Vector3 force = (g - normal * Vector3::Dot(g, normal)) * -kg;
    float size = force.Length();
    // Keeps the direction but caps the push at the grip, so on too steep a slope the vehicle still
    // slides.
    if (size > grip) force = force * (grip / size);
    body.AddForce(force);
}

} // namespace th::vehicle
