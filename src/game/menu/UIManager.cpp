/*
 * Publishes itself as the scene's hub at load, then decides at start whether the rate prompt
 * opens. Awake has to come first, since TopBar answers null until the hub is set.
 */
#include "game/menu/UIManager.h"

#include "engine/core/Fields.h"
#include "game/menu/GaragePanel.h"
#include "game/menu/MainMenuPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/MarketingPanel.h"
#include "game/menu/MissionPanel.h"
#include "game/menu/ModePanel.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/ShopPanel.h"
#include "game/shared/Message_Panel.h"
#include "game/shared/RateUs_Panel.h"
#include "game/state/FirstRun.h"
#include "game/state/Progress.h"

namespace th {

Ref<UIManager> UIManager::manager;

void UIManager::Awake() {
    manager = this;
    SeedFirstRun();
}

void UIManager::Start() {
    if (!Progress::CameHome()) return;
    if (Progress::Rated()) return;
    // Reached only when both flags call for the prompt, so a player who has rated keeps the
    // came-home flag set. Clearing it here uses up the return even when no rate panel is set.
    Progress::SetCameHome(false);
    if (rateUs_Panel) rateUs_Panel->ShowPanel();
}

MainPanel* UIManager::TopBar() { return manager ? manager->mainPanel.Get() : nullptr; }

void UIManager::Reflect(Fields& f) {
    f("mainPanel", mainPanel);
    f("mainMenuPanel", mainMenuPanel);
    f("garagePanel", garagePanel);
    f("modePanel", modePanel);
    f("missionPanel", missionPanel);
    f("settingPanel", settingPanel);
    f("shopPanel", shopPanel);
    f("marketingPanel", marketingPanel);
    f("message_Panel", message_Panel);
    f("rateUs_Panel", rateUs_Panel);
}

} // namespace th
