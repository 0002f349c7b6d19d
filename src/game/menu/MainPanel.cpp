/*
 * Drives the menu's top bar and passes open and close requests on to the main panel recorded in
 * panelOpen. That field is only read here: PanelOff uses it to close the panel when the shop
 * opens, and OpenPanel uses it later to bring the same one back. Both find the panels through
 * UIManager and skip one that is not set. Nothing here watches the balance, so the coin text is as
 * fresh as the last ShowCoins call.
 */
#include "game/menu/MainPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/menu/FreeCoins.h"
#include "game/menu/GaragePanel.h"
#include "game/menu/MainMenuPanel.h"
#include "game/menu/MissionPanel.h"
#include "game/menu/ModePanel.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/ShopPanel.h"
#include "game/menu/UIManager.h"
#include "game/shared/ClickSound.h"
#include "game/shared/NumberFormat.h"
#include "game/state/Progress.h"

namespace th {

void MainPanel::Start() {
    anim = gameObject().GetComponent<Animation>();
    ShowCoins();
    // Agrees with panelOpen's initial value, before any main panel has recorded itself.
    ShowTitle("Main Menu");
}

void MainPanel::ShowPanel() {
    if (anim) anim->Play("Open");
}

void MainPanel::OffPanel() {
    if (anim) anim->Play("Close");
}

// A balance of 0 gives "0" and -5 gives "-5"; FormatGrouped takes over from 1 up.
std::string MainPanel::CoinsText(int balance) {
    // "#,#" would print 0 as nothing.
    return balance >= 1 ? FormatGrouped(balance) : std::to_string(balance);
}

void MainPanel::ShowCoins() {
    if (coinsTxt) coinsTxt->text = CoinsText(Progress::Coins());
}

void MainPanel::ShowTitle(const std::string& title) {
    if (titleTxt) titleTxt->text = title;
}

void MainPanel::OpenPanel() {
    UIManager* menu = UIManager::manager.Get();
    if (!menu) return;
    if (menu->mainPanel) menu->mainPanel->ShowPanel();
    // The reopened panel's ShowPanel also sets its own title, which replaces the "Best Deals" left
    // by ShopClick. A new main panel needs a case both here and in PanelOff.
    switch (panelOpen) {
    case PanelOpen::MainMenuPanel:
        if (menu->mainMenuPanel) menu->mainMenuPanel->ShowPanel();
        break;
    case PanelOpen::GaragePanel:
        if (menu->garagePanel) menu->garagePanel->ShowPanel();
        break;
    case PanelOpen::ModePanel:
        if (menu->modePanel) menu->modePanel->ShowPanel();
        break;
    case PanelOpen::MissionPanel:
        if (menu->missionPanel) menu->missionPanel->ShowPanel();
        break;
    }
}

void MainPanel::PanelOff() {
    UIManager* menu = UIManager::manager.Get();
    if (!menu) return;
    switch (panelOpen) {
    case PanelOpen::MainMenuPanel:
        if (menu->mainMenuPanel) menu->mainMenuPanel->OffPanel();
        break;
    case PanelOpen::GaragePanel:
        if (menu->garagePanel) menu->garagePanel->OffPanel();
        break;
    case PanelOpen::ModePanel:
        if (menu->modePanel) menu->modePanel->OffPanel();
        break;
    case PanelOpen::MissionPanel:
        if (menu->missionPanel) menu->missionPanel->OffPanel();
        break;
    }
}

// Closes nothing, unlike ShopClick: the bar and the main panel stay open behind the settings, so
// leaving them needs no OpenPanel.
void MainPanel::SettingClick() {
    if (UIManager::manager && UIManager::manager->settingPanel) UIManager::manager->settingPanel->ShowPanel();
    PlayClickSound();
}

void MainPanel::ShopClick() {
    // The shop has no PanelOpen value. Only the title changes, and panelOpen keeps naming the
    // panel that OpenPanel must restore.
    ShowTitle("Best Deals");
    OffPanel();
    if (UIManager::manager && UIManager::manager->shopPanel) UIManager::manager->shopPanel->ShowPanel();
    PanelOff();
    PlayClickSound();
}

void MainPanel::FreeCashClick() {
    ShowFreeCoinsVideo(*this);
    PlayClickSound();
}

void MainPanel::Reflect(Fields& f) {
    f("titleTxt", titleTxt);
    f("coinsTxt", coinsTxt);
    f.Handler("SettingClick", &MainPanel::SettingClick);
    f.Handler("ShopClick", &MainPanel::ShopClick);
    f.Handler("FreeCashClick", &MainPanel::FreeCashClick);
}

} // namespace th
