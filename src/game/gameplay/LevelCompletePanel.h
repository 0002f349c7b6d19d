#pragma once
// Shown when the mission is completed: stops the timer, shows the time and the coins earned,
// pays them, unlocks the next mission and may open the rate prompt. After mission 40 there is
// no next mission, so its Next button is hidden and the rest of the bottom row closes up.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace th {

class LevelCompletePanel : public Behaviour {
public:
    Ref<Text> earning;
    Ref<Text> time;
    Ref<Button> rewardBt;
    Ref<Button> nextBt;
    // The bottom row, left to right: its shown buttons are centred, rowSpacing apart (centre to
    // centre, reference pixels), so a hidden one leaves no hole.
    std::vector<Ref<UiRect>> row;
    float rowSpacing = 330;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowPanel(float seconds);
    void OffPanel();
    // The double-coins video has paid out: pays the reward once more.
    void RewardSuccess();

    void NextClick();
    void RestartClick();
    void HomeClick();
    void DoubleCoinsClick();

    // Coins for a mission completed in `seconds`: m x 100 plus m x 100 / whole seconds.
    static int Reward(int mission, float seconds);
    int money() const { return money_; }

    void Reflect(Fields& f) override;

private:
    void GameManager_Completed(float seconds);
    void UnlockNextLevel();
    void LayOutRow();

    Ref<Animation> anim_;
    int money_ = 0;
};

} // namespace th
