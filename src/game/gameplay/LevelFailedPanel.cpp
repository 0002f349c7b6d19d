/*
 * Shows the result of a failed mission and offers the ways on from it. While enabled, the panel
 * listens to GameManager::Failed; the event halts the control panel's routines and opens the
 * panel. isOpen is shared by opening and closing: it blocks a second opening until OffPanel clears
 * it. Resuming goes through the rewarded video's callback, which closes the panel before the game
 * manager continues the mission.
 */
#include "game/gameplay/LevelFailedPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "game/gameplay/ControlPanel.h"
#include "game/gameplay/GameManager.h"
#include "game/shared/ClickSound.h"
#include "game/shared/RewardedVideo.h"
#include "game/state/Progress.h"

#include <string>

namespace th {

void LevelFailedPanel::Start() { anim_ = gameObject().GetComponent<Animation>(); }

void LevelFailedPanel::OnEnable() { GameManager::Failed.Add(this, &LevelFailedPanel::GameManager_Failed); }

void LevelFailedPanel::OnDisable() { GameManager::Failed.Remove(this, &LevelFailedPanel::GameManager_Failed); }

void LevelFailedPanel::GameManager_Failed(float seconds) {
    if (GameManager::Manager && GameManager::Manager->controlPanel)
        GameManager::Manager->controlPanel->StopAllRoutines();
    ShowPanel(seconds);
}

void LevelFailedPanel::ShowPanel(float seconds) {
    // A repeated failure while the panel is up must not restart the clip or overwrite the time
    // shown.
    if (isOpen) return;
    isOpen = true;
    int mission = GameManager::PlayedMission();
    if (!anim_) anim_ = gameObject().GetComponent<Animation>();
    if (anim_) anim_->Play("Open");
    if (time) time->text = std::to_string(static_cast<int>(seconds)) + " Sec";
    if (earning) earning->text = "$ 0";
    // The count is tested first, so on the last mission the unlock query for a mission beyond it
    // is not made. Failing unlocks nothing: Next works only if the following mission was opened
    // earlier.
    if (nextBt)
        nextBt->interactable = mission < Progress::kMissionCount && Progress::MissionUnlocked(mission + 1);
}

void LevelFailedPanel::OffPanel() {
    if (anim_) anim_->Play("Close");
    isOpen = false;
}

void LevelFailedPanel::ResumeSuccess() {
    // Closing clears isOpen before play continues, so a later failure can open the panel again.
    // The reward button stays disabled from here on, which limits the resume to one.
    OffPanel();
    if (rewardBt) rewardBt->interactable = false;
    if (GameManager::Manager) GameManager::Manager->ResumeGame();
}

void LevelFailedPanel::NextClick() {
    PlayClickSound();
    // The button is interactable only below the last mission; a call from code stays there too.
    if (!Progress::AdvanceMission(GameManager::PlayedMission())) return;
    SceneManager::LoadScene("Loading");
}

void LevelFailedPanel::RestartClick() {
    PlayClickSound();
    SceneManager::LoadScene("Loading");
}

void LevelFailedPanel::HomeClick() {
    PlayClickSound();
    Progress::SetCameHome(true);
    SceneManager::LoadScene("Loading_Home");
}

// Only closes the panel: unlike ResumeSuccess, it neither resumes the mission nor uses up the
// reward button.
void LevelFailedPanel::BackClick() {
    PlayClickSound();
    OffPanel();
}

void LevelFailedPanel::ResumeClick() {
    // The mission stays failed until the callback runs; the click alone changes nothing on this
    // panel.
    ShowRewardedVideo(*this, GameManager::MessagePanel(), [this] { ResumeSuccess(); });
}

void LevelFailedPanel::Reflect(Fields& f) {
    f("earning", earning);
    f("time", time);
    f("nextBt", nextBt);
    f("rewardBt", rewardBt);
    f.Handler("NextClick", &LevelFailedPanel::NextClick);
    f.Handler("RestartClick", &LevelFailedPanel::RestartClick);
    f.Handler("HomeClick", &LevelFailedPanel::HomeClick);
    f.Handler("BackClick", &LevelFailedPanel::BackClick);
    f.Handler("ResumeClick", &LevelFailedPanel::ResumeClick);
}

} // namespace th
