#pragma once
// The mission HUD: counts the elapsed mission time on game time and shows it as mm:ss, opens
// the pause panel, and switches the camera between the chase and the top-down view.

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "packages/vehicle/VehicleCamera.h"

#include <string>

namespace th {

class ControlPanel : public Behaviour {
public:
    Ref<Text> timerText;
    // Elapsed mission seconds (game time); the result events carry it.
    float timer = 0;
    Ref<vehicle::VehicleCamera> vehicleCamera;

    void Start() override;
    // Runs one more timer routine on this panel (for the scene's controls).
    void StartTimer();
    void PauseClick();
    void CameraClick();

    // Sets `timer` and the text every frame from the game clock, going on from the value it
    // finds, until the panel's routines are stopped; GameManager starts it anew on a resume.
    Routine TimerRoutine();
    // "01:15" for 75.4 s: milliseconds rounded half up, minutes modulo 60 (no hours).
    static std::string FormatTime(float seconds);

    void Reflect(Fields& f) override;
};

} // namespace th
