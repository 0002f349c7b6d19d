#include "game/menu/SettingPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "game/menu/BGSound.h"
#include "game/menu/ClickSound.h"
#include "game/state/PrefKeys.h"
#include "game/state/StoredController.h"

namespace th {

using vehicle::MobileController;

vehicle::VehicleSettings& SettingPanel::VehicleSettings() {
    if (!vehicleSettingsInstance_) vehicleSettingsInstance_ = vehicle::VehicleSettings::Instance();
    return *vehicleSettingsInstance_;
}

void SettingPanel::Awake() {
    for (Ref<Toggle>* t : {&arrowToggle, &steeringToggle, &tiltToggle})
        if (*t) (*t)->SetIsOn(false);
    std::optional<MobileController> stored = StoredController();
    if (!stored) return;
    VehicleSettings().mobileController = *stored;
    Ref<Toggle>& chosen = *stored == MobileController::TouchScreen     ? arrowToggle
                          : *stored == MobileController::SteeringWheel ? steeringToggle
                                                                       : tiltToggle;
    if (chosen) chosen->SetIsOn(true);
}

void SettingPanel::Start() {
    anim_ = gameObject().GetComponent<Animation>();
    if (soundToggle) soundToggle->SetIsOn(Prefs::GetInt(keys::Sound) == 0);
    if (musicToggle) musicToggle->SetIsOn(Prefs::GetInt(keys::Music) == 0);
    if (musicToggle && musicToggle->isOn() && BGSound::Instance) {
        BGSound::Instance->SplashMusicPlay();
        BGSound::Instance->GamePlayMusicStop();
    }
}

void SettingPanel::ShowPanel() {
    if (anim_) anim_->Play("Open");
}

void SettingPanel::OffPanel() {
    if (anim_) anim_->Play("Close");
}

void SettingPanel::BackClick() {
    OffPanel();
    PlayClickSound();
}

void SettingPanel::SoundToggleChange(bool value) { Prefs::SetInt(keys::Sound, value ? 0 : 1); }

void SettingPanel::MusicToggleChange(bool value) {
    Prefs::SetInt(keys::Music, value ? 0 : 1);
    if (!BGSound::Instance) return;
    if (value) BGSound::Instance->SplashMusicPlay();
    else BGSound::Instance->SplashMusicStop();
}

void SettingPanel::SteeringToggleChange(bool value) {
    if (!value) return;
    Prefs::SetInt(keys::Controller, 1);
    VehicleSettings().mobileController = MobileController::SteeringWheel;
}

void SettingPanel::ArrowToggleChange(bool value) {
    if (!value) return;
    Prefs::SetInt(keys::Controller, 0);
    VehicleSettings().mobileController = MobileController::TouchScreen;
}

void SettingPanel::TiltToggleChange(bool value) {
    if (!value) return;
    Prefs::SetInt(keys::Controller, 2);
    VehicleSettings().mobileController = MobileController::Gyro;
}

void SettingPanel::Reflect(Fields& f) {
    f("soundToggle", soundToggle);
    f("musicToggle", musicToggle);
    f("tiltToggle", tiltToggle);
    f("steeringToggle", steeringToggle);
    f("arrowToggle", arrowToggle);
    f.Handler("BackClick", &SettingPanel::BackClick);
    f.Handler("SoundToggleChange", &SettingPanel::SoundToggleChange);
    f.Handler("MusicToggleChange", &SettingPanel::MusicToggleChange);
    f.Handler("SteeringToggleChange", &SettingPanel::SteeringToggleChange);
    f.Handler("ArrowToggleChange", &SettingPanel::ArrowToggleChange);
    f.Handler("TiltToggleChange", &SettingPanel::TiltToggleChange);
}

} // namespace th
