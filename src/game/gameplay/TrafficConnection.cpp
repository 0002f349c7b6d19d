/*
 * Gives the traffic package two callbacks, so it can reach the game's traffic data without naming
 * the game's types.
 */
#include "game/gameplay/TrafficConnection.h"

#include "game/gameplay/AIContoller.h"
#include "game/gameplay/AITrigger.h"
#include "packages/traffic/TrafficBook.h"

namespace th {

void ConnectTraffic() {
    traffic::TrafficHooks hooks;
    hooks.book = []() -> std::optional<traffic::TrafficBook> {
        // Looked up on each call, so the manager present at that moment is used. The book points
        // at its live members, not copies, and must not outlive it.
        if (!AIContoller::manager) return std::nullopt;
        AIContoller& m = *AIContoller::manager;
        return traffic::TrafficBook{&m.maxVehicles,     &m.maxHumans,       &m.vehiclesTemplates,
                                    &m.humansTemplates, &m.currentVehicles, &m.currentHumans,
                                    m.player.Get()};
    };
    // The vehicle's look-ahead trigger sits on it or on one of its children.
    hooks.brakeRequest = [](const GameObject& agent) -> std::function<bool()> {
        Ref<AITrigger> trigger = agent.GetComponentInChildren<AITrigger>();
        // The trigger is searched for once per vehicle, then its flag is read on each call; a
        // vehicle without one never asks to brake.
        return [trigger] { return trigger && trigger->aiBrake; };
    };
    traffic::Connect(std::move(hooks));
}

} // namespace th
