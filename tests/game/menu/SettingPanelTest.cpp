/*
 * Checks that the settings panel turns stored preferences into toggle states, a quality label, a
 * control type and menu music, and that using its controls stores the new values. The fixture
 * writes one small scene in which the toggles and the quality button call handlers on the Settings
 * object, so a change made in a test takes the same path as a player's. Preferences must be set
 * before Open, since the panel reads them as the scene starts. The music holder, the vehicle
 * settings and the quality choice are shared statics, so they are put into a known state before
 * they are relied on.
 */
#include "GameFixture.h"

#include "engine/render/QualityChoice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/SettingPanel.h"
#include "game/shared/BGSound.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/VehicleSettings.h"

#include <cctype>

namespace th::test {
namespace {

using vehicle::MobileController;
using vehicle::VehicleSettings;

class SettingPanelTest : public GameTest {
protected:
    SettingPanelTest() {
        BGSound::Instance = nullptr;
        // Shared by the whole process: a control type left by an earlier test would otherwise
        // still be set.
        VehicleSettings::Instance()->Reset();
        // Builds the JSON of one toggle whose change calls the named handler on Settings. With
        // group set it also joins the group on Settings/Controls, which switches the other control
        // toggles off when one goes on.
        auto toggle = [](const char* name, const char* handler, bool group) {
            return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Toggle")" +
                   (group ? R"(, "group": "Settings/Controls")" : "") + R"(, "onValueChanged": [{"target": "Settings", "handler": ")" +
                   handler + R"("}]}]})";
        };
        // The control toggles' group may be all off, so an unknown stored type can leave them so.
        WriteScene(
            "Menu",
            std::string(R"({"objects": [{"prefab": "Audio/MusicHolder"},
            {"name": "Settings", "components": [{"type": "SettingPanel", "soundToggle": "Settings/Sound",
                "musicToggle": "Settings/Music", "tiltToggle": "Settings/Controls/Tilt",
                "steeringToggle": "Settings/Controls/Steering", "arrowToggle": "Settings/Controls/Arrow",
                "qualityLabel": "Settings/Picture/Value"}],
             "children": [)") +
                toggle("Sound", "SoundToggleChange", false) + "," +
                toggle("Music", "MusicToggleChange", false) +
                R"(, {"name": "Picture",
                "components": [{"type": "Button", "onClick": [{"target": "Settings", "handler": "QualityClick"}]}],
                "children": [{"name": "Value", "components": [{"type": "Text", "text": "?"}]}]})" +
                R"(, {"name": "Controls", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}], "children": [)" +
                toggle("Tilt", "TiltToggleChange", true) + "," +
                toggle("Steering", "SteeringToggleChange", true) + "," +
                toggle("Arrow", "ArrowToggleChange", true) + "]}]}]}");
        // The scene names the music holder as a prefab, so the shipped file has to be in the
        // test's content before Open. copy_file throws if the target already exists, so the
        // directory must start without it.
        std::filesystem::create_directories(content / "resources/Audio");
        std::filesystem::copy_file(ShippedContent() + "/resources/Audio/MusicHolder.json",
                                   content / "resources/Audio/MusicHolder.json");
    }
    bool On(const std::string& path) { return Find<Toggle>(path)->isOn(); }
    std::string QualityShown() { return Find<Text>("Settings/Picture/Value")->text; }
    // May be called again within a test: the scene is opened anew and the panel reads the store
    // once more.
    void Open() {
        ASSERT_TRUE(engine().OpenScene("Menu"));
        Step();
    }
};

TEST_F(SettingPanelTest, AFreshStoreGivesSoundMusicAndArrowsOnAndTheMenuMusic) {
    // Set to something other than the expected result, so that TouchScreen below can only come
    // from the panel applying the missing type as arrows.
    VehicleSettings::Instance()->mobileController = MobileController::Gyro;
    Open();
    EXPECT_TRUE(On("Settings/Sound"));
    EXPECT_TRUE(On("Settings/Music"));
    EXPECT_TRUE(On("Settings/Controls/Arrow"));
    EXPECT_FALSE(On("Settings/Controls/Steering"));
    EXPECT_FALSE(On("Settings/Controls/Tilt"));
    EXPECT_EQ(VehicleSettings::Instance()->mobileController, MobileController::TouchScreen);
    EXPECT_TRUE(BGSound::Instance->splashMusic->isPlaying());
}

TEST_F(SettingPanelTest, AStoredControlTypeIsAppliedAndAnUnknownOneLeavesThePackageAlone) {
    struct Case {
        int controller;
        MobileController before, after;
        const char* on; // the control toggle that is on, or ""
    };
    // In the first two cases the package starts on a type other than the expected one, so a panel
    // that did nothing would fail. Type 7 matches no toggle: Joystick has to survive, and the
    // empty name leaves all three toggles expected off.
    for (Case c : {Case{1, MobileController::TouchScreen, MobileController::SteeringWheel, "Steering"},
                   Case{2, MobileController::TouchScreen, MobileController::Gyro, "Tilt"},
                   Case{7, MobileController::Joystick, MobileController::Joystick, ""}}) {
        Prefs::SetInt(keys::Controller, c.controller);
        VehicleSettings::Instance()->mobileController = c.before;
        Open();
        EXPECT_EQ(VehicleSettings::Instance()->mobileController, c.after) << c.controller;
        for (const char* name : {"Tilt", "Steering", "Arrow"})
            EXPECT_EQ(On(std::string("Settings/Controls/") + name), std::string(name) == c.on) << c.controller << name;
        EXPECT_EQ(Prefs::GetInt(keys::Controller), c.controller) << "loading writes nothing new";
    }
}

TEST_F(SettingPanelTest, TogglesStoreTheirInvertedValuesAndDriveTheMusic) {
    Open();
    auto* music = Find<Toggle>("Settings/Music");
    AudioSource& menuMusic = *BGSound::Instance->splashMusic;
    // On is stored as 0 and off as 1, which is why a missing key, read as 0, means on.
    music->SetIsOn(false);
    EXPECT_EQ(Prefs::GetInt(keys::Music), 1);
    EXPECT_FALSE(menuMusic.isPlaying());
    music->SetIsOn(true);
    EXPECT_EQ(Prefs::GetInt(keys::Music), 0);
    EXPECT_TRUE(menuMusic.isPlaying());
    // The size of the whole log is compared, so a stop or any other audio call would show as well
    // as a second play.
    size_t plays = audio().calls().size();
    Find<SettingPanel>("Settings")->MusicToggleChange(true); // on while playing: no restart
    EXPECT_EQ(audio().calls().size(), plays);

    Find<Toggle>("Settings/Sound")->SetIsOn(false);
    EXPECT_EQ(Prefs::GetInt(keys::Sound), 1);

    // Switching Steering on makes the group switch Arrow off, and that runs the arrow handler too.
    // If it stored its own type on false, the 1 could be overwritten by 0.
    Find<Toggle>("Settings/Controls/Steering")->SetIsOn(true);
    EXPECT_EQ(Prefs::GetInt(keys::Controller), 1) << "the arrow toggle going off writes nothing";
    EXPECT_FALSE(On("Settings/Controls/Arrow"));
    EXPECT_EQ(VehicleSettings::Instance()->mobileController, MobileController::SteeringWheel);
}

// The button shows the stored quality, and each press stores the next one, round again, and
// hands it to the renderer.
TEST_F(SettingPanelTest, TheQualityButtonShowsTheStoredOneAndStepsRoundStoringEach) {
    struct Case {
        const char* stored; // nullptr: missing
        const char* shown;
        std::vector<std::string> presses; // what the label shows, and the save holds, after each
    };
    // The order is AUTO, LOW, MEDIUM, HIGH and back to AUTO. The first case goes one press past
    // the full round. An unknown name such as "ultra" counts as AUTO, so its next step is LOW.
    const Case cases[] = {
        {nullptr, "AUTO", {"LOW", "MEDIUM", "HIGH", "AUTO", "LOW"}},
        {"medium", "MEDIUM", {"HIGH", "AUTO"}},
        {"ultra", "AUTO", {"LOW"}},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetString(keys::Quality, c.stored);
        // The choice is static and keeps the last press of the case before. With Auto set here,
        // the "medium" case shows that opening fills in the label without touching the renderer.
        QualityChoice::Set(RenderQuality::Auto);
        Open();
        EXPECT_EQ(QualityShown(), c.shown) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(QualityChoice::Get(), RenderQuality::Auto) << "opening the menu changes no picture";
        for (const std::string& next : c.presses) {
            ASSERT_TRUE(Find<Button>("Settings/Picture")->Press());
            EXPECT_EQ(QualityShown(), next);
            // The label is in capitals while the store and the renderer's names are in small
            // letters. The cast is needed because tolower is undefined for negative char values.
            std::string lower = next;
            for (char& ch : lower)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(Prefs::GetString(keys::Quality), lower);
            EXPECT_EQ(RenderQualityName(QualityChoice::Get()), lower) << "the renderer follows";
        }
    }
}

} // namespace
} // namespace th::test
