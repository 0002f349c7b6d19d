#pragma once
// The pop-up poster of the promoted game: shown once per fetch, when its image arrives while
// the menu is open or, for an image that came before the run's first menu, when that menu
// starts. Tapping the poster opens the promoted game's store page.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture.h"

namespace th {

class MarketingPanel : public Behaviour {
public:
    Ref<Animation> anim; // its own, taken at start
    Ref<RawImage> rawImage;

    // Takes its animation, asks the hub's promotion for the posters that arrive from now on,
    // then shows the early poster if there is one.
    void Start() override;
    // Plays "Open", then shows `texture`.
    void ShowPanel(const Texture& texture);
    void OffPanel();

    // Opens the hub's applinkURL, then closes.
    void PosterClick();
    void BackClick();

    void Reflect(Fields& f) override;
};

} // namespace th
