#include "game/gameplay/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiNavigator.h"
#include "game/gameplay/AIContoller.h"
#include "game/gameplay/ControlPanel.h"
#include "game/gameplay/LevelCompletePanel.h"
#include "game/gameplay/LevelFailedPanel.h"
#include "game/gameplay/LowestGround.h"
#include "game/gameplay/PausePanel.h"
#include "game/gameplay/QuadBike.h"
#include "game/shared/BGSound.h"
#include "game/shared/Message_Panel.h"
#include "game/shared/RateUs_Panel.h"
#include "game/state/Progress.h"
#include "packages/vehicle/Route.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace th {

Ref<GameManager> GameManager::Manager;
LevelComplete GameManager::Completed;
LevelFailed GameManager::Failed;

namespace {

// What makes a bike prefab unplayable, or "" for a good one. The vehicle has logged a missing
// body already, but without one the mission can neither be driven nor stopped.
std::string BikeProblem(const vehicle::VehicleController* bike) {
    if (!bike) return "the bike has no VehicleController";
    if (!bike->rigidbody()) return "the bike's VehicleController has no Rigidbody";
    if (bike->attachedTrailer() && !bike->attachedTrailer()->rigidbody())
        return "the bike's Trailer has no Rigidbody";
    return "";
}

// A mission that cannot be played is a content error, as a scene that does not match the code:
// say why and stop with exit code 2.
void StopMission(const std::string& why) {
    Log::Error(why);
    Engine::Current().Quit(2);
}

// The height of the solid ground (terrain, a ramp, a log) under `at`, passing through bodies (the
// wrecked rig itself, fallen cargo, traffic); `at.y` when there is none within reach.
float GroundBelow(Vector3 at) {
    constexpr float kAbove = 3, kReach = 10;
    Vector3 from = at + Vector3{0, kAbove, 0};
    RaycastHit hit;
    for (int tries = 0; tries < 8 && Physics::Raycast(from, {0, -1, 0}, kReach, hit); ++tries) {
        if (!hit.rigidbody) return hit.point.y;
        from = hit.point + Vector3{0, -0.01f, 0};
    }
    return at.y;
}

// As a mission's start: the rig is set this far above the ground and settles onto its wheels.
constexpr float kPlacingLift = 0.05f;

} // namespace

Ref<Message_Panel> GameManager::MessagePanel() {
    return Manager ? Manager->message_Panel : Ref<Message_Panel>{};
}

int GameManager::PlayedMission() {
    if (Manager) return Manager->currentLevel;
    return Progress::Mission();
}

void GameManager::Awake() {
    currentLevel = Progress::Mission();
    Manager = this;
    // A mission entered straight from the command line has not passed the menu, which applies
    // the stored control type.
    if (std::optional<vehicle::MobileController> stored = Progress::Controller())
        vehicle::VehicleSettings::Instance()->mobileController = *stored;
    if (UiNavigator* navigator = UiNavigator::Current())
        navigator->SetAllowed([manager = Ref<GameManager>(this)] { return !manager || !manager->Driving(); });
    for (int i = 0; playerPositionsParent && i < playerPositionsParent->childCount(); ++i)
        playerPositions_.push_back(playerPositionsParent->GetChild(i));
    for (int i = 0; finishPointPositionsParent && i < finishPointPositionsParent->childCount(); ++i)
        finishPointPositions_.push_back(finishPointPositionsParent->GetChild(i));

    // The mission's route and scenery: without it there is nothing to drive to. The load has
    // logged the file and why; stop as for any content error rather than play on.
    const std::string level = "LevelMode/Level_" + std::to_string(currentLevel);
    if (Prefab prefab = Resources::Load(level); !prefab || !Instantiate(prefab)) {
        StopMission("Mission " + std::to_string(currentLevel) + " cannot start without its level " + level);
        return;
    }

    int bike = Progress::Bike();
    const std::string bikePath = "QuadBikes/QuadBike_" + std::to_string(bike);
    GameObject* copy = Instantiate(Resources::Load(bikePath));
    if (!copy) return; // the engine has logged why
    player = copy->GetComponent<vehicle::VehicleController>();
    // The bikes are the vehicle package's; the finish test is the game's own part of them.
    if (!copy->GetComponent<QuadBike>()) copy->AddComponent<QuadBike>();
    // A content error like a scene that does not match the code: the game stops with exit code
    // 2 naming the file, and nothing here touches the broken bike again.
    if (std::string problem = BikeProblem(player.Get()); !problem.empty()) {
        player = nullptr;
        StopMission("Cannot use " + Engine::Current().contentDir() + "/resources/" + bikePath +
                    ".json: " + problem);
        return;
    }
    if (vehicle::Trailer* trailer = player->attachedTrailer()) {
        trailerRestPosition_ = trailer->transform().localPosition();
        trailerRestRotation_ = trailer->transform().localRotation();
    }
    if (miniMap) miniMap->SetTarget(&player->gameObject());
    if (aIContoller) aIContoller->player = &player->transform();
}

void GameManager::Start() {
    size_t index = size_t(currentLevel - 1);
    if (finishPoint && index < finishPointPositions_.size() && finishPointPositions_[index]) {
        finishPoint->SetPosition(finishPointPositions_[index]->position());
        finishPoint->SetRotation(finishPointPositions_[index]->rotation());
    }
    if (player && index < playerPositions_.size() && playerPositions_[index]) {
        player->transform().SetPosition(playerPositions_[index]->position());
        player->transform().SetRotation(playerPositions_[index]->rotation());
    }
    if (const Scene* scene = gameObject().scene()) lowestGround_ = LowestGround(*scene);
    StartRoutine(AddTrollyItems());
    if (Progress::MusicOn() && BGSound::Instance) {
        BGSound::Instance->SplashMusicStop();
        BGSound::Instance->GamePlayMusicPlay();
    }
}

Routine GameManager::AddTrollyItems() {
    co_await WaitForSeconds{0.2f};
    LoadCargo();
}

void GameManager::LoadCargo() {
    if (!player || !player->attachedTrailer()) return;
    // Each item's Cargo behaviour gives it the trailer's motion as it wakes.
    trollyItems = Instantiate(Resources::Load("LevelItems/Level " + std::to_string(currentLevel) + " Items"),
                              &player->attachedTrailer()->transform());
}

void GameManager::FixedUpdate() {
    const vehicle::Route* route = vehicle::Route::Current();
    if (isGameOver || !player) return;
    if (FellOffTheMap()) {
        GameOver(false, nullptr);
        return;
    }
    if (route && route->points().size() >= 2) routeFollower_.Follow(*route, player->transform().position());
}

bool GameManager::FellOffTheMap() const {
    // A few metres of slack: a wheel may dip below a sample where the ground is coarse.
    constexpr float kBelow = 5;
    if (!lowestGround_) return false;
    auto below = [&](const Transform& t) { return t.position().y < *lowestGround_ - kBelow; };
    const vehicle::Trailer* trailer = player->attachedTrailer();
    return below(player->transform()) || (trailer && below(trailer->transform()));
}

void GameManager::OnDestroy() {
    if (UiNavigator* navigator = UiNavigator::Current()) navigator->SetAllowed(nullptr);
}

bool GameManager::Driving() const {
    return !isGameOver && Time::TimeScale() > 0;
}

void GameManager::GameOver(bool isCompleted, Transform* child) {
    if (child) child->SetParent(&transform());
    if (isGameOver) return;
    isGameOver = true;
    if (player) {
        player->ToggleEngine();
        player->rigidbody()->SetVelocity(Vector3::Zero());
        if (vehicle::Trailer* trailer = player->attachedTrailer()) {
            Rigidbody* body = trailer->rigidbody();
            body->SetVelocity(Vector3::Zero());
            body->SetIsKinematic(true);
            body->SetIsKinematic(false);
        }
        // The cargo still aboard stays where it is: stopping the rig dead would throw it forward.
        if (trollyItems)
            for (Rigidbody* item : trollyItems->GetComponentsInChildren<Rigidbody>()) {
                item->SetVelocity(Vector3::Zero());
                item->SetAngularVelocity(Vector3::Zero());
            }
    }
    float seconds = controlPanel ? controlPanel->timer : 0;
    if (isCompleted) Completed.Invoke(seconds);
    else Failed.Invoke(seconds);
}

void GameManager::SetRigOnRoute() {
    const vehicle::Route* route = vehicle::Route::Current();
    if (!player || !route || route->points().size() < 2) return;
    float along = std::clamp(routeFollower_.progress(), 0.0f, route->length());
    Vector3 at = route->PointAt(along);
    at.y = GroundBelow(at) + kPlacingLift;
    Vector3 ahead = RouteFollower::Direction(*route, along);
    float yaw = std::atan2(ahead.x, ahead.z) * kRadToDeg;
    player->transform().SetPositionAndRotation(at, Quaternion::Euler({0, yaw, 0}));
    player->rigidbody()->SetVelocity(Vector3::Zero());
    player->rigidbody()->SetAngularVelocity(Vector3::Zero());
    if (vehicle::Trailer* trailer = player->attachedTrailer()) {
        trailer->transform().SetLocalPosition(trailerRestPosition_);
        trailer->transform().SetLocalRotation(trailerRestRotation_);
        trailer->rigidbody()->SetVelocity(Vector3::Zero());
        trailer->rigidbody()->SetAngularVelocity(Vector3::Zero());
    }
}

void GameManager::ResumeGame() {
    // Before the new cargo, which takes the trailer's motion as it wakes: a rig left on its
    // side, or with the trailer folded against the bike, could not go on.
    SetRigOnRoute();
    if (trollyItems) Destroy(trollyItems.Get());
    LoadCargo();
    if (player) player->ToggleEngine();
    for (int i = 0; i < transform().childCount(); ++i) Destroy(&transform().GetChild(i)->gameObject());
    isGameOver = false;
    if (controlPanel) controlPanel->StartRoutine(controlPanel->TimerRoutine());
}

void GameManager::Reflect(Fields& f) {
    f("finishPoint", finishPoint);
    f("playerPositionsParent", playerPositionsParent);
    f("finishPointPositionsParent", finishPointPositionsParent);
    f("miniMap", miniMap);
    f("aIContoller", aIContoller);
    f("controlPanel", controlPanel);
    f("pausePanel", pausePanel);
    f("levelCompletePanel", levelCompletePanel);
    f("levelFailedPanel", levelFailedPanel);
    f("message_Panel", message_Panel);
    f("rateUs_Panel", rateUs_Panel);
}

} // namespace th
