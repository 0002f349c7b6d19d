/*
 * Connects the settings widgets to the stored choices and to the systems that act on them. Awake
 * restores the control scheme, and Start restores sound, music and quality. After that a handler
 * stores the new choice in Progress and, except for sound, also passes it to VehicleSettings,
 * BGSound or QualityChoice. The three control toggles stand for one choice, so their handlers act
 * only on being switched on.
 */
#include "game/menu/SettingPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualityChoice.h"
#include "game/shared/BGSound.h"
#include "game/shared/ClickSound.h"
#include "game/state/Progress.h"

#include <cctype>

namespace th {

using vehicle::MobileController;

// Fetched on first use and then kept, since either Awake or a toggle handler may be the first to
// need it. Instance() must yield an object, because the result is dereferenced straight away.
vehicle::VehicleSettings& SettingPanel::VehicleSettings() {
    if (!vehicleSettingsInstance_) vehicleSettingsInstance_ = vehicle::VehicleSettings::Instance();
    return *vehicleSettingsInstance_;
}

// All three toggles are cleared first, so whatever the layout had set, only the stored one ends up
// on. With nothing stored they stay off and the vehicle settings are left untouched. The toggle
// handlers ignore false, so clearing cannot overwrite the stored choice before it is read.
void SettingPanel::Awake() {
    for (Ref<Toggle>* t : {&arrowToggle, &steeringToggle, &tiltToggle})
        if (*t) (*t)->SetIsOn(false);
    std::optional<MobileController> stored = Progress::Controller();
    if (!stored) return;
    VehicleSettings().mobileController = *stored;
    // Tilt is the fallback: it is chosen for Gyro and for whatever else is neither TouchScreen nor
    // SteeringWheel.
    Ref<Toggle>& chosen = *stored == MobileController::TouchScreen     ? arrowToggle
                          : *stored == MobileController::SteeringWheel ? steeringToggle
                                                                       : tiltToggle;
    if (chosen) chosen->SetIsOn(true);
}

void SettingPanel::Start() {
    anim_ = gameObject().GetComponent<Animation>();
    if (soundToggle) soundToggle->SetIsOn(Progress::SoundOn());
    if (musicToggle) musicToggle->SetIsOn(Progress::MusicOn());
    ShowQuality(Progress::Quality());
    // Swaps the gameplay music for the menu's. This asks the toggle set just above, so without a
    // musicToggle no music is started or stopped here.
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

void SettingPanel::SoundToggleChange(bool value) {
    Progress::SetSoundOn(value);
}

// The choice is stored before the BGSound test, so it is kept even when there is no player to act
// on it.
void SettingPanel::MusicToggleChange(bool value) {
    Progress::SetMusicOn(value);
    if (!BGSound::Instance) return;
    if (value) BGSound::Instance->SplashMusicPlay();
    else BGSound::Instance->SplashMusicStop();
}

// Going from arrows to steering switches one toggle off and another on. Only the one switched on
// writes, so the result does not depend on which change is reported first.
void SettingPanel::SteeringToggleChange(bool value) {
    if (!value) return;
    Progress::SetController(MobileController::SteeringWheel);
    VehicleSettings().mobileController = MobileController::SteeringWheel;
}

void SettingPanel::ArrowToggleChange(bool value) {
    if (!value) return;
    Progress::SetController(MobileController::TouchScreen);
    VehicleSettings().mobileController = MobileController::TouchScreen;
}

void SettingPanel::TiltToggleChange(bool value) {
    if (!value) return;
    Progress::SetController(MobileController::Gyro);
    VehicleSettings().mobileController = MobileController::Gyro;
}

void SettingPanel::QualityClick() {
    // The click steps round a ring: Auto, Low, Medium, High, then Auto again. High keeps this
    // initial value.
    RenderQuality next = RenderQuality::Auto;
    switch (Progress::Quality()) {
    case RenderQuality::Auto:
        next = RenderQuality::Low;
        break;
    case RenderQuality::Low:
        next = RenderQuality::Medium;
        break;
    case RenderQuality::Medium:
        next = RenderQuality::High;
        break;
    case RenderQuality::High:
        break;
    }
    // The store, the renderer's choice and the label all get the same value, so they agree without
    // a second read.
    Progress::SetQuality(next);
    QualityChoice::Set(next);
    ShowQuality(next);
    PlayClickSound();
}

void SettingPanel::ShowQuality(RenderQuality quality) {
    if (!qualityLabel) return;
    std::string name = RenderQualityName(quality);
    // The cast matters because toupper is undefined for a negative char other than EOF.
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    qualityLabel->text = name;
}

void SettingPanel::Reflect(Fields& f) {
    f("soundToggle", soundToggle);
    f("musicToggle", musicToggle);
    f("tiltToggle", tiltToggle);
    f("steeringToggle", steeringToggle);
    f("arrowToggle", arrowToggle);
    f("qualityLabel", qualityLabel);
    f.Handler("BackClick", &SettingPanel::BackClick);
    f.Handler("SoundToggleChange", &SettingPanel::SoundToggleChange);
    f.Handler("MusicToggleChange", &SettingPanel::MusicToggleChange);
    f.Handler("SteeringToggleChange", &SettingPanel::SteeringToggleChange);
    f.Handler("ArrowToggleChange", &SettingPanel::ArrowToggleChange);
    f.Handler("TiltToggleChange", &SettingPanel::TiltToggleChange);
    f.Handler("QualityClick", &SettingPanel::QualityClick);
}

} // namespace th
