// The autopilot drives shipped missions the way a careful player would: along their routes,
// into the finish, with all of the cargo. Each case is its own CTest entry (see
// tests/CMakeLists.txt), so they run side by side.

#include "ShippedGameTest.h"

#include "game/gameplay/ControlPanel.h"
#include "game/gameplay/GameManager.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/Autopilot.h"

namespace th::test {
namespace {

struct Drive {
    int mission;
    const char* mode;
};

class AutopilotTest : public ShippedGameTest, public ::testing::WithParamInterface<Drive> {};

TEST_P(AutopilotTest, CompletesTheMissionWithItsCargo) {
    auto [mission, mode] = GetParam();
    Prefs::SetString(keys::GameMode, mode);
    Prefs::SetInt(keys::Mission, mission);
    Prefs::SetInt(keys::CurrentBike, 0);
    ASSERT_TRUE(engine().OpenScene("Loading"));
    ASSERT_TRUE(UntilScene(mode));
    GameManager& game = *GameManager::Manager;
    game.player->gameObject().AddComponent<vehicle::Autopilot>();
    int failures = 0, completions = 0;
    uint64_t failed = GameManager::Failed.AddListener([&](float) { ++failures; });
    uint64_t completed = GameManager::Completed.AddListener([&](float) { ++completions; });
    // A careful driver needs at most 180 s; the autopilot gets some slack beyond that.
    for (int frame = 0; frame < 240 * 60 && !game.isGameOver; ++frame) Step();
    GameManager::Failed.RemoveListener(failed);
    GameManager::Completed.RemoveListener(completed);
    EXPECT_EQ(completions, 1) << "mission " << mission << " " << mode << " after " << game.controlPanel->timer
                              << " s";
    EXPECT_EQ(failures, 0) << "mission " << mission << " " << mode;
    EXPECT_EQ(Prefs::GetInt(keys::MissionUnlock(mission + 1)), mission < 40 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Missions, AutopilotTest,
                         ::testing::Values(Drive{1, "Day"}, Drive{1, "Night"}, Drive{10, "Day"}, Drive{10, "Night"},
                                           Drive{20, "Day"}, Drive{20, "Night"}, Drive{30, "Day"},
                                           Drive{30, "Night"}, Drive{40, "Day"}, Drive{40, "Night"}),
                         [](const auto& info) {
                             return std::string(info.param.mode) + "_" + std::to_string(info.param.mission);
                         });

} // namespace
} // namespace th::test
