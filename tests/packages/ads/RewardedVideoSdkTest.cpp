/*
 * Drives the rewarded-video SDK frame by frame and checks the order of its callbacks, when a video
 * becomes available, and how bad settings are reported. The fixture resets the SDK, turns each
 * callback into a string in `events`, and the tests compare that list with the expected sequence.
 * Show and close requests are followed by at least one more frame, because their events are
 * delivered on a later step and not inside the call. The last two tests cover the stored
 * advertiser id instead.
 */
#include "EngineFixture.h"
#include "Fifo.h"

#include "engine/core/Log.h"
#include "packages/ads/RewardedVideoSdk.h"

#include <gtest/gtest.h>

namespace th::test {
namespace {

using ads::AdsOptions;
using ads::RewardedVideoSdk;

class RewardedVideoSdkTest : public EngineTest {
protected:
    RewardedVideoSdkTest() : sdk(RewardedVideoSdk::Get()) {
        // Puts the SDK's data under the test's own content directory, where the FIFO test plants
        // `trailhaul/advertiser-id`.
        setenv("XDG_DATA_HOME", content.c_str(), 1);
        sdk.Reset();
        sdk.onOpened.AddListener([this] { events.push_back("opened"); });
        sdk.onClosed.AddListener([this] { events.push_back("closed"); });
        sdk.onAvailabilityChanged.AddListener([this](bool a) { events.push_back(a ? "available" : "unavailable"); });
        sdk.onStarted.AddListener([this] { events.push_back("started"); });
        sdk.onEnded.AddListener([this] { events.push_back("ended"); });
        sdk.onRewarded.AddListener([this](ads::Placement p) {
            events.push_back("rewarded " + p.rewardName + " " + std::to_string(p.rewardAmount));
        });
        sdk.onShowFailed.AddListener([this](ads::AdError e) { events.push_back("failed " + std::to_string(e.code)); });
    }
    ~RewardedVideoSdkTest() override {
        // The listeners capture `this`, so none may fire once the fixture is gone.
        sdk.Reset();
        unsetenv("XDG_DATA_HOME");
    }
    // Real time passes at 0.1 s a frame; the SDK must not care about the time scale.
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame: 1.1 s gives int(11.5) = 11 frames.
        for (int i = 0; i < int(s * 10 + 0.5); ++i) Step(1, 0.1);
    }
    static AdsOptions Options() {
        AdsOptions o;
        // Short delays that the waits are built around: 1.1 s is just past loading, and 2.2 s
        // after a show is just past the video.
        o.availableAfterSeconds = 1;
        o.videoSeconds = 2;
        return o;
    }
    RewardedVideoSdk& sdk;
    std::vector<std::string> events;
};

TEST_F(RewardedVideoSdkTest, AVideoPlaysInTheUsualOrderAndComesBack) {
    // With the time scale at zero, scaled time stands still, so the sequence can only advance on
    // real time.
    Time::SetTimeScale(0);
    sdk.Init("0a1b2c3d", Options());
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
    Seconds(1.1);
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
    sdk.ShowRewardedVideo();
    EXPECT_EQ(events, std::vector<std::string>{"available"}) << "events come from the next frame on";
    Seconds(0.1);
    EXPECT_TRUE(sdk.overlay().visible);
    EXPECT_FALSE(sdk.overlay().canClose);
    sdk.PressClose(); // not yet: the countdown cannot be skipped
    Seconds(2.0);
    EXPECT_TRUE(sdk.overlay().canClose);
    sdk.PressClose();
    Seconds(0.1);
    EXPECT_FALSE(sdk.overlay().visible);
    // "unavailable" precedes "opened" because a show uses up the loaded video. The early
    // PressClose leaves no trace here: "closed" appears once, after the reward.
    EXPECT_EQ(events, (std::vector<std::string>{"available", "unavailable", "opened", "started", "ended",
                                                "rewarded Coins 100", "closed"}));
    // The next video needs its own loading delay of 1 s after the close.
    Seconds(1.1);
    EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
}

TEST_F(RewardedVideoSdkTest, TheRewardCanComeAfterTheClose) {
    AdsOptions o = Options();
    o.rewardAfterClose = true;
    sdk.Init("0a1b2c3d", o);
    Seconds(1.1);
    sdk.ShowRewardedVideo();
    Seconds(2.2);
    sdk.PressClose();
    Seconds(0.1);
    // Only the last two events matter here; the ones before them are covered by the previous test.
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"closed", "rewarded Coins 100"}));
}

TEST_F(RewardedVideoSdkTest, SettingsAndBadKeysKeepVideosAway) {
    struct Case {
        const char* key;
        bool neverAvailable;
        bool expectError;
    };
    // The first three keys each break the accepted form in one way: upper-case letters, seven
    // characters, and a letter that is not a hex digit. The last key is good, so there the setting
    // alone keeps videos away and no error may be logged.
    for (Case c : {Case{"0A1B2C3D", false, true}, Case{"0a1b2c3", false, true}, Case{"0a1b2c3g", false, true},
                   Case{"0a1b2c3d", true, false}}) {
        sdk.Reset();
        AdsOptions o = Options();
        o.neverAvailable = c.neverAvailable;
        LogCapture log;
        sdk.Init(c.key, o);
        // Five times the 1 s loading delay, so a video that was going to load would have done so.
        Seconds(5);
        EXPECT_FALSE(sdk.IsRewardedVideoAvailable()) << c.key;
        EXPECT_EQ(log.Count(LogLevel::Error), c.expectError ? 1 : 0) << c.key;
    }
}

TEST_F(RewardedVideoSdkTest, AShowThatFailsOrHasNothingToShowReportsIt) {
    AdsOptions o = Options();
    o.failShow = true;
    sdk.Init("0a1b2c3d", o);
    sdk.ShowRewardedVideo(); // nothing loaded yet
    Seconds(1.1);
    sdk.ShowRewardedVideo(); // loaded, but the show fails
    Seconds(0.1);
    // The first failure is reported before "available", as it was requested before loading
    // finished. The second show still makes the video unavailable before it fails.
    EXPECT_EQ(events, (std::vector<std::string>{"failed 509", "available", "unavailable", "failed 520"}));
    EXPECT_FALSE(sdk.overlay().visible);
}

TEST_F(RewardedVideoSdkTest, TheClockStopsWhileTheApplicationIsPaused) {
    sdk.Init("0a1b2c3d", Options());
    sdk.OnApplicationPause(true);
    // Long enough to load a video three times over if paused frames counted.
    Seconds(3);
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
    sdk.OnApplicationPause(false);
    Seconds(1.1);
    EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
}

TEST_F(RewardedVideoSdkTest, TheAdvertiserIdIsKeptAcrossRuns) {
    std::string first = sdk.AdvertiserId();
    EXPECT_EQ(first.size(), 36u);
    // Stands in for a restart between the two reads of the id.
    sdk.Reset();
    EXPECT_EQ(sdk.AdvertiserId(), first);
}

// The id file used to be opened for reading and then writing, each waiting for ever on a FIFO.
TEST_F(RewardedVideoSdkTest, AnIdFileThatIsNotARegularFileIsLeftAloneAndANewIdIsUsed) {
    std::filesystem::create_directories(content / "trailhaul");
    std::string fifo = MakeFifo(content / "trailhaul/advertiser-id");
    LogCapture log;
    std::string id;
    // Opening a FIFO can block until its other end is opened, so the call runs under a guard and
    // hands its result out through `id`.
    RunWithoutHanging(fifo, [&] { id = sdk.AdvertiserId(); });
    EXPECT_EQ(id.size(), 36u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Ads: cannot keep the advertiser id: " + fifo +
                                            " is a FIFO, not a regular file; a new one is used each run"));
    // The FIFO must not have been replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

} // namespace
} // namespace th::test
