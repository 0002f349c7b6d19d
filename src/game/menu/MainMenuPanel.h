#pragma once
// The first main panel of the menu: play (on to the garage), rate this game, the developer's
// other games, and the rotating poster of another game of the makers. The poster shows the
// hub's current picked game, stays at least 3 s, then asks the hub for the next one and keeps
// showing the old image and link until the next image has arrived.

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

    // Takes its animation and starts ShowPoster.
    void Start() override;

    // Records itself as the open main panel, titles the top bar "Main Menu", plays "Open".
    void ShowPanel();
    void OffPanel();

    void PlayClick();
    // Opens this game's store page and never asks for a rating again, whether or not it opened.
    void RateUsClick();
    void MoreGameClick();
    // Opens posterLink.
    void PosterClick();

    // Runs until the panel goes with its scene.
    Routine ShowPoster();

    void Reflect(Fields& f) override;
};

} // namespace th
