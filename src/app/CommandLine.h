#pragma once
// The command line of the trailhaul executable (see README for the contract).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace th {

inline constexpr double kMinFixedDt = 1e-4;
inline constexpr double kMaxFixedDt = 1;

struct CommandLine {
    bool headless = false;
    std::string prefsFile;   // empty: the default save location
    std::string settingsFile;
    std::string contentDir;  // empty: the content folder the build was made from
    std::string scene;       // empty: the start-up scene
    std::optional<long> frames;
    std::optional<double> seconds;
    double fixedDt = 1.0 / 60.0; // headless frame time, kMinFixedDt..kMaxFixedDt
    std::string screenshotFile;
    bool autoplay = false;
    std::optional<int> mission;
    std::string mode;
    std::optional<int> bike;
    std::string driver;           // --autoplay's bot, "careful" or "human"; empty: careful
    std::optional<uint32_t> seed; // --autoplay's run seed: traffic, weather, the human driver's mistakes
    std::string screenshotDir; // --autoplay's screen of each stage, in a window
    std::string logFile;
    bool debugDraw = false;
    std::string soakLog; // --soak-log: see SaveSoakWriter.h
};

// Parses argv; on a bad argument (an unknown option, a missing or empty value, a number out of
// range) returns nothing and fills `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* Usage();

} // namespace th
