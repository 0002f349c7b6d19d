#include "game/gameplay/ControlPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PausePanel.h"
#include "game/menu/ClickSound.h"

#include <cmath>
#include <cstdio>

namespace th {

void ControlPanel::Start() { StartRoutine(TimerRoutine()); }

void ControlPanel::StartTimer() { StartRoutine(TimerRoutine()); }

Routine ControlPanel::TimerRoutine() {
    // Each pass adds the game time since the previous one. The wait of one frame's duration
    // lasts two frames when the next frame is shorter, so adding only that duration would lose
    // time whenever the frame rate varies (a third of a mission's time in a software window).
    float frame = Time::DeltaTime();
    double counted = Time::GameTime();
    for (;;) {
        timer += frame;
        co_await WaitForSeconds{frame};
        if (timerText) timerText->text = FormatTime(timer);
        frame = float(Time::GameTime() - counted);
        counted = Time::GameTime();
    }
}

std::string ControlPanel::FormatTime(float seconds) {
    auto ms = static_cast<long long>(std::floor(double(seconds) * 1000.0 + 0.5));
    long long minutes = (ms / 60000) % 60;
    long long secs = (ms / 1000) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, secs);
    return text;
}

void ControlPanel::PauseClick() {
    if (GameManager::Manager && GameManager::Manager->pausePanel) GameManager::Manager->pausePanel->ShowPanel();
    PlayClickSound();
}

void ControlPanel::CameraClick() {
    PlayClickSound();
    if (!vehicleCamera) return;
    vehicleCamera->SetCameraMode(vehicleCamera->cameraMode() == 0 ? 5 : 0);
}

void ControlPanel::Reflect(Fields& f) {
    f("timerText", timerText);
    f("vehicleCamera", vehicleCamera);
    f.Handler("PauseClick", &ControlPanel::PauseClick);
    f.Handler("CameraClick", &ControlPanel::CameraClick);
    f.Handler("StartTimer", &ControlPanel::StartTimer);
}

} // namespace th
