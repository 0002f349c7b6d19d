#pragma once
// The menu's settings: click sounds and music on or off, the picture quality, and how the bike
// is steered (arrow buttons, on-screen wheel, tilt), stored in "Sound", "Music", "Quality" and
// "Controller". The control type is applied to the vehicle package's global setting, the
// quality to the renderer at once (QualityChoice): its button steps AUTO, LOW, MEDIUM, HIGH
// and round again, its label naming the one in use.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Text.h"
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
    Ref<Text> qualityLabel;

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
    void QualityClick();

    void Reflect(Fields& f) override;

private:
    // Fetched from the package the first time it is needed.
    vehicle::VehicleSettings& VehicleSettings();
    void ShowQuality(RenderQuality quality);

    Ref<vehicle::VehicleSettings> vehicleSettingsInstance_;
    Ref<Animation> anim_;
};

} // namespace th
