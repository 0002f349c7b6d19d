// The renderer's settings as a settings file gives them: defaults when missing, the value when
// it is in range, and a warning with the default when it is not; and what the automatic
// quality becomes on each kind of GL.

#include "engine/core/Log.h"
#include "engine/io/Settings.h"
#include "engine/render/GlRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace th::test {
namespace {

// One row of the table: the keys written to the settings store, then what FromSettings must make
// of them. Rows are filled by position, so a new field changes the meaning of every row unless it
// goes last with a default, as quality does; that default lets rows about other settings leave it
// out.
struct SettingsCase {
    const char* name;
    std::vector<std::pair<const char*, Settings::Value>> values;
    float scale;
    int samples;
    int maxFps;
    int warnings;
    RenderQuality quality = RenderQuality::Auto;
};
// A quality setting alone: the other settings stay at their defaults.
SettingsCase QualityCase(const char* name, Settings::Value quality, int warnings, RenderQuality expected) {
    std::vector<std::pair<const char*, Settings::Value>> values = {{"render.quality", std::move(quality)}};
    return {name, std::move(values), 1, RenderSettings::kAutoSamples, 60, warnings, expected};
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SettingsCase; a failing row is then reported by its name.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderSettingsTest : public ::testing::TestWithParam<SettingsCase> {
protected:
    // The settings are global to the process. Clearing them in the destructor also covers a test
    // that stopped early, so no value leaks into the next one.
    ~RenderSettingsTest() override { Settings::Clear(); }
};

TEST_P(RenderSettingsTest, ComeFromTheSettings) {
    // The Missing row sets nothing and expects defaults, so it holds only if the store starts
    // empty, whatever ran before.
    Settings::Clear();
    for (auto& [key, value] : GetParam().values)
        Settings::Set(key, value);
    // The capture has to exist before FromSettings runs, since the warnings logged there are what
    // is counted below.
    LogCapture log;
    RenderSettings s = RenderSettings::FromSettings("content");
    EXPECT_EQ(s.contentDir, "content");
    EXPECT_FLOAT_EQ(s.resolutionScale, GetParam().scale);
    EXPECT_EQ(s.msaaSamples, GetParam().samples);
    EXPECT_EQ(s.maxFps, GetParam().maxFps);
    EXPECT_EQ(s.quality, GetParam().quality);
    EXPECT_EQ(log.Count(LogLevel::Warning), GetParam().warnings);
}

// Zero is a value in its own right for render.msaa and render.maxFps: it comes back as 0 without a
// warning, while -2 and -1 fall back to kAutoSamples and 60. Each rejected value warns separately,
// so the three in OutOfRange give 3. The row names become test names, which must be unique and
// free of spaces.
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
                     1},
        QualityCase("Low", std::string("low"), 0, RenderQuality::Low),
        QualityCase("Medium", std::string("medium"), 0, RenderQuality::Medium),
        QualityCase("High", std::string("high"), 0, RenderQuality::High),
        QualityCase("Auto", std::string("auto"), 0, RenderQuality::Auto),
        // Names are matched as written: anything else is a warning and the automatic choice.
        QualityCase("UnknownQuality", std::string("ultra"), 1, RenderQuality::Auto),
        QualityCase("CapitalisedQuality", std::string("Low"), 1, RenderQuality::Auto),
        // The wrong type warns once for the type and once for the fallback.
        QualityCase("QualityAsNumber", 1.0, 2, RenderQuality::Auto)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderQualityTest, AutoIsLowOnASoftwareRasterizerAndHighOnAGpu) {
    struct Case {
        RenderQuality asked;
        const char* glRenderer;
        RenderQuality got;
    };
    // The Radeon string mentions LLVM just as the llvmpipe one does, yet must give High, so a
    // match on "LLVM" alone would be wrong. The last two rows pin that an explicit choice wins
    // over the detected renderer: Medium stays Medium on llvmpipe, and Low stays Low on Mali-G52.
    const Case cases[] = {
        {RenderQuality::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Low},
        {RenderQuality::Auto, "softpipe", RenderQuality::Low},
        {RenderQuality::Auto, "Software Rasterizer (swrast)", RenderQuality::Low},
        {RenderQuality::Auto, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", RenderQuality::High},
        {RenderQuality::Auto, "Mali-G52", RenderQuality::High},
        {RenderQuality::Medium, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Medium},
        {RenderQuality::Low, "Mali-G52", RenderQuality::Low},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveRenderQuality(c.asked, c.glRenderer), c.got)
            << RenderQualityName(c.asked) << " on " << c.glRenderer;
}

} // namespace
} // namespace th::test
