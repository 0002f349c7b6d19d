#pragma once
// The first main panel of the menu: play (on to the garage), rate this game, and the
// developer's other games. The poster fields belong to the rotating cross-promotion poster.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"

#include <string>

namespace th {

class MainMenuPanel : public Behaviour {
public:
    Ref<Animation> anim; // its own, taken at start
    Ref<GameObject> posterObj;
    Ref<RawImage> posterImage;
    std::string posterLink; // the store address of the game whose poster is shown

    void Start() override;

    // Records itself as the open main panel, titles the top bar "Main Menu", plays "Open".
    void ShowPanel();
    void OffPanel();

    void PlayClick();
    // Opens this game's store page and never asks for a rating again, whether or not it opened.
    void RateUsClick();
    void MoreGameClick();

    void Reflect(Fields& f) override;
};

} // namespace th
