#pragma once
// On a gameplay scene's canvas: shows the on-screen control set that
// VehicleSettings::mobileController names and hides the others, at once when enabled and again
// whenever the setting changes (checked every frame, so a settings panel opened over the game
// takes effect when it closes). Each set is an object of the canvas holding its widgets:
//   TouchScreen    arrows + pedals
//   Gyro           tilt + pedals   (tilt holds a TiltInput and, say, a calibrate button)
//   SteeringWheel  steeringWheel + pedals
//   Joystick       none of them (keyboard and gamepad drive)
// A hidden set's inputs are inactive, so they ask nothing of the vehicle. Any reference may be
// left unset when a scene has no such set. JSON:
//   {"type": "MobileControls", "arrows": "Canvas/Arrows", "tilt": "Canvas/Tilt",
//    "steeringWheel": "Canvas/Wheel", "pedals": "Canvas/Pedals"}

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "packages/vehicle/VehicleSettings.h"

namespace th::vehicle {

class MobileControls : public Behaviour {
public:
    Ref<GameObject> arrows;
    Ref<GameObject> tilt;
    Ref<GameObject> steeringWheel;
    Ref<GameObject> pedals;

    // The mode whose set is shown now.
    MobileController shown() const { return shown_; }

    void OnEnable() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    void Show(MobileController mode);

    MobileController shown_ = MobileController::TouchScreen;
};

} // namespace th::vehicle
