#pragma once
// The garage: one bike model at a time with its price and four stat bars, stepped through in
// a ring with Left and Right. The bike on display is stored in "CurrentBike" at once, owned or
// not; the gameplay scene spawns that bike, and the way on (Play) shows only for an owned one,
// Buy and the price only for one that is not.
//
// The arrays are indexed by bike number and are expected to be as long as quadBikes, whose
// models are expected to be hidden in the scene's layout (the first display fills only then).

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace th {

class BuyConfirm_Panel;

class GaragePanel : public Behaviour {
public:
    Ref<Text> priceText;
    Ref<GameObject> playObj;
    Ref<GameObject> buyObj;
    Ref<GameObject> priceObj;
    std::vector<Ref<GameObject>> quadBikes;
    int currentBike = 0;
    std::vector<int> price; // coins
    // Bar fills, 0 (empty) to 1 (full).
    std::vector<float> topSpeedValue;
    std::vector<float> accelerationValue;
    std::vector<float> handlingValue;
    std::vector<float> gripValue;
    Ref<Image> topSpeed;
    Ref<Image> acceleration;
    Ref<Image> handling;
    Ref<Image> grip;
    Ref<Animation> anim; // its own, taken at start
    Ref<BuyConfirm_Panel> buyConfirm;

    // Opens on the bike stored in "CurrentBike".
    void Start() override;
    // Records itself as the open main panel, titles the top bar "Garage", plays "Open" and shows
    // the stored bike again.
    void ShowPanel();
    void OffPanel();
    // Puts currentBike on display; nothing changes if its model is already showing.
    void ShowBike();

    void LeftClick();
    void RightClick();
    // The Buy button: asks on buyConfirm with the shown bike's price; without one, buys at once.
    void AskBuyClick();
    // Buys the shown bike when the balance covers its price (exactly enough will do);
    // otherwise says so on the menu's message panel.
    void BuyClick();
    void PlayClick();
    void BackClick();

    void Reflect(Fields& f) override;

private:
    // "CurrentBike", or bike 0 when the stored index names no model.
    int StoredBike() const;
    void RefreshButtons();
};

} // namespace th
