#pragma once
// The rate prompt of the menu and of each gameplay scene.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"

namespace th {

class RateUs_Panel : public Behaviour {
public:
    Ref<Animation> anim; // set in the scene
    bool isOpen = false;

    void ShowPanel();
    void OffPanel();
    void CloseClick();
    // Opens this game's store page and never asks again, whether or not the page opened.
    void RateUsClick();

    void Reflect(Fields& f) override;
};

} // namespace th
