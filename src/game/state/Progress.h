#pragma once
// The player's progress, choices and settings, typed, over the save store's keys (PrefKeys.h),
// so a save written before reads the same. The rest of the game reads and writes them only here.
//
// Every read is checked once, here. A number outside its range (an outside edit, an old bug) is
// logged as a warning, "\"Mission\" holds 41, outside 1..40; playing 40", and read as the
// fallback the game can always go on with: the nearest mission, bike 0 (owned from the first
// run), no coins below 0, "Day" for any mode but "Day" and "Night", auto for any picture
// quality but the four. Flags count only when they
// read exactly 1, except that "Sound" and "Music" are on only at 0 and "RateClick" counts once it
// is not 0, as the game has always read them; a control type other than 0..2 selects none. Nothing is written
// back: the save keeps what it holds until the game changes it.
//
// Changes that depend on what is stored happen in one transaction from the read to the write:
// coins are added within 0..INT32_MAX and taken only when there are enough, and a bike is paid
// for and owned together.

#include "engine/render/RenderQuality.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/VehicleSettings.h"

#include <optional>
#include <string>

namespace th {

enum class Purchase {
    Bought,
    TooFew, // the balance does not cover the price; nothing changed
    Failed, // the save could not be read or written (logged); nothing changed
};

class Progress {
public:
    static constexpr int kMissionCount = keys::kMissionCount;
    static constexpr int kBikeCount = keys::kBikeCount;

    // "Mission": the mission to play next, 1..40.
    static int Mission();
    static void SetMission(int mission);
    // The Next buttons: the mission after `played`, unless `played` is the last. False (nothing
    // written) after mission 40.
    static bool AdvanceMission(int played);

    // "MissionUnlock_<n>".
    static bool MissionUnlocked(int mission);
    // Unlocks the mission after `played`; nothing after mission 40.
    static void UnlockMissionAfter(int played);

    // "GameMode": the gameplay scene to load, "Day" or "Night".
    static std::string Mode();
    static void SetMode(const std::string& mode);

    // "CurrentBike": the bike last shown in the garage, 0..3.
    static int Bike();
    static void SetBike(int bike);
    // "CurrentBike_<n>".
    static bool BikeOwned(int bike);
    // Takes `price` (0 or more) off the balance and owns `bike`, both or neither.
    static Purchase BuyBike(int bike, int price);

    // "GameCoins".
    static int Coins();
    // Adds `amount` (0 or more), keeping the balance within INT32_MAX; returns the new balance.
    static int AddCoins(int amount);

    // "Sound" and "Music": stored inverted, 0 = on.
    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool MusicOn();
    static void SetMusicOn(bool on);

    // "Controller" (0 arrows, 1 wheel, 2 tilt) as the vehicle package's mode; empty for any other
    // value, which leaves the package's mode as it was.
    static std::optional<vehicle::MobileController> Controller();
    // The three the settings offer; any other mode is a programming error.
    static void SetController(vehicle::MobileController controller);

    // "Quality": the picture quality the player chose, as its text ("auto", "low", "medium",
    // "high"); Auto when missing, which leaves the setting "render.quality" to decide.
    static RenderQuality Quality();
    static void SetQuality(RenderQuality quality);

    // "HomeClick": the player has just left a mission for the menu.
    static bool CameHome();
    static void SetCameHome(bool cameHome);
    // "RateClick": the player has opened the store page to rate (any non-zero value); never cleared.
    static bool Rated();
    static void SetRated();

    // "DateTime": the text the start-up screen keeps there, "" when missing.
    static std::string FetchReference();
    static void SetFetchReference(const std::string& dateTime);
};

} // namespace th
