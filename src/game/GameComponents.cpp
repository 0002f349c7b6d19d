#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/Loading.h"
#include "game/flow/Loading_Home.h"
#include "game/flow/Loading_Start.h"
#include "game/gameplay/AIContoller.h"
#include "game/gameplay/AITrigger.h"
#include "game/gameplay/PausePanel.h"
#include "game/gameplay/WeatherSet.h"
#include "game/menu/BGSound.h"
#include "game/menu/Message_Panel.h"
#include "game/menu/NoInternet_Panel.h"
#include "game/menu/RateUs_Panel.h"

namespace th {

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Add<Loading>("Loading");
    registry.Add<Loading_Home>("Loading_Home");
    registry.Add<Loading_Start>("Loading_Start");
    registry.Add<AIContoller>("AIContoller");
    registry.Add<AITrigger>("AITrigger");
    registry.Add<PausePanel>("PausePanel");
    registry.Add<WeatherSet>("WeatherSet");
    registry.Add<BGSound>("BGSound");
    registry.Add<Message_Panel>("Message_Panel");
    registry.Add<NoInternet_Panel>("NoInternet_Panel");
    registry.Add<RateUs_Panel>("RateUs_Panel");
}

} // namespace th
