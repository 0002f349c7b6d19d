#pragma once
// The coins panel: free coins for a rewarded video. It takes the place of the top bar and of
// the open main panel; Back brings both back.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"

namespace th {

class ShopPanel : public Behaviour {
public:
    Ref<Animation> anim; // its own, taken at start

    void Start() override;
    void ShowPanel();
    void OffPanel();

    void FreeCashClick();
    void BackClick();

    void Reflect(Fields& f) override;
};

} // namespace th
