// The autopilot drives the shipped missions the way a careful player would: along their
// routes, into the finish, with all of the cargo.

#include "ShippedGameTest.h"

#include "game/gameplay/ControlPanel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelFailedPanel.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/Autopilot.h"

namespace th::test {
namespace {

// Each parameter is a mission number, played from the loading scene to its end with an autopilot
// added to the player's vehicle. The outcome is read from the completed and failed events and from
// the unlock stored for the next mission.
class AutopilotTest : public ShippedGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotTest, CompletesTheMissionWithItsCargo) {
    int mission = GetParam();
    Prefs::SetString(keys::GameMode, mission % 2 ? "Day" : "Night");
    Prefs::SetInt(keys::Mission, mission);
    // The remainder varies the bike: missions 1, 2, 8 and 15 ride bikes 1, 2, 0 and 3.
    Prefs::SetInt(keys::CurrentBike, mission % 4);
    ASSERT_TRUE(engine().OpenScene("Loading"));
    ASSERT_TRUE(UntilScene(mission % 2 ? "Day" : "Night"));
    GameManager& game = *GameManager::Manager;
    game.player->gameObject().AddComponent<vehicle::Autopilot>();
    int failures = 0, completions = 0;
    uint64_t failed = GameManager::Failed.AddListener([&](float) { ++failures; });
    uint64_t completed = GameManager::Completed.AddListener([&](float) { ++completions; });
    // Gives up after 180 s of game time, in which case no completion is counted.
    for (int frame = 0; frame < 180 * 60 && !game.isGameOver; ++frame) Step();
    // The listeners refer to local counters, so they must be removed before the test returns.
    GameManager::Failed.RemoveListener(failed);
    GameManager::Completed.RemoveListener(completed);
    EXPECT_EQ(completions, 1) << "mission " << mission << " after " << game.controlPanel->timer << " s";
    EXPECT_EQ(failures, 0) << "mission " << mission;
    // Mission 40 is the last, so no unlock may be stored for a mission 41.
    EXPECT_EQ(Prefs::GetInt(keys::MissionUnlock(mission + 1)), mission < 40 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Missions, AutopilotTest, ::testing::Values(1, 2, 8, 15, 22, 29, 36, 40));

} // namespace
} // namespace th::test
