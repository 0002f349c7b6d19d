#pragma once
// The draggable on-screen steering wheel (the SteeringWheel control mode). Put it on a UI object
// with a UiRect and a raycast-target Image. A pointer that presses it turns it by the angle it
// sweeps about the widget's centre (clockwise steers right), up to maxAngle either way, which is
// full lock; released, it turns back to centre at returnSpeed. Its object's local rotation
// follows the wheel (about Z, clockwise on screen) for the renderer to draw.

#include "engine/ui/PointerHandler.h"
#include "packages/vehicle/VehicleInput.h"

namespace th::vehicle {

class SteeringWheelInput : public VehicleInput, public PointerHandler {
public:
    float maxAngle = 135;    // degrees of wheel turn for full lock
    float returnSpeed = 360; // degrees per second back to centre once released (game time)

    // Degrees, clockwise positive, within +-maxAngle.
    float wheelAngle() const { return angle_; }
    bool held() const { return pointer_ >= 0; }
    float steer() const { return maxAngle > 0 ? Clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f; }

    bool takesPress() const override { return true; }
    bool takesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void Read(VehicleControls& controls) const override;
    void Update() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    // Screen angle of the pointer about the widget's centre, degrees counter-clockwise.
    float PointerAngle(Vector2 screen) const;
    void Follow(Vector2 screen);
    void ShowAngle();

    float angle_ = 0;
    float lastPointerAngle_ = 0;
    int pointer_ = -1;
};

} // namespace th::vehicle
