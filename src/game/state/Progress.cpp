/*
 * Reads and writes the player's save through Prefs, turning raw numbers and text into typed
 * values. Numeric reads go through Checked(), Flag() or a direct test of the value, and a rejected
 * number or text yields a fallback or an empty result while the store stays untouched. Nothing is
 * cached here, so a read asks the store again each time. Changes that depend on the balance are
 * handed to a single Prefs call instead of being read and written back in two steps.
 */
#include "game/state/Progress.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

#include <cassert>
#include <cstdint>

namespace th {
namespace {

// The one answer to a stored number outside its range: say so, and go on with `fallback`.
int Checked(const char* key, int value, int lo, int hi, int fallback) {
    // Both bounds count as inside, so a caller that has a count passes count - 1 as `hi`.
    if (value >= lo && value <= hi) return value;
    Log::Warning(std::string("\"") + key + "\" holds " + std::to_string(value) + ", outside " +
                 std::to_string(lo) + ".." + std::to_string(hi) + "; playing " + std::to_string(fallback));
    return fallback;
}

// Missions count from 1 and include the count itself, while bikes count from 0 and stop one short
// of it, so the two tests are not interchangeable.
bool IsMission(int mission) {
    return mission >= 1 && mission <= Progress::kMissionCount;
}
bool IsBike(int bike) {
    return bike >= 0 && bike < Progress::kBikeCount;
}

// Flags count only when they read exactly 1.
bool Flag(const std::string& key) {
    return Prefs::GetInt(key) == 1;
}

} // namespace

int Progress::Mission() {
    const int stored = Prefs::GetInt(keys::Mission);
    // The fallback is picked before the range is tested and matters only when that test fails: 0
    // or -5 gives mission 1, 41 gives mission 40, and 12 comes back as 12.
    return Checked(keys::Mission, stored, 1, kMissionCount, stored < 1 ? 1 : kMissionCount);
}

void Progress::SetMission(int mission) {
    assert(IsMission(mission) && "Progress::SetMission: missions are numbered 1..40");
    Prefs::SetInt(keys::Mission, mission);
}

bool Progress::AdvanceMission(int played) {
    // Counts on from `played`, not from the stored mission: a second press for the same mission
    // writes the same number, and finishing mission 3 with 10 stored sets it to 4. Played 39
    // writes 40.
    if (!IsMission(played) || played == kMissionCount) return false;
    Prefs::SetInt(keys::Mission, played + 1);
    return true;
}

bool Progress::MissionUnlocked(int mission) {
    // The range test comes first, so no unlock key is built for a number that is no mission.
    return IsMission(mission) && Flag(keys::MissionUnlock(mission));
}

void Progress::UnlockMissionAfter(int played) {
    // Touches only the unlock flag; the mission to play next is moved separately by
    // AdvanceMission().
    if (IsMission(played) && played < kMissionCount) Prefs::SetInt(keys::MissionUnlock(played + 1), 1);
}

std::string Progress::Mode() {
    std::string mode = Prefs::GetString(keys::GameMode);
    // The match is exact and case-sensitive, so "day" ends in the warning and plays Day.
    if (mode == "Day" || mode == "Night") return mode;
    Log::Warning(std::string("\"") + keys::GameMode + "\" holds \"" + mode +
                 "\", not Day or Night; playing Day");
    return "Day";
}

void Progress::SetMode(const std::string& mode) {
    assert((mode == "Day" || mode == "Night") && "Progress::SetMode: the modes are Day and Night");
    Prefs::SetString(keys::GameMode, mode);
}

int Progress::Bike() {
    return Checked(keys::CurrentBike, Prefs::GetInt(keys::CurrentBike), 0, kBikeCount - 1, 0);
}

void Progress::SetBike(int bike) {
    assert(IsBike(bike) && "Progress::SetBike: bikes are numbered 0..3");
    Prefs::SetInt(keys::CurrentBike, bike);
}

bool Progress::BikeOwned(int bike) {
    return IsBike(bike) && Flag(keys::BikeOwned(bike));
}

Purchase Progress::BuyBike(int bike, int price) {
    assert(IsBike(bike) && price >= 0 && "Progress::BuyBike: a bike 0..3 at a price of 0 or more");
    // Payment and ownership go into one call, so no failure between two writes can leave the coins
    // gone and the bike not owned.
    switch (Prefs::TakeIntAndSet(keys::GameCoins, price, keys::BikeOwned(bike), 1)) {
    case PrefsTake::Taken:
        return Purchase::Bought;
    case PrefsTake::TooFew:
        return Purchase::TooFew;
    // Leaves the switch for the shared return below, which also covers a value outside the named
    // cases.
    case PrefsTake::Failed:
        break;
    }
    return Purchase::Failed;
}

int Progress::Coins() {
    // A 32-bit int cannot exceed INT32_MAX, so only a negative balance trips the check and reads
    // as 0.
    return Checked(keys::GameCoins, Prefs::GetInt(keys::GameCoins), 0, INT32_MAX, 0);
}

int Progress::AddCoins(int amount) {
    assert(amount >= 0 && "Progress::AddCoins: coins are only ever added");
    return Prefs::AddInt(keys::GameCoins, amount);
}

bool Progress::SoundOn() {
    // Any non-zero number reads as off, not just the 1 that SetSoundOn(false) writes.
    return Prefs::GetInt(keys::Sound) == 0;
}
void Progress::SetSoundOn(bool on) {
    Prefs::SetInt(keys::Sound, on ? 0 : 1);
}
bool Progress::MusicOn() {
    return Prefs::GetInt(keys::Music) == 0;
}
void Progress::SetMusicOn(bool on) {
    Prefs::SetInt(keys::Music, on ? 0 : 1);
}

std::optional<vehicle::MobileController> Progress::Controller() {
    // These numbers are the saved format and must agree with SetController(); renumbering them
    // would change what existing saves select.
    switch (Prefs::GetInt(keys::Controller)) {
    case 0:
        return vehicle::MobileController::TouchScreen;
    case 1:
        return vehicle::MobileController::SteeringWheel;
    case 2:
        return vehicle::MobileController::Gyro;
    default:
        return std::nullopt;
    }
}

void Progress::SetController(vehicle::MobileController controller) {
    switch (controller) {
    case vehicle::MobileController::TouchScreen:
        Prefs::SetInt(keys::Controller, 0);
        return;
    case vehicle::MobileController::SteeringWheel:
        Prefs::SetInt(keys::Controller, 1);
        return;
    case vehicle::MobileController::Gyro:
        Prefs::SetInt(keys::Controller, 2);
        return;
    // Nothing is written for another mode, so the earlier choice stays even where asserts are
    // compiled out.
    default:
        assert(false && "Progress::SetController: only arrows, wheel and tilt can be chosen");
    }
}

RenderQuality Progress::Quality() {
    // A missing key means no choice is stored, so it returns before the warning that unknown text
    // gets.
    if (!Prefs::HasKey(keys::Quality)) return RenderQuality::Auto;
    const std::string stored = Prefs::GetString(keys::Quality);
    if (std::optional<RenderQuality> quality = ParseRenderQuality(stored)) return *quality;
    Log::Warning(std::string("\"") + keys::Quality + "\" holds \"" + stored +
                 "\", not auto, low, medium or high; drawing at auto");
    return RenderQuality::Auto;
}
void Progress::SetQuality(RenderQuality quality) {
    // The text must be one that ParseRenderQuality() accepts, or Quality() would warn and fall
    // back to Auto.
    Prefs::SetString(keys::Quality, RenderQualityName(quality));
}

bool Progress::CameHome() {
    return Flag(keys::HomeClick);
}
void Progress::SetCameHome(bool cameHome) {
    Prefs::SetInt(keys::HomeClick, cameHome ? 1 : 0);
}
// The rate prompt may show only while "RateClick" reads 0, so any other value counts as rated.
bool Progress::Rated() {
    return Prefs::GetInt(keys::RateClick) != 0;
}
void Progress::SetRated() {
    Prefs::SetInt(keys::RateClick, 1);
}

std::string Progress::FetchReference() {
    return Prefs::GetString(keys::DateTime);
}
void Progress::SetFetchReference(const std::string& dateTime) {
    Prefs::SetString(keys::DateTime, dateTime);
}

} // namespace th
