// The shipped scenes' weather presets: a stormy night and a clear day.

#include "ShippedGameTest.h"
#include "StreaksDrawn.h"

#include "engine/render/StreakRenderer.h"
#include "engine/ui/Dropdown.h"
#include "game/state/PrefKeys.h"
#include "packages/weather/WeatherPanel.h"

#include <string>

namespace th::test {
namespace {

// Opens the Night and Day scenes in turn, runs each for three seconds, and holds the weather
// state, the streaks in the scene and the preset dropdown against one flag, night.
class ShippedWeatherTest : public ShippedGameTest {
protected:
    StreaksDrawn drawn;
};

TEST_F(ShippedWeatherTest, TheNightIsStormyAndTheDayStaysClear) {
    for (const char* mode : {"Night", "Day"}) {
        bool night = std::string(mode) == "Night";
        Prefs::SetString(keys::GameMode, mode);
        Prefs::SetInt(keys::Mission, 1);
        ASSERT_TRUE(engine().OpenScene(mode));
        Seconds(3, 1.0 / 60);
        const weather::WeatherState& state = weather::WeatherPanel::current->state();
        EXPECT_EQ(state.rain, night) << mode;
        EXPECT_EQ(state.lightning, night) << mode;
        // The list must hold streaks at night and be empty by day, so the drawn rain has to agree
        // with the state.
        EXPECT_EQ(Find<StreakRenderer>("WeatherEffects")->streaks.empty(), !night) << mode;
        // Night expects entry 4 and full rain, Day entry 0 and none.
        EXPECT_EQ(Find<Dropdown>("Canvas/WeatherPanel/Preset")->value(), night ? 4 : 0) << mode;
        EXPECT_FLOAT_EQ(state.rainIntensity, night ? 1.0f : 0.0f) << mode;
    }
}

} // namespace
} // namespace th::test
