/*
 * Plays the panel's two clips and answers its two buttons. Back starts this panel's closing clip,
 * then reaches the top bar through the hub to bring the main panel back.
 */
#include "game/menu/ShopPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/menu/FreeCoins.h"
#include "game/menu/MainPanel.h"
#include "game/menu/UIManager.h"
#include "game/shared/ClickSound.h"

namespace th {

void ShopPanel::Start() { anim = gameObject().GetComponent<Animation>(); }

void ShopPanel::ShowPanel() {
    if (anim) anim->Play("Open");
}

void ShopPanel::OffPanel() {
    if (anim) anim->Play("Close");
}

void ShopPanel::FreeCashClick() {
    ShowFreeCoinsVideo(*this);
    PlayClickSound();
}

void ShopPanel::BackClick() {
    OffPanel();
    // With no hub or no bar set, Back still plays the closing clip and the click.
    if (MainPanel* bar = UIManager::TopBar()) bar->OpenPanel();
    PlayClickSound();
}

void ShopPanel::Reflect(Fields& f) {
    f.Handler("FreeCashClick", &ShopPanel::FreeCashClick);
    f.Handler("BackClick", &ShopPanel::BackClick);
}

} // namespace th
