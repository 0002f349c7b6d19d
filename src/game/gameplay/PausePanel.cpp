/*
 * Opens the pause overlay and stops game time with a delayed call, so an exit button can be
 * clicked before or after the stop. Each exit therefore goes through RunAgain, which handles both
 * cases.
 */
#include "game/gameplay/PausePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "game/shared/ClickSound.h"
#include "game/state/Progress.h"

namespace th {

void PausePanel::Start() { anim = gameObject().GetComponent<Animation>(); }

void PausePanel::ShowPanel() {
    if (anim) anim->Play("Open");
    Invoke(&PausePanel::TimeScaleZero, 0.7f);
}

void PausePanel::TimeScaleZero() { Time::SetTimeScale(0); }

void PausePanel::OffPanel() {
    if (anim) anim->Play("Close");
}

void PausePanel::RunAgain() {
    // Cancelling covers an exit before the stop, and setting the scale to 1 covers one after it.
    CancelInvoke(&PausePanel::TimeScaleZero);
    Time::SetTimeScale(1);
}

void PausePanel::ResumeClick() {
    OffPanel();
    RunAgain();
    PlayClickSound();
}

void PausePanel::RestartClick() {
    // The time scale belongs to Time, not to this panel, so it is restored before the scene is
    // left.
    RunAgain();
    SceneManager::LoadScene("Loading");
    PlayClickSound();
}

void PausePanel::HomeClick() {
    RunAgain();
    Progress::SetCameHome(true);
    SceneManager::LoadScene("Loading_Home");
    PlayClickSound();
}

void PausePanel::BackClick() {
    RunAgain();
    OffPanel();
    PlayClickSound();
}

void PausePanel::Reflect(Fields& f) {
    f.Handler("ResumeClick", &PausePanel::ResumeClick);
    f.Handler("RestartClick", &PausePanel::RestartClick);
    f.Handler("HomeClick", &PausePanel::HomeClick);
    f.Handler("BackClick", &PausePanel::BackClick);
}

} // namespace th
