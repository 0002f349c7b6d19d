/*
 * Turns a completed mission into coins, progress and a result screen. While enabled, the panel
 * listens to GameManager::Completed; the event halts the control panel's routines and then runs
 * ShowPanel, which pays, unlocks and lays out the buttons in one pass. The amount paid stays in
 * money_, because the double-coins video later pays the same sum again. The buttons then leave by
 * loading a scene.
 */
#include "game/gameplay/LevelCompletePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "game/gameplay/ControlPanel.h"
#include "game/gameplay/GameManager.h"
#include "game/shared/ClickSound.h"
#include "game/shared/RateUs_Panel.h"
#include "game/shared/RewardedVideo.h"
#include "game/state/Progress.h"

#include <string>

namespace th {

void LevelCompletePanel::Start() { anim_ = gameObject().GetComponent<Animation>(); }

void LevelCompletePanel::OnEnable() { GameManager::Completed.Add(this, &LevelCompletePanel::GameManager_Completed); }

void LevelCompletePanel::OnDisable() {
    GameManager::Completed.Remove(this, &LevelCompletePanel::GameManager_Completed);
}

void LevelCompletePanel::GameManager_Completed(float seconds) {
    if (GameManager::Manager && GameManager::Manager->controlPanel)
        GameManager::Manager->controlPanel->StopAllRoutines();
    ShowPanel(seconds);
}

// The time is cut to whole seconds and the division drops its remainder: mission 3 in 45.7 s gives
// 300 + 300 / 45 = 306. A time under one second would divide by zero, so it earns the base alone.
int LevelCompletePanel::Reward(int mission, float seconds) {
    int whole = static_cast<int>(seconds);
    int base = mission * 100;
    return base + (whole == 0 ? 0 : base / whole);
}

void LevelCompletePanel::ShowPanel(float seconds) {
    // The event can arrive before Start has run, so the animation is looked up here if it is still
    // unset.
    if (!anim_) anim_ = gameObject().GetComponent<Animation>();
    if (anim_) anim_->Play("Open");
    if (time) time->text = std::to_string(static_cast<int>(seconds)) + " Sec";
    int mission = GameManager::PlayedMission();
    money_ = Reward(mission, seconds);
    if (earning) earning->text = "$ " + std::to_string(money_);
    Progress::AddCoins(money_);
    // Unlocked on showing, not on Next, so leaving by Restart or Home keeps the progress.
    UnlockNextLevel();
    // Must come before LayOutRow, which places only the buttons that are active.
    if (nextBt) nextBt->gameObject().SetActive(mission < Progress::kMissionCount);
    LayOutRow();
    if (mission % 3 == 0 && !Progress::Rated() && GameManager::Manager && GameManager::Manager->rateUs_Panel)
        GameManager::Manager->rateUs_Panel->ShowPanel();
}

void LevelCompletePanel::OffPanel() {
    if (anim_) anim_->Play("Close");
}

void LevelCompletePanel::UnlockNextLevel() {
    Progress::UnlockMissionAfter(GameManager::PlayedMission());
}

void LevelCompletePanel::LayOutRow() {
    std::vector<UiRect*> shown;
    for (const Ref<UiRect>& r : row)
        if (r && r->gameObject().activeSelf()) shown.push_back(r.Get());
    // Half the row's width to the left of centre. At a spacing of 330, three shown buttons land at
    // -330, 0 and 330, and two at -165 and 165. With none shown the loop below does not run, so x
    // is not used.
    float x = -rowSpacing * float(shown.size() - 1) / 2;
    for (UiRect* r : shown) {
        r->anchoredPosition.x = x;
        x += rowSpacing;
    }
}

// money_ becomes the doubled total for display, while only half of it is paid, since ShowPanel
// already paid the first half: 306 shows as 612 and adds 306. The button is then disabled so the
// sum is not doubled again.
void LevelCompletePanel::RewardSuccess() {
    money_ *= 2;
    if (earning) earning->text = "$ " + std::to_string(money_);
    Progress::AddCoins(money_ / 2);
    if (rewardBt) rewardBt->interactable = false;
}

void LevelCompletePanel::NextClick() {
    // The button is hidden after the last mission, where there is nothing to go on to.
    if (!Progress::AdvanceMission(GameManager::PlayedMission())) return;
    SceneManager::LoadScene("Loading");
    PlayClickSound();
}

void LevelCompletePanel::RestartClick() {
    PlayClickSound();
    SceneManager::LoadScene("Loading");
}

void LevelCompletePanel::HomeClick() {
    PlayClickSound();
    Progress::SetCameHome(true);
    SceneManager::LoadScene("Loading_Home");
}

void LevelCompletePanel::DoubleCoinsClick() {
    // Nothing is paid on the click itself; the coins come when the callback runs.
    ShowRewardedVideo(*this, GameManager::MessagePanel(), [this] { RewardSuccess(); });
}

void LevelCompletePanel::Reflect(Fields& f) {
    f("earning", earning);
    f("time", time);
    f("rewardBt", rewardBt);
    f("nextBt", nextBt);
    f("row", row);
    f("rowSpacing", rowSpacing);
    f.Handler("NextClick", &LevelCompletePanel::NextClick);
    f.Handler("RestartClick", &LevelCompletePanel::RestartClick);
    f.Handler("HomeClick", &LevelCompletePanel::HomeClick);
    f.Handler("DoubleCoinsClick", &LevelCompletePanel::DoubleCoinsClick);
}

} // namespace th
