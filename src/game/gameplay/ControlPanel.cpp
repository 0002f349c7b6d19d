#include "game/gameplay/ControlPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PausePanel.h"
#include "game/shared/ClickSound.h"

#include <cmath>
#include <cstdio>

namespace th {

void ControlPanel::Start() { StartRoutine(TimerRoutine()); }

void ControlPanel::StartTimer() { StartRoutine(TimerRoutine()); }

Routine ControlPanel::TimerRoutine() {
    // The count is read off the game clock, not summed from waits: a wait resumes on the first
    // frame past its time, so waits of a frame's length drift whenever frame lengths vary. The
    // frame the routine starts in counts whole; at time scale 0 the clock, and so the count,
    // stands still, and a new routine (a resumed mission) goes on from the value it finds.
    const float counted = timer;
    const double since = Time::GameTime() - Time::DeltaTime();
    for (;;) {
        timer = counted + float(Time::GameTime() - since);
        if (timerText) timerText->text = FormatTime(timer);
        co_await WaitForNextFrame{};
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
