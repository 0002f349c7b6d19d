#pragma once
// Every preference key the game stores, in one place. Integers unless marked as text; a
// missing integer reads 0 and a missing text "". Flags count only when they read exactly 1;
// "Sound" and "Music" are inverted (0 = on).

#include <string>

namespace th::keys {

inline constexpr const char* Mission = "Mission";                   // next mission, 1..40
inline constexpr const char* CurrentBike = "CurrentBike";           // bike last shown, 0..3
inline constexpr const char* GameCoins = "GameCoins";               // coin balance
inline constexpr const char* Sound = "Sound";                       // click sounds, 0 = on
inline constexpr const char* Music = "Music";                       // music, 0 = on
inline constexpr const char* Controller = "Controller";             // 0 arrows, 1 wheel, 2 tilt
inline constexpr const char* HomeClick = "HomeClick";               // 1 = just left a mission
inline constexpr const char* RateClick = "RateClick";               // 1 = opened the store page to rate
inline constexpr const char* FirstTimeInstall = "FirstTimeInstall"; // non-zero once seeded
inline constexpr const char* GameMode = "GameMode";                 // text: "Day" or "Night"
inline constexpr const char* DateTime = "DateTime";                 // text: "MM/dd/yyyy HH:mm:ss"
inline constexpr const char* Quality = "Quality";                   // text: "auto", "low", "medium", "high"

inline constexpr int kMissionCount = 40;
inline constexpr int kBikeCount = 4;
// The value the first-run seeding leaves under FirstTimeInstall.
inline constexpr int kFirstTimeInstallMark = 123456;

// "MissionUnlock_7": 1 = mission n unlocked.
inline std::string MissionUnlock(int mission) { return "MissionUnlock_" + std::to_string(mission); }
// "CurrentBike_0": 1 = bike n owned.
inline std::string BikeOwned(int bike) { return "CurrentBike_" + std::to_string(bike); }

} // namespace th::keys
