/*
 * Keeps the active flags of the canvas groups in step with the mode in the shared settings, with
 * shown_ remembering the mode applied last.
 */
#include "packages/vehicle/MobileControls.h"

#include "engine/core/Fields.h"

namespace th::vehicle {

void MobileControls::Show(MobileController mode) {
    shown_ = mode;
    auto set = [](const Ref<GameObject>& group, bool visible) {
        // Skips groups already in the wanted state, so SetActive runs for real changes only.
        if (group && group->activeSelf() != visible) group->SetActive(visible);
    };
    set(arrows, mode == MobileController::TouchScreen);
    set(tilt, mode == MobileController::Gyro);
    set(steeringWheel, mode == MobileController::SteeringWheel);
    set(pedals, mode != MobileController::Joystick);
}

void MobileControls::OnEnable() {
    // Applied without a comparison, since the initial shown_ says nothing about which groups the
    // scene left active.
    Show(VehicleSettings::Instance()->mobileController);
}

void MobileControls::Update() {
    MobileController wanted = VehicleSettings::Instance()->mobileController;
    if (wanted != shown_) Show(wanted);
}

void MobileControls::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("arrows", arrows);
    f("tilt", tilt);
    f("steeringWheel", steeringWheel);
    f("pedals", pedals);
}

} // namespace th::vehicle
