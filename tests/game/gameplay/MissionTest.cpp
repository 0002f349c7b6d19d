// A mission from the loading screen to its result, on the shipped scenes and missions.

#include "ShippedGameTest.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ControlPanel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelCompletePanel.h"
#include "game/gameplay/LevelFailedPanel.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/VehicleController.h"

namespace th::test {
namespace {

// Plays missions on the shipped scenes and checks what they leave behind: panel texts, coins,
// unlocks, the timer and the next scene. The stored mode and mission choose what is played, so
// they are written before the loading scene opens. Some tests drive to the finish or make the rig
// fail, while others open a result panel directly to test its buttons and payments. Failure and
// completion are counted through the GameManager's static events, whose listeners are removed
// again by token.
class MissionTest : public ShippedGameTest {
protected:
    // The mode is also the name of the scene to wait for. The preferences must be set before
    // Loading opens, and the wait is split at 2.9 s to prove that the loading screen does not
    // leave early.
    void EnterMission(int mission, const char* mode = "Day") {
        Prefs::SetString(keys::GameMode, mode);
        Prefs::SetInt(keys::Mission, mission);
        ASSERT_TRUE(engine().OpenScene("Loading"));
        Seconds(2.9, 1.0 / 60);
        ASSERT_EQ(engine().activeScene().name(), "Loading") << "the loading screen waits 3 s";
        ASSERT_TRUE(UntilScene(mode, 1));
    }
    // Looked up on every call, so it follows the manager of the scene now loaded; it must not be
    // used before a mission scene is open.
    GameManager& Game() { return *GameManager::Manager; }
    vehicle::VehicleController& Bike() { return *Game().player; }
    // Drives straight at full throttle until the mission ends or `seconds` pass.
    void DriveToFinish(double seconds) {
        // Keeps player input from competing with the throttle and steering written in the loop.
        Bike().humanInput = false;
        // Counts steps, taking 60 to the second: 60 s gives at most 3600. Running out is not
        // reported, so callers check the result themselves.
        for (int i = 0; i < int(seconds * 60) && !Game().isGameOver; ++i) {
            Vector3 to = Game().finishPoint->position() - Bike().transform().position();
            Vector3 local = Bike().transform().InverseTransformDirection(to);
            Bike().controls().throttle = 0.6f;
            // Steers by the sideways share of the way to the finish: 1 m right and 8 m ahead gives
            // 1 / 8 * 2 = 0.25. The floor of 1 on the forward distance prevents a division by zero
            // and a flipped sign when the finish lies beside or behind; 3 m right and 5 m behind
            // gives 6, clamped to full right.
            Bike().controls().steer = std::clamp(local.x / std::max(1.0f, local.z) * 2, -1.0f, 1.0f);
            Step();
        }
    }
    std::string TextAt(const std::string& path) { return Find<Text>(path)->text; }
};

TEST_F(MissionTest, CompletingMissionOnePaysUnlocksAndStopsTheTimer) {
    EnterMission(1);
    ASSERT_TRUE(GameManager::Manager);
    Step();
    // Placed at the first children of the two position parents.
    Transform* start = engine().activeScene().Find("PlayerPositions")->transform().GetChild(0);
    Transform* finish = engine().activeScene().Find("FinishPositions")->transform().GetChild(0);
    EXPECT_LT(Vector3::Distance(Bike().transform().position(), start->position()), 0.2f);
    EXPECT_LT(Vector3::Distance(Game().finishPoint->position(), finish->position()), 0.01f);

    // The cargo arrives 0.2 s after the start, under the trailer, not before.
    EXPECT_FALSE(Game().trollyItems);
    // With the step above this is still short of 0.2 s; the next 0.1 s goes past it.
    Seconds(0.15, 1.0 / 60);
    EXPECT_FALSE(Game().trollyItems);
    Seconds(0.1, 1.0 / 60);
    ASSERT_TRUE(Game().trollyItems);
    EXPECT_EQ(Game().trollyItems->transform().parent(), &Bike().attachedTrailer()->transform());

    Seconds(1, 1.0 / 60); // let the cargo settle
    DriveToFinish(60);
    ASSERT_TRUE(Game().isGameOver);
    auto* complete = Game().levelCompletePanel.Get();
    float timer = Game().controlPanel->timer;
    // The panel cuts the fraction off, so 23.9 s reads "23 Sec", while the reward is worked out
    // from the uncut timer.
    int whole = int(timer);
    EXPECT_EQ(TextAt("Canvas/LevelCompletePanel/Box/Time"), std::to_string(whole) + " Sec");
    int reward = LevelCompletePanel::Reward(1, timer);
    EXPECT_EQ(TextAt("Canvas/LevelCompletePanel/Box/Earning"), "$ " + std::to_string(reward));
    EXPECT_EQ(complete->money(), reward);
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), reward);
    EXPECT_EQ(Prefs::GetInt(keys::MissionUnlock(2)), 1);
    Seconds(1, 1.0 / 60);
    // Exact equality is meant: a single further tick would change the value.
    EXPECT_EQ(Game().controlPanel->timer, timer) << "the timer stopped with the result";
    EXPECT_FALSE(Bike().engineRunning());
}

TEST_F(MissionTest, TheLastMissionStartsAtTheFortiethPositions) {
    EnterMission(40, "Night");
    Step();
    // Children count from 0, so mission 40 stands at index 39.
    Transform* start = engine().activeScene().Find("PlayerPositions")->transform().GetChild(39);
    EXPECT_LT(Vector3::Distance(Bike().transform().position(), start->position()), 0.2f);
}

TEST_F(MissionTest, ResultButtonsLeadWhereTheSceneGraphSays) {
    struct Case {
        const char* handler;
        const char* scene;
        int missionAfter;
        int homeClick;
    };
    for (Case c : {Case{"NextClick", "Loading", 6, 0}, Case{"RestartClick", "Loading", 5, 0},
                   Case{"HomeClick", "Loading_Home", 5, 1}}) {
        // Cleared each round, so that a 1 found afterwards can only come from this round's button.
        Prefs::SetInt(keys::HomeClick, 0);
        EnterMission(5);
        Step();
        auto* panel = Game().levelCompletePanel.Get();
        // Opens the result directly with a time of 30 s, without driving the mission.
        panel->ShowPanel(30);
        if (std::string(c.handler) == "NextClick") panel->NextClick();
        else if (std::string(c.handler) == "RestartClick") panel->RestartClick();
        else panel->HomeClick();
        Step();
        EXPECT_EQ(engine().activeScene().name(), c.scene) << c.handler;
        EXPECT_EQ(Prefs::GetInt(keys::Mission), c.missionAfter) << c.handler;
        EXPECT_EQ(Prefs::GetInt(keys::HomeClick), c.homeClick) << c.handler;
    }
}

// Drops the given cargo items onto the ground beside the trailer, all landing in one step.
void DropOnGround(const std::vector<Rigidbody*>& items, Vector3 beside) {
    // Items are set 0.6 m apart so they do not land on each other, and at the same height and
    // speed so they land together.
    float x = 0;
    for (Rigidbody* item : items) {
        item->transform().SetPosition(beside + Vector3{x, 0.25f, 0});
        item->SetVelocity({0, -2, 0});
        x += 0.6f;
    }
}

TEST_F(MissionTest, LosingCargoFailsOnceAndAResumeContinuesWithFreshCargo) {
    // Set before the mission is entered, as the failed panel's Next button depends on it.
    Prefs::SetInt(keys::MissionUnlock(3), 1);
    EnterMission(2); // two boxes
    int failures = 0;
    // The listener writes to a local variable, which is why the token is kept and used to remove
    // it at the end.
    uint64_t token = GameManager::Failed.AddListener([&](float) { ++failures; });
    Seconds(1.5, 1.0 / 60);
    ASSERT_TRUE(Game().trollyItems);
    auto boxes = Game().trollyItems->GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(boxes.size(), 2u);
    // Worked out once as a fixed point in the world and used again for the second drop.
    Vector3 beside = Bike().attachedTrailer()->transform().position() + Vector3{3, 0, 0};
    DropOnGround(boxes, beside);
    Seconds(0.5, 1.0 / 60);
    // Both boxes hit the ground, yet the mission must fail only for the first.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Game().transform().childCount(), 1) << "only the first fallen item is collected";
    auto* failed = Game().levelFailedPanel.Get();
    EXPECT_TRUE(failed->isOpen);
    EXPECT_EQ(TextAt("Canvas/LevelFailedPanel/Box/Earning"), "$ 0");
    EXPECT_TRUE(Find<Button>("Canvas/LevelFailedPanel/Box/Next")->interactable) << "mission 3 was unlocked";
    EXPECT_FALSE(Bike().engineRunning());
    float stoppedAt = Game().controlPanel->timer;

    // Held as a Ref because that turns false once the object is destroyed, which is how the old
    // cargo is shown to be gone.
    Ref<GameObject> oldCargo = Game().trollyItems;
    failed->ResumeSuccess(); // as the services hub calls it after a video
    Step();
    EXPECT_FALSE(oldCargo);
    EXPECT_EQ(Game().transform().childCount(), 0);
    ASSERT_TRUE(Game().trollyItems);
    EXPECT_EQ(Game().trollyItems->GetComponentsInChildren<Rigidbody>().size(), 2u);
    EXPECT_TRUE(Bike().engineRunning());
    EXPECT_FALSE(Game().isGameOver);
    // A timer begun again from 0 would read about 0.5 here and miss the lower bound; one that had
    // run on during the failure would not be caught by this, as no time passes before the resume.
    Seconds(0.5, 1.0 / 60);
    EXPECT_GT(Game().controlPanel->timer, stoppedAt + 0.4f) << "the timer goes on from where it stopped";
    EXPECT_LT(Game().controlPanel->timer, stoppedAt + 0.6f);

    // One box of the two is enough to fail, and the count of 2 shows that a resume lets the
    // mission fail again.
    DropOnGround({Game().trollyItems->GetComponentsInChildren<Rigidbody>()[0]}, beside);
    Seconds(0.5, 1.0 / 60);
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(failed->isOpen);
    EXPECT_FALSE(Find<Button>("Canvas/LevelFailedPanel/Box/Resume")->interactable) << "one resume per scene";
    GameManager::Failed.RemoveListener(token);
}

TEST_F(MissionTest, AResumedMissionCanStillBeCompleted) {
    EnterMission(1);
    Seconds(1.5, 1.0 / 60);
    DropOnGround(Game().trollyItems->GetComponentsInChildren<Rigidbody>(),
                 Bike().attachedTrailer()->transform().position() + Vector3{3, 0, 0});
    Seconds(0.5, 1.0 / 60);
    ASSERT_TRUE(Game().levelFailedPanel->isOpen);
    Game().levelFailedPanel->ResumeSuccess();
    Seconds(1, 1.0 / 60);
    int completions = 0;
    // Attached only after the resume, so it counts completions of the resumed run alone.
    uint64_t token = GameManager::Completed.AddListener([&](float) { ++completions; });
    DriveToFinish(60);
    GameManager::Completed.RemoveListener(token);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Prefs::GetInt(keys::MissionUnlock(2)), 1);
}

// Over the map's edge there is no ground to land on: the fall ends the mission as a crash does,
// once, and a resume sets the rig back on the route, where it drives on.
TEST_F(MissionTest, FallingOffTheMapsEdgeFailsOnceAndAResumeDrivesOn) {
    Prefs::SetInt(keys::MissionUnlock(36), 1);
    EnterMission(36);
    int failures = 0;
    uint64_t token = GameManager::Failed.AddListener([&](float) { ++failures; });
    Seconds(1.5, 1.0 / 60);
    ASSERT_FALSE(Game().isGameOver) << "the rig stands on the route";
    Vector3 at = Bike().transform().position();
    // Just past the east edge (the ground ends 512 m from the centre), still moving outwards.
    Bike().transform().SetPosition({520, at.y + 1, at.z});
    // Starts 8 m beyond the edge and moves away from it, so the rig cannot come back onto the
    // ground.
    Bike().rigidbody()->SetVelocity({4, 0, 0});
    Seconds(3, 1.0 / 60);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(Game().isGameOver);
    EXPECT_TRUE(Game().levelFailedPanel->isOpen);
    EXPECT_FALSE(Bike().engineRunning());

    Game().levelFailedPanel->ResumeSuccess();
    Seconds(1, 1.0 / 60);
    EXPECT_FALSE(Game().isGameOver);
    EXPECT_LT(Vector3::Distance(Bike().transform().position(), at), 5.0f) << "back where it left the route";
    // Two seconds of driving, not meant to reach the finish, only to show that no second failure
    // follows.
    DriveToFinish(2);
    EXPECT_EQ(failures, 1);
    GameManager::Failed.RemoveListener(token);
}

TEST_F(MissionTest, StoredChoicesOutOfRangeArePlayedInRangeWithAWarning) {
    struct Case {
        int mission, bike, playedMission;
    };
    for (Case c : {Case{0, 0, 1}, Case{41, 9, 40}, Case{-3, -1, 1}}) {
        Prefs::SetInt(keys::CurrentBike, c.bike);
        // Made anew for each case and before the mission is entered, so it counts the warnings
        // given while that mission loads.
        LogCapture log;
        EnterMission(c.mission);
        Step();
        EXPECT_EQ(Game().currentLevel, c.playedMission) << c.mission;
        EXPECT_TRUE(Game().player) << c.bike;
        EXPECT_GE(log.Count(LogLevel::Warning), 1) << c.mission;
    }
}

// The scene plays "Mission" brought into range; the result is the one of the mission played,
// never of the stored number (which may be anything an outside edit left there).
TEST_F(MissionTest, ResultsPayUnlockAndGoOnFromTheMissionPlayed) {
    struct Case {
        int stored, played;
    };
    // INT32_MAX is there because adding 1 to the stored number, instead of to the mission played,
    // would overflow.
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{41, 40}, Case{INT32_MAX, 40}}) {
        // Coins and unlocks from the round before would otherwise add to this one's.
        Prefs::DeleteAll();
        LogCapture quiet;
        EnterMission(c.stored);
        Step();
        auto* complete = Game().levelCompletePanel.Get();
        complete->ShowPanel(30);
        const int reward = LevelCompletePanel::Reward(c.played, 30);
        EXPECT_EQ(complete->money(), reward) << c.stored;
        EXPECT_EQ(Prefs::GetInt(keys::GameCoins), reward) << c.stored;
        std::vector<int> unlocked;
        // Looks past both ends of the valid range, so an unlock worked out from a stored 0 or 41
        // would be found too.
        for (int m = 0; m <= keys::kMissionCount + 2; ++m)
            if (Prefs::HasKey(keys::MissionUnlock(m))) unlocked.push_back(m);
        EXPECT_EQ(unlocked,
                  c.played < keys::kMissionCount ? std::vector<int>{c.played + 1} : std::vector<int>{})
            << c.stored;

        Prefs::SetInt(keys::MissionUnlock(keys::kMissionCount + 1), 1); // left by an outside edit
        auto* failed = Game().levelFailedPanel.Get();
        failed->ShowPanel(30);
        // The stray unlock one past the end must not enable Next after the last mission.
        EXPECT_EQ(failed->nextBt->interactable, c.played < keys::kMissionCount) << c.stored;
        failed->NextClick();
        // A stored 0 is played as 1 and moves on to 2; a stored 41 is played as 40, has nothing to
        // follow and stays 41.
        EXPECT_EQ(Prefs::GetInt(keys::Mission), c.played < keys::kMissionCount ? c.played + 1 : c.stored)
            << c.stored;
    }
}

TEST_F(MissionTest, BackLeavesTheMissionOver) {
    EnterMission(1);
    Seconds(1.5, 1.0 / 60);
    DropOnGround(Game().trollyItems->GetComponentsInChildren<Rigidbody>(),
                 Bike().attachedTrailer()->transform().position() + Vector3{3, 0, 0});
    Seconds(0.5, 1.0 / 60);
    auto* failed = Game().levelFailedPanel.Get();
    ASSERT_TRUE(failed->isOpen);
    // Nothing has unlocked mission 2 in this run, so Next stays off.
    EXPECT_FALSE(Find<Button>("Canvas/LevelFailedPanel/Box/Next")->interactable);
    failed->BackClick();
    EXPECT_FALSE(failed->isOpen);
    EXPECT_TRUE(Game().isGameOver);
    float timer = Game().controlPanel->timer;
    Seconds(1, 1.0 / 60);
    EXPECT_EQ(Game().controlPanel->timer, timer);
}

} // namespace
} // namespace th::test
