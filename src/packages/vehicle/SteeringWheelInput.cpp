/*
 * Adds up the angle a pointer sweeps about the widget and reports it as a share of maxAngle. One
 * pointer owns the wheel from press to release, and since only changes from lastPointerAngle_
 * count, grabbing the rim anywhere causes no jump. While nobody holds it, Update unwinds the
 * angle.
 */
#include "packages/vehicle/SteeringWheelInput.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace th::vehicle {

float SteeringWheelInput::PointerAngle(Vector2 screen) const {
    Vector2 centre = Screen::size() * 0.5f;
    if (const UiRect* rect = gameObject().GetComponent<UiRect>()) centre = rect->ScreenRect().center();
    Vector2 d = screen - centre;
    return std::atan2(d.y, d.x) * kRadToDeg;
}

void SteeringWheelInput::OnPointerDown(const PointerEventData& e) {
    // A second finger is ignored until the first lets go.
    if (!isActiveAndEnabled() || held()) return;
    pointer_ = e.pointerId;
    lastPointerAngle_ = PointerAngle(e.position);
}

void SteeringWheelInput::Follow(Vector2 screen) {
    float now = PointerAngle(screen);
    // Counter-clockwise on screen is negative steering; the shorter way round across +-180.
    float swept = std::remainder(now - lastPointerAngle_, 360.0f);
    lastPointerAngle_ = now;
    // Sweep beyond the lock is dropped, so turning back takes effect at once.
    angle_ = Clamp(angle_ - swept, -maxAngle, maxAngle);
    ShowAngle();
}

void SteeringWheelInput::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) Follow(e.position);
}

void SteeringWheelInput::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    // Takes in the last movement before ownership ends.
    Follow(e.position);
    pointer_ = -1;
}

void SteeringWheelInput::OnEndDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) pointer_ = -1;
}

void SteeringWheelInput::Update() {
    if (held() || angle_ == 0) return;
    float step = returnSpeed * Time::DeltaTime();
    // The last step lands exactly on 0, so the wheel does not swing past centre and back.
    angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
    ShowAngle();
}

void SteeringWheelInput::ShowAngle() {
    transform().SetLocalRotation(Quaternion::AngleAxis(-angle_, Vector3::Forward()));
}

void SteeringWheelInput::Read(VehicleControls& controls) const {
    VehicleControls wheel;
    wheel.steer = steer();
    controls.Merge(wheel);
}

void SteeringWheelInput::OnDisable() {
    // Forgets the pointer too, or held() would block new presses after re-enabling.
    pointer_ = -1;
    angle_ = 0;
    ShowAngle();
    VehicleInput::OnDisable();
}

void SteeringWheelInput::Reflect(Fields& f) {
    VehicleInput::Reflect(f);
    f("maxAngle", maxAngle);
    f("returnSpeed", returnSpeed);
}

} // namespace th::vehicle
