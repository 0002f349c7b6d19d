#pragma once
// The menu's settings: click sounds and music on or off, and how the bike is steered (arrow
// buttons, on-screen wheel, tilt), stored in "Sound", "Music" and "Controller" and applied to
// the vehicle package's global setting.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Toggle.h"
#include "packages/vehicle/VehicleSettings.h"

namespace th {

class SettingPanel : public Behaviour {
public:
    Ref<Toggle> soundToggle;
    Ref<Toggle> musicToggle;
    Ref<Toggle> tiltToggle;
    Ref<Toggle> steeringToggle;
    Ref<Toggle> arrowToggle;

    // Applies the stored control type to the toggles and the vehicle package at load.
    void Awake() override;
    void Start() override;

    void ShowPanel();
    void OffPanel();
    void BackClick();

    void SoundToggleChange(bool value);
    void MusicToggleChange(bool value);
    void SteeringToggleChange(bool value);
    void ArrowToggleChange(bool value);
    void TiltToggleChange(bool value);

    void Reflect(Fields& f) override;

private:
    // Fetched from the package the first time it is needed.
    vehicle::VehicleSettings& VehicleSettings();

    Ref<vehicle::VehicleSettings> vehicleSettingsInstance_;
    Ref<Animation> anim_;
};

} // namespace th
