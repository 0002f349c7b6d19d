#pragma once
// The mode choice between the garage and the mission list: day or night, stored as the
// gameplay scene's name in "GameMode".

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"

namespace th {

class ModePanel : public Behaviour {
public:
    Ref<Animation> anim; // its own, taken at start

    void Start() override;
    // Records itself as the open main panel, titles the top bar "Select Mode", plays "Open".
    void ShowPanel();
    void OffPanel();

    // Both open the mission list first and then store the mode.
    void DayClick();
    void NightClick();
    void BackClick();

    void Reflect(Fields& f) override;

private:
    void Choose(const char* mode);
};

} // namespace th
