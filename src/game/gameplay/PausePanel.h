#pragma once
// The pause overlay: opening it lets the game run on for 0.7 s (the panel's clip) and then
// stops game time; every way out starts it again and cancels a stop still pending.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"

namespace th {

class PausePanel : public Behaviour {
public:
    Ref<Animation> anim;

    void Start() override;
    void ShowPanel();
    void OffPanel();

    void ResumeClick();
    void RestartClick();
    void HomeClick();
    void BackClick();

    void Reflect(Fields& f) override;

private:
    void TimeScaleZero();
    // Leaving within 0.7 s of opening would otherwise freeze the game after the panel closed.
    void RunAgain();
};

} // namespace th
