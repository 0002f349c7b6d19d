/*
 * Fills the component registry with the game's types, pairing each class with a text name, and
 * then connects the traffic package. The includes are needed because the registry's Add template
 * is given the class itself. A new component needs both its include and an Add line here.
 */
#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/FirebaseInit.h"
#include "game/flow/Loading.h"
#include "game/flow/Loading_Home.h"
#include "game/flow/Loading_Start.h"
#include "game/gameplay/AIContoller.h"
#include "game/gameplay/AITrigger.h"
#include "game/gameplay/CargoThump.h"
#include "game/gameplay/CargoWarning.h"
#include "game/gameplay/ControlPanel.h"
#include "game/gameplay/DestroyGameObject.h"
#include "game/gameplay/DrawLines.h"
#include "game/gameplay/DriverPoseControl.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ItemCollision.h"
#include "game/gameplay/LevelCompletePanel.h"
#include "game/gameplay/LevelFailedPanel.h"
#include "game/gameplay/PausePanel.h"
#include "game/gameplay/QuadBike.h"
#include "game/gameplay/RouteGuide.h"
#include "game/gameplay/ScaleView.h"
#include "game/gameplay/SpeedReadout.h"
#include "game/gameplay/TrafficConnection.h"
#include "game/gameplay/WeatherSet.h"
#include "game/menu/BuyConfirm_Panel.h"
#include "game/menu/GaragePanel.h"
#include "game/menu/MainMenuPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/MarketingPanel.h"
#include "game/menu/MissionPanel.h"
#include "game/menu/MissionView.h"
#include "game/menu/ModePanel.h"
#include "game/menu/Quit_Panel.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/ShopPanel.h"
#include "game/menu/UIManager.h"
#include "game/services/GoogleMobileAdsDemoScript.h"
#include "game/shared/BGSound.h"
#include "game/shared/Message_Panel.h"
#include "game/shared/NoInternet_Panel.h"
#include "game/shared/RateUs_Panel.h"

namespace th {

// Scene files draw their components from this registry, so it has to be filled before a scene that
// uses these types is loaded. Each name is added once and repeats the class name exactly,
// underscores included.
void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Add<FirebaseInit>("FirebaseInit");
    // The three loading screens are added but their base, LoadingScreen, is not: its NextScene is
    // pure virtual, so no object of it can be created.
    registry.Add<Loading>("Loading");
    registry.Add<Loading_Home>("Loading_Home");
    registry.Add<Loading_Start>("Loading_Start");
    // The string follows the spelling of the class. Changing either one alone still compiles, but
    // a changed string no longer matches scenes that use the old name.
    registry.Add<AIContoller>("AIContoller");
    registry.Add<AITrigger>("AITrigger");
    registry.Add<ControlPanel>("ControlPanel");
    registry.Add<SpeedReadout>("SpeedReadout");
    registry.Add<DestroyGameObject>("DestroyGameObject");
    registry.Add<DrawLines>("DrawLines");
    registry.Add<DriverPoseControl>("DriverPoseControl");
    registry.Add<GameManager>("GameManager");
    registry.Add<ItemCollision>("ItemCollision");
    registry.Add<CargoThump>("CargoThump");
    registry.Add<CargoWarning>("CargoWarning");
    registry.Add<LevelCompletePanel>("LevelCompletePanel");
    registry.Add<LevelFailedPanel>("LevelFailedPanel");
    registry.Add<PausePanel>("PausePanel");
    registry.Add<QuadBike>("QuadBike");
    registry.Add<RouteGuide>("RouteGuide");
    registry.Add<ScaleView>("ScaleView");
    registry.Add<WeatherSet>("WeatherSet");
    registry.Add<BGSound>("BGSound");
    registry.Add<GaragePanel>("GaragePanel");
    registry.Add<MainMenuPanel>("MainMenuPanel");
    registry.Add<MainPanel>("MainPanel");
    registry.Add<Message_Panel>("Message_Panel");
    registry.Add<Quit_Panel>("Quit_Panel");
    registry.Add<BuyConfirm_Panel>("BuyConfirm_Panel");
    registry.Add<MissionPanel>("MissionPanel");
    registry.Add<MissionView>("MissionView");
    registry.Add<ModePanel>("ModePanel");
    registry.Add<NoInternet_Panel>("NoInternet_Panel");
    registry.Add<RateUs_Panel>("RateUs_Panel");
    registry.Add<SettingPanel>("SettingPanel");
    registry.Add<ShopPanel>("ShopPanel");
    registry.Add<UIManager>("UIManager");
    registry.Add<MarketingPanel>("MarketingPanel");
    registry.Add<GoogleMobileAdsDemoScript>("GoogleMobileAdsDemoScript");
    // Not a registration: it takes no registry and adds no name here. It sits in this function so
    // that one call sets up both the component types and the game's side of the traffic package.
    ConnectTraffic();
}

} // namespace th
