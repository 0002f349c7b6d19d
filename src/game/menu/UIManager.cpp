#include "game/menu/UIManager.h"

#include "engine/core/Fields.h"
#include "engine/io/Prefs.h"
#include "game/menu/GaragePanel.h"
#include "game/menu/MainMenuPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/Message_Panel.h"
#include "game/menu/MissionPanel.h"
#include "game/menu/ModePanel.h"
#include "game/menu/RateUs_Panel.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/ShopPanel.h"
#include "game/promo/MarketingPanel.h"
#include "game/state/FirstRun.h"
#include "game/state/PrefKeys.h"

namespace th {

Ref<UIManager> UIManager::manager;

void UIManager::Awake() {
    manager = this;
    SeedFirstRun();
}

void UIManager::Start() {
    if (Prefs::GetInt(keys::HomeClick) != 1) return;
    if (Prefs::GetInt(keys::RateClick) != 0) return;
    Prefs::SetInt(keys::HomeClick, 0);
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
