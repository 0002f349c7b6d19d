#pragma once
// Buying a bike asks first: the garage's Buy button opens this panel with the bike's price, Yes
// goes on to the garage's purchase and No (or Escape) closes it with nothing spent.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace th {

class GaragePanel;

class BuyConfirm_Panel : public Behaviour {
public:
    Ref<Animation> anim; // its own, taken at start
    Ref<Text> msgText;
    Ref<GaragePanel> garage;
    bool isOpen = false;

    void Start() override;
    // Opens with the question for a bike of `price` coins.
    void ShowPanel(int price);
    void OffPanel();

    // Closes and buys through the garage, which checks the balance itself.
    void YesClick();
    void NoClick();

    void Reflect(Fields& f) override;
};

} // namespace th
