// The renderer's settings as a settings file gives them: defaults when missing, the value when
// it is in range, and a warning with the default when it is not.

#include "engine/core/Log.h"
#include "engine/io/Settings.h"
#include "engine/render/GlRenderer.h"

#include <gtest/gtest.h>

namespace th::test {
namespace {

struct SettingsCase {
    const char* name;
    std::vector<std::pair<const char*, Settings::Value>> values;
    float scale;
    int samples;
    int maxFps;
    int warnings;
};
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderSettingsTest : public ::testing::TestWithParam<SettingsCase> {
protected:
    ~RenderSettingsTest() override { Settings::Clear(); }
};

TEST_P(RenderSettingsTest, ComeFromTheSettings) {
    Settings::Clear();
    for (auto& [key, value] : GetParam().values)
        Settings::Set(key, value);
    LogCapture log;
    RenderSettings s = RenderSettings::FromSettings("content");
    EXPECT_EQ(s.contentDir, "content");
    EXPECT_FLOAT_EQ(s.resolutionScale, GetParam().scale);
    EXPECT_EQ(s.msaaSamples, GetParam().samples);
    EXPECT_EQ(s.maxFps, GetParam().maxFps);
    EXPECT_EQ(log.Count(LogLevel::Warning), GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    , RenderSettingsTest,
    ::testing::Values(
        SettingsCase{"Missing", {}, 1, RenderSettings::kAutoSamples, 60, 0},
        SettingsCase{"InRange",
                     {{"render.resolutionScale", 0.5}, {"render.msaa", 4.0}, {"render.maxFps", 30.0}},
                     0.5f,
                     4,
                     30,
                     0},
        SettingsCase{"NoMultisampling", {{"render.msaa", 0.0}}, 1, 0, 60, 0},
        SettingsCase{"NoFrameCap", {{"render.maxFps", 0.0}}, 1, RenderSettings::kAutoSamples, 0, 0},
        SettingsCase{"OutOfRange",
                     {{"render.resolutionScale", 3.0}, {"render.msaa", -2.0}, {"render.maxFps", -1.0}},
                     1,
                     RenderSettings::kAutoSamples,
                     60,
                     3},
        SettingsCase{"WrongType",
                     {{"render.resolutionScale", std::string("half")}},
                     1,
                     RenderSettings::kAutoSamples,
                     60,
                     1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
