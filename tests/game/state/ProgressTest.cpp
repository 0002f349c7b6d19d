// The typed progress store: what each stored value reads as, the keys its writes land on (the
// ones saves have always used), and the changes that must not be split or run past a bound.

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/state/PrefKeys.h"
#include "game/state/Progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace th {
namespace {

using vehicle::MobileController;

// Every test gets its own in-memory store behind Prefs, and the destructor takes it away again.
// The static Progress functions then work on that store alone.
class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() { Prefs::Use(Prefs::InMemory()); }
    ~ProgressTest() override { Prefs::Use(nullptr); }
    // Every stored entry as "key=value", sorted by key.
    static std::vector<std::string> Entries() {
        std::vector<std::string> out;
        for (const PrefsEntry& e : Prefs::Current().Entries())
            out.push_back(e.key + "=" +
                          (e.type == PrefsType::Int ? std::to_string(e.intValue) : e.stringValue));
        return out;
    }
};

std::string Text(bool value) {
    return value ? "yes" : "no";
}

// nullopt becomes "none", which is how a stored number that matches no control scheme reads.
// "other" is expected by no case, so an unforeseen scheme fails the comparison.
std::string Text(std::optional<MobileController> controller) {
    if (!controller) return "none";
    switch (*controller) {
    case MobileController::TouchScreen:
        return "arrows";
    case MobileController::SteeringWheel:
        return "wheel";
    case MobileController::Gyro:
        return "tilt";
    default:
        return "other";
    }
}

// One stored entry, one read and what must come of it. Results are compared as text, so numbers,
// names and flags fit in one table.
struct ReadCase {
    const char* key;
    std::optional<std::variant<int32_t, std::string>> stored; // none: the key is missing
    std::function<std::string()> read;
    std::string reads;
    std::string warning; // the one warning the read logs, or "" for none
};

TEST_F(ProgressTest, EachStoredValueReadsAsTheGameUsesItAndAnOutOfRangeOneWarnsOnce) {
    // The mission goes to the nearer bound: 41 plays 40 and INT32_MIN plays 1. A missing key and a
    // string under this key both read as 0, so they warn and play 1.
    auto mission = [] { return std::to_string(Progress::Mission()); };
    // The bike is not clamped: 4 and -1 both fall back to bike 0. A missing key is 0 as well,
    // which is in range, so it does not warn.
    auto bike = [] { return std::to_string(Progress::Bike()); };
    auto coins = [] { return std::to_string(Progress::Coins()); };
    // The mode must match with its letter case, so "night" is not Night and plays Day.
    auto mode = [] { return Progress::Mode(); };
    auto quality = [] { return std::string(RenderQualityName(Progress::Quality())); };
    // held is the value as a string read sees it, so the number 2 stored under this key is
    // reported as "". A missing key means auto without a warning, while a stored "" does warn.
    auto notAQuality = [](const std::string& held) {
        return "\"Quality\" holds \"" + held + "\", not auto, low, medium or high; drawing at auto";
    };
    // The flags do not share one rule. Unlocked missions, owned bikes and HomeClick count only
    // when exactly 1, while RateClick also counts at 2. Sound and Music are stored the other way
    // round: a missing Sound is on, while 2 there, or 1 under Music, reads as off. A 1 stored for
    // mission 0 or 41, or for bike 4, is ignored because the number is out of range.
    const std::vector<ReadCase> cases = {
        {"Mission", std::nullopt, mission, "1", "\"Mission\" holds 0, outside 1..40; playing 1"},
        {"Mission", 1, mission, "1", ""},
        {"Mission", 40, mission, "40", ""},
        {"Mission", 41, mission, "40", "\"Mission\" holds 41, outside 1..40; playing 40"},
        {"Mission", INT32_MIN, mission, "1", "\"Mission\" holds -2147483648, outside 1..40; playing 1"},
        {"Mission", INT32_MAX, mission, "40", "\"Mission\" holds 2147483647, outside 1..40; playing 40"},
        {"Mission", std::string("7"), mission, "1", "\"Mission\" holds 0, outside 1..40; playing 1"},
        {"CurrentBike", std::nullopt, bike, "0", ""},
        {"CurrentBike", 3, bike, "3", ""},
        {"CurrentBike", 4, bike, "0", "\"CurrentBike\" holds 4, outside 0..3; playing 0"},
        {"CurrentBike", -1, bike, "0", "\"CurrentBike\" holds -1, outside 0..3; playing 0"},
        {"GameCoins", std::nullopt, coins, "0", ""},
        {"GameCoins", INT32_MAX, coins, "2147483647", ""},
        {"GameCoins", -5, coins, "0", "\"GameCoins\" holds -5, outside 0..2147483647; playing 0"},
        {"GameMode", std::nullopt, mode, "Day", "\"GameMode\" holds \"\", not Day or Night; playing Day"},
        {"GameMode", std::string("Night"), mode, "Night", ""},
        {"GameMode", std::string("night"), mode, "Day",
         "\"GameMode\" holds \"night\", not Day or Night; playing Day"},
        {"Quality", std::nullopt, quality, "auto", ""},
        {"Quality", std::string("auto"), quality, "auto", ""},
        {"Quality", std::string("low"), quality, "low", ""},
        {"Quality", std::string("medium"), quality, "medium", ""},
        {"Quality", std::string("high"), quality, "high", ""},
        {"Quality", std::string("High"), quality, "auto", notAQuality("High")},
        {"Quality", std::string("ultra"), quality, "auto", notAQuality("ultra")},
        {"Quality", std::string(""), quality, "auto", notAQuality("")},
        {"Quality", 2, quality, "auto", notAQuality("")},
        {"MissionUnlock_5", 1, [] { return Text(Progress::MissionUnlocked(5)); }, "yes", ""},
        {"MissionUnlock_5", 2, [] { return Text(Progress::MissionUnlocked(5)); }, "no", ""},
        {"MissionUnlock_41", 1, [] { return Text(Progress::MissionUnlocked(41)); }, "no", ""},
        {"MissionUnlock_0", 1, [] { return Text(Progress::MissionUnlocked(0)); }, "no", ""},
        {"CurrentBike_1", 1, [] { return Text(Progress::BikeOwned(1)); }, "yes", ""},
        {"CurrentBike_1", -1, [] { return Text(Progress::BikeOwned(1)); }, "no", ""},
        {"CurrentBike_4", 1, [] { return Text(Progress::BikeOwned(4)); }, "no", ""},
        {"Sound", std::nullopt, [] { return Text(Progress::SoundOn()); }, "yes", ""},
        {"Sound", 2, [] { return Text(Progress::SoundOn()); }, "no", ""},
        {"Music", 1, [] { return Text(Progress::MusicOn()); }, "no", ""},
        {"HomeClick", 1, [] { return Text(Progress::CameHome()); }, "yes", ""},
        {"HomeClick", 2, [] { return Text(Progress::CameHome()); }, "no", ""},
        {"RateClick", std::nullopt, [] { return Text(Progress::Rated()); }, "no", ""},
        {"RateClick", 2, [] { return Text(Progress::Rated()); }, "yes", ""},
        {"Controller", std::nullopt, [] { return Text(Progress::Controller()); }, "arrows", ""},
        {"Controller", 1, [] { return Text(Progress::Controller()); }, "wheel", ""},
        {"Controller", 2, [] { return Text(Progress::Controller()); }, "tilt", ""},
        {"Controller", 3, [] { return Text(Progress::Controller()); }, "none", ""},
        {"Controller", -1, [] { return Text(Progress::Controller()); }, "none", ""},
        {"DateTime", std::string("08/09/2020 02:27:17"), [] { return Progress::FetchReference(); },
         "08/09/2020 02:27:17", ""},
    };
    for (const ReadCase& c : cases) {
        Prefs::DeleteAll();
        // The optional is tested before the variant inside it is read; when it is empty, neither
        // branch runs and the key stays missing.
        if (c.stored && std::holds_alternative<int32_t>(*c.stored))
            Prefs::SetInt(c.key, std::get<int32_t>(*c.stored));
        else if (c.stored)
            Prefs::SetString(c.key, std::get<std::string>(*c.stored));
        const std::vector<std::string> before = Entries();
        // Created after the value is stored, so only the read's own warnings are counted.
        LogCapture log;
        EXPECT_EQ(c.read(), c.reads) << c.key << " " << (before.empty() ? "(missing)" : before[0]);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warning.empty() ? 0 : 1) << c.key;
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.key;
        }
        // An out-of-range value is corrected in the result only; the store keeps what it held.
        EXPECT_EQ(Entries(), before) << c.key << ": a read writes nothing back";
    }
}

// Saves written before the typed store read the same only if every write lands on its old key
// with its old encoding.
TEST_F(ProgressTest, WritesLandOnTheKeysSavesHaveAlwaysUsed) {
    struct Case {
        const char* what;
        std::function<void()> write;
        // The whole store after the write, starting from an empty one, so a write to a second key
        // fails too.
        std::vector<std::string> stored;
    };
    // The switches for sound and music store 1 for off and 0 for on. The quality is stored by
    // name, the controller by number. Unlocking after mission 7 writes the key of mission 8, and
    // 102 coins are added to a missing balance that counts as 0.
    const std::vector<Case> cases = {
        {"mission", [] { Progress::SetMission(7); }, {"Mission=7"}},
        {"mode", [] { Progress::SetMode("Night"); }, {"GameMode=Night"}},
        {"bike", [] { Progress::SetBike(2); }, {"CurrentBike=2"}},
        {"unlock", [] { Progress::UnlockMissionAfter(7); }, {"MissionUnlock_8=1"}},
        {"sound off", [] { Progress::SetSoundOn(false); }, {"Sound=1"}},
        {"sound on", [] { Progress::SetSoundOn(true); }, {"Sound=0"}},
        {"music off", [] { Progress::SetMusicOn(false); }, {"Music=1"}},
        {"arrows", [] { Progress::SetController(MobileController::TouchScreen); }, {"Controller=0"}},
        {"wheel", [] { Progress::SetController(MobileController::SteeringWheel); }, {"Controller=1"}},
        {"tilt", [] { Progress::SetController(MobileController::Gyro); }, {"Controller=2"}},
        {"quality low", [] { Progress::SetQuality(RenderQuality::Low); }, {"Quality=low"}},
        {"quality high", [] { Progress::SetQuality(RenderQuality::High); }, {"Quality=high"}},
        {"quality auto", [] { Progress::SetQuality(RenderQuality::Auto); }, {"Quality=auto"}},
        {"home", [] { Progress::SetCameHome(true); }, {"HomeClick=1"}},
        {"home cleared", [] { Progress::SetCameHome(false); }, {"HomeClick=0"}},
        {"rated", [] { Progress::SetRated(); }, {"RateClick=1"}},
        {"coins", [] { Progress::AddCoins(102); }, {"GameCoins=102"}},
        {"date",
         [] { Progress::SetFetchReference("08/09/2020 02:27:17"); },
         {"DateTime=08/09/2020 02:27:17"}},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        c.write();
        EXPECT_EQ(Entries(), c.stored) << c.what;
    }
}

TEST_F(ProgressTest, TheMissionGoesOnAndUnlocksOnlyUpToForty) {
    struct Case {
        int played;
        bool advances;
    };
    // 39 is the last mission with a successor, and 40 has none. 0 and 41 are not missions, so they
    // must not lead to 1 or 42.
    for (Case c : {Case{1, true}, Case{39, true}, Case{40, false}, Case{0, false}, Case{41, false}}) {
        Prefs::DeleteAll();
        // The planted 99 shows two things: a refused advance leaves the stored mission alone, and
        // a granted one counts from the mission played. Playing 1 stores 2, not 100.
        Prefs::SetInt(keys::Mission, 99);
        EXPECT_EQ(Progress::AdvanceMission(c.played), c.advances) << c.played;
        // Called for the refused cases as well, where it must write no unlock key.
        Progress::UnlockMissionAfter(c.played);
        const std::vector<std::string> expected =
            c.advances ? std::vector<std::string>{"Mission=" + std::to_string(c.played + 1),
                                                  keys::MissionUnlock(c.played + 1) + "=1"}
                       : std::vector<std::string>{"Mission=99"};
        EXPECT_EQ(Entries(), expected) << c.played;
    }
}

TEST_F(ProgressTest, CoinsStopAtTheLargestBalanceInsteadOfWrapping) {
    Prefs::SetInt(keys::GameCoins, INT32_MAX - 10);
    // The sum would pass the limit by 4006, so the balance stops at INT32_MAX. Wrapped round it
    // would turn negative, and a negative balance reads as 0.
    EXPECT_EQ(Progress::AddCoins(4016), INT32_MAX);
    // Adding to a full balance changes nothing, even with the largest amount, where the plain sum
    // of 4294967294 is far outside int32_t.
    EXPECT_EQ(Progress::AddCoins(INT32_MAX), INT32_MAX);
    EXPECT_EQ(Progress::Coins(), INT32_MAX);
}

TEST_F(ProgressTest, ABikeIsPaidForAndOwnedTogetherOrNotAtAll) {
    struct Case {
        int balance;
        Purchase result;
        std::vector<std::string> stored;
    };
    // Exactly the price is enough and leaves a stored 0; 8500 leaves 500. One coin short changes
    // nothing: the balance stays and no ownership key appears, so there is no state with only one
    // half done.
    for (Case c : {Case{8000, Purchase::Bought, {"CurrentBike_2=1", "GameCoins=0"}},
                   Case{8500, Purchase::Bought, {"CurrentBike_2=1", "GameCoins=500"}},
                   Case{7999, Purchase::TooFew, {"GameCoins=7999"}}}) {
        Prefs::DeleteAll();
        Prefs::SetInt(keys::GameCoins, c.balance);
        EXPECT_EQ(Progress::BuyBike(2, 8000), c.result) << c.balance;
        EXPECT_EQ(Entries(), c.stored) << c.balance;
    }
    Prefs::DeleteAll();
    // The store is empty, so the balance is 0, and 0 coins cover a price of 0.
    EXPECT_EQ(Progress::BuyBike(1, 0), Purchase::Bought) << "a free bike needs no coins";
    EXPECT_TRUE(Progress::BikeOwned(1));
}

} // namespace
} // namespace th
