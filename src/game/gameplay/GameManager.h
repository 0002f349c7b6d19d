#pragma once
// The mission controller of a gameplay scene: builds the mission chosen in the menu, places
// the bike and the finish, loads the cargo, and is the one place where a mission ends.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/RouteFollower.h"
#include "packages/minimap/MiniMap.h"
#include "packages/vehicle/VehicleController.h"

#include <optional>
#include <vector>

namespace th {

class AIContoller;
class ControlPanel;
class LevelCompletePanel;
class LevelFailedPanel;
class Message_Panel;
class PausePanel;
class RateUs_Panel;

// The result events carry the HUD's elapsed seconds.
class LevelComplete : public Event<float> {};
class LevelFailed : public Event<float> {};

class GameManager : public Behaviour {
public:
    static Ref<GameManager> Manager;
    static LevelComplete Completed;
    static LevelFailed Failed;

    // The mission this gameplay scene plays: `currentLevel`, which is "Mission" brought into
    // range. What a mission pays and unlocks comes from here, never from the key, which may hold
    // anything. Without a controller, "Mission" brought into range the same way.
    static int PlayedMission();
    // The loaded mission's message panel, or none outside a mission.
    static Ref<Message_Panel> MessagePanel();

    Ref<Transform> finishPoint;
    Ref<Transform> playerPositionsParent;
    Ref<Transform> finishPointPositionsParent;
    Ref<vehicle::VehicleController> player;
    Ref<minimap::MiniMap> miniMap;
    int currentLevel = 1;
    Ref<AIContoller> aIContoller;
    Ref<GameObject> trollyItems;
    Ref<ControlPanel> controlPanel;
    Ref<PausePanel> pausePanel;
    Ref<LevelCompletePanel> levelCompletePanel;
    Ref<LevelFailedPanel> levelFailedPanel;
    Ref<Message_Panel> message_Panel;
    Ref<RateUs_Panel> rateUs_Panel;
    bool isGameOver = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // Whether the player drives now: the mission runs and time is not stopped by the pause
    // panel or a video. The arrows steer then, so they move no keyboard focus.
    bool Driving() const;
    // Ends the mission once: freezes the bike and its trailer and raises Completed or Failed.
    // A given child (a fallen cargo item) is moved under this controller even when over.
    void GameOver(bool isCompleted, Transform* child);
    // Continues a failed mission: the rig set back on its wheels on the route, then a fresh
    // load of cargo, the engine on and the timer on.
    void ResumeGame();
    // Metres along the mission's route the bike had reached at the last fixed step of play;
    // negative before the first.
    float routeReached() const { return routeFollower_.progress(); }

    void Reflect(Fields& f) override;

private:
    Routine AddTrollyItems();
    void LoadCargo();
    void SetRigOnRoute();
    // The bike or its trailer is below all of the ground: over the map's edge, falling for ever.
    bool FellOffTheMap() const;

    RouteFollower routeFollower_;
    std::optional<float> lowestGround_;
    // The trailer's place under the bike as the prefab has it: straight behind.
    Vector3 trailerRestPosition_;
    Quaternion trailerRestRotation_;

    std::vector<Ref<Transform>> playerPositions_;
    std::vector<Ref<Transform>> finishPointPositions_;
};

} // namespace th
