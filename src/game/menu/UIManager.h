#pragma once
// The menu scene's hub: the menu's components reach one another through UIManager::manager.
// At load it takes over `manager` and seeds a fresh installation; at start it opens the rate
// prompt when the player has just come home from a mission and has never rated.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace th {

class GaragePanel;
class MainMenuPanel;
class MainPanel;
class MarketingPanel;
class Message_Panel;
class MissionPanel;
class ModePanel;
class RateUs_Panel;
class SettingPanel;
class ShopPanel;

class UIManager : public Behaviour {
public:
    // The hub of the menu scene loaded now. It reads absent once that scene is gone, which is
    // how the services hub tells the menu from a mission.
    static Ref<UIManager> manager;

    // All set in the scene; the hub owns none of them.
    Ref<MainPanel> mainPanel;
    Ref<MainMenuPanel> mainMenuPanel;
    Ref<GaragePanel> garagePanel;
    Ref<ModePanel> modePanel;
    Ref<MissionPanel> missionPanel;
    Ref<SettingPanel> settingPanel;
    Ref<ShopPanel> shopPanel;
    Ref<MarketingPanel> marketingPanel;
    Ref<Message_Panel> message_Panel;
    Ref<RateUs_Panel> rateUs_Panel;

    // At load, so that `manager` is set before any component of the scene starts.
    void Awake() override;
    // The rate prompt: only when "HomeClick" reads 1 and "RateClick" 0; it then clears
    // "HomeClick", so it opens once per return from a mission.
    void Start() override;

    // The loaded menu's top bar, or null outside the menu.
    static MainPanel* TopBar();

    void Reflect(Fields& f) override;
};

} // namespace th
