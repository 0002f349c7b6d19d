#pragma once
// The menu's top bar: the title, the coin balance, and the settings, coins and free-coins
// buttons. It records which of the four main panels is open, so that the coins panel can
// close that panel and later bring the same one back.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>

namespace th {

// The four main panels, walked one step at a time: main menu, garage, mode, mission list.
enum class PanelOpen : int32_t { MainMenuPanel = 0, GaragePanel = 1, ModePanel = 2, MissionPanel = 3 };

class MainPanel : public Behaviour {
public:
    Ref<Animation> anim; // its own, taken at start
    Ref<Text> titleTxt;
    Ref<Text> coinsTxt;
    // Written only by the main panels' ShowPanel.
    PanelOpen panelOpen = PanelOpen::MainMenuPanel;

    void Start() override;

    void ShowPanel();
    void OffPanel();
    // Shows "GameCoins": "#,#" from 1 up, the plain number for 0 and below.
    void ShowCoins();
    void ShowTitle(const std::string& title);
    // The top bar and then the main panel of panelOpen open again (the coins panel's Back).
    void OpenPanel();

    void SettingClick();
    void ShopClick();
    void FreeCashClick();

    // The coin text for a balance, as ShowCoins writes it.
    static std::string CoinsText(int balance);

    void Reflect(Fields& f) override;

private:
    // Closes the main panel of panelOpen and leaves panelOpen as it is.
    void PanelOff();
};

} // namespace th
