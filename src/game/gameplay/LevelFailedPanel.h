#pragma once
// Shown when cargo is lost: stops the timer, shows the time and no earnings, and offers Next
// (when already unlocked), Restart, Home, Back and one resume after a rewarded video.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace th {

class LevelFailedPanel : public Behaviour {
public:
    Ref<Text> earning;
    Ref<Text> time;
    Ref<Button> nextBt;
    Ref<Button> rewardBt;
    // True while shown.
    bool isOpen = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowPanel(float seconds);
    void OffPanel();
    // The resume video has paid out: the mission continues with fresh cargo, once per scene.
    void ResumeSuccess();

    void NextClick();
    void RestartClick();
    void HomeClick();
    void BackClick();
    void ResumeClick();

    void Reflect(Fields& f) override;

private:
    void GameManager_Failed(float seconds);

    Ref<Animation> anim_;
};

} // namespace th
