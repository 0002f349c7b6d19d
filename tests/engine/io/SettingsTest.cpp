#include "engine/core/Log.h"
#include "engine/io/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace th {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        dir = std::filesystem::temp_directory_path() / ("trailhaul-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~SettingsTest() override {
        Settings::Clear();
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::filesystem::path dir;
};

TEST_F(SettingsTest, TheOverrideReplacesKeysOneByOne) {
    std::string base = Write("base.json", R"({"ads": {"appKey": "85460dcd", "videoSeconds": 5}, "store": {"gamePage": "market://a"}})");
    std::string over = Write("over.json", R"({"ads": {"videoSeconds": 1, "failShow": true}})");
    ASSERT_TRUE(Settings::Load(base, over));
    EXPECT_EQ(Settings::GetString("ads.appKey"), "85460dcd");
    EXPECT_EQ(Settings::GetNumber("ads.videoSeconds"), 1);
    EXPECT_TRUE(Settings::GetBool("ads.failShow"));
    EXPECT_EQ(Settings::GetString("store.gamePage"), "market://a");
    EXPECT_EQ(Settings::GetString("store.nothing", "fallback"), "fallback");
}

TEST_F(SettingsTest, AWrongTypeWarnsAndGivesTheFallback) {
    Settings::Set("ads.videoSeconds", std::string("five"));
    LogCapture log;
    EXPECT_EQ(Settings::GetNumber("ads.videoSeconds", 5), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Setting \"ads.videoSeconds\" is not a number; using the default"));
}

TEST_F(SettingsTest, ABrokenOverrideKeepsTheBaseValues) {
    std::string base = Write("base.json", R"({"ads": {"appKey": "85460dcd"}})");
    LogCapture log;
    EXPECT_FALSE(Settings::Load(base, Write("over.json", "[1, 2]")));
    EXPECT_EQ(Settings::GetString("ads.appKey"), "85460dcd");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(Settings::Load(base, (dir / "missing.json").string()));
    EXPECT_EQ(Settings::GetString("ads.appKey"), "85460dcd");
}

} // namespace
} // namespace th
