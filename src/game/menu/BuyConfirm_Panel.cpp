/*
 * Stands between the garage's Buy button and the purchase: it shows the price, and Yes hands over
 * to the garage while No just closes.
 */
#include "game/menu/BuyConfirm_Panel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/menu/GaragePanel.h"
#include "game/shared/ClickSound.h"
#include "game/shared/NumberFormat.h"

namespace th {

void BuyConfirm_Panel::Start() {
    anim = gameObject().GetComponent<Animation>();
}

void BuyConfirm_Panel::ShowPanel(int price) {
    // isOpen follows the request, not the clip, so it is already true while the panel is still
    // opening.
    isOpen = true;
    if (anim) anim->Play("Open");
    if (msgText) msgText->text = "Buy this bike for " + FormatGrouped(price) + " coins?";
}

void BuyConfirm_Panel::OffPanel() {
    isOpen = false;
    if (anim) anim->Play("Close");
}

void BuyConfirm_Panel::YesClick() {
    // Closed first, so that a "not enough coins" message does not appear with the question still
    // open.
    OffPanel();
    if (garage) garage->BuyClick(); // clicks itself
}

void BuyConfirm_Panel::NoClick() {
    OffPanel();
    PlayClickSound();
}

void BuyConfirm_Panel::Reflect(Fields& f) {
    f("msgText", msgText);
    f("garage", garage);
    f.Handler("YesClick", &BuyConfirm_Panel::YesClick);
    f.Handler("NoClick", &BuyConfirm_Panel::NoClick);
}

} // namespace th
