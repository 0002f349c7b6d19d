/*
 * Simulates a rewarded-video SDK as a small state machine driven by Tick(). Init() starts a
 * countdown, Tick() turns its end into an available video, ShowRewardedVideo() starts playback,
 * and PressClose() finishes it and starts the countdown again. State flags change at once, but
 * listeners hear of it only through closures queued in `pending_`, which Tick() runs in the order
 * they were added. Without a dispatcher or another caller of Tick(), neither the clock nor the
 * events move.
 */
#include "packages/ads/RewardedVideoSdk.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FileRead.h"
#include "engine/io/Settings.h"
#include "engine/io/UserData.h"
#include "packages/ads/AdsDispatcher.h"

#include <cctype>
#include <fstream>
#include <random>

namespace th::ads {
namespace {

// The id file holds one 36-character line; anything much larger is not ours.
constexpr size_t kAdvertiserIdFileLimit = 4096;

// Capital letters are refused: "cafe0123" passes, "CAFE0123" does not.
bool IsValidAppKey(const std::string& key) {
    if (key.size() != 8) return false;
    for (char c : key)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    return true;
}

// Produces 32 random hex digits with dashes before digits 8, 12, 16 and 20, grouped 8-4-4-4-12.
// That makes 36 characters, the length AdvertiserId() demands of a stored id, so the two must
// change together.
std::string NewIdentifier() {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += "0123456789abcdef"[nibble(device)];
    }
    return id;
}

} // namespace

// Each lookup passes the member's initial value as its default, so the defaults live only in the
// struct.
AdsOptions AdsOptions::FromSettings() {
    AdsOptions o;
    o.availableAfterSeconds = Settings::GetNumber("ads.availableAfterSeconds", o.availableAfterSeconds);
    o.videoSeconds = Settings::GetNumber("ads.videoSeconds", o.videoSeconds);
    o.neverAvailable = Settings::GetBool("ads.neverAvailable", o.neverAvailable);
    o.failShow = Settings::GetBool("ads.failShow", o.failShow);
    o.rewardAfterClose = Settings::GetBool("ads.rewardAfterClose", o.rewardAfterClose);
    o.placement.rewardName = Settings::GetString("ads.rewardName", o.placement.rewardName);
    // The conversion drops any fraction: 99.9 becomes 99.
    o.placement.rewardAmount = int(Settings::GetNumber("ads.rewardAmount", o.placement.rewardAmount));
    return o;
}

RewardedVideoSdk& RewardedVideoSdk::Get() {
    static RewardedVideoSdk sdk;
    return sdk;
}

void RewardedVideoSdk::SetClientSideCallbacks(bool enabled) { clientSideCallbacks_ = enabled; }

std::string RewardedVideoSdk::AdvertiserId() {
    if (!advertiserId_.empty()) return advertiserId_;
    std::string dir = UserDataDir();
    std::string file = dir + "/advertiser-id";
    std::string text;
    FileRead read = ReadWholeFile(file, kAdvertiserIdFileLimit, text);
    // With no newline, find() returns npos and the whole text is kept.
    std::string kept = text.substr(0, text.find('\n'));
    // Only the length is checked, not the characters. A regular file with a line of another length
    // is treated as holding no id, and a new one is made.
    if (read && kept.size() == 36) return advertiserId_ = kept;
    advertiserId_ = NewIdentifier();
    // Opening a FIFO or a device to write could wait for ever or write into it: leave it be.
    if (read.status == FileRead::Status::NotRegular) {
        Log::Warning("Ads: cannot keep the advertiser id: " + read.Error() + "; a new one is used each run");
        return advertiserId_;
    }
    std::ofstream out;
    if (EnsureDirectory(dir)) out.open(file, std::ios::trunc);
    if (out) out << advertiserId_ << '\n';
    else Log::Warning("Ads: cannot keep the advertiser id in " + file + "; a new one is used each run");
    return advertiserId_;
}

void RewardedVideoSdk::ValidateIntegration() {
    Log::Info(std::string("Ads integration: rewarded videos, client-side callbacks ") +
              (clientSideCallbacks_ ? "on" : "off") + ", " +
              (initialized_ ? (validKey_ ? "initialised" : "initialised with an invalid key") : "not initialised yet"));
}

void RewardedVideoSdk::SetUserId(const std::string& id) { userId_ = id; }

void RewardedVideoSdk::Init(const std::string& appKey) { Init(appKey, AdsOptions::FromSettings()); }

void RewardedVideoSdk::Init(const std::string& appKey, const AdsOptions& options) {
    if (initialized_) {
        Log::Warning("Ads: already initialised; the second initialisation is ignored");
        return;
    }
    // Set before the key is checked, so an initialisation with a bad key also counts and a later
    // one with a good key is ignored.
    initialized_ = true;
    options_ = options;
    // Comes before the key check so that events, such as a failed show, are still delivered when
    // the key is invalid.
    EnsureDispatcher();
    validKey_ = IsValidAppKey(appKey);
    if (!validKey_) {
        Log::Error("Ads: the application key must be 8 lowercase hexadecimal characters; no video will be available");
        return;
    }
    // Otherwise `availableIn_` stays at -1, which Tick() reads as no video coming.
    if (!options_.neverAvailable) availableIn_ = options_.availableAfterSeconds;
}

void RewardedVideoSdk::EnsureDispatcher() {
    if (dispatcher_ || !Engine::HasCurrent()) return;
    GameObject* host = Engine::Current().CreateObject("RewardedVideoSdk");
    // The host must outlive scene changes, or ticking would stop with the scene that was loaded
    // during initialisation.
    DontDestroyOnLoad(host);
    dispatcher_ = host->AddComponent<AdsDispatcher>();
}

void RewardedVideoSdk::SetAvailable(bool available) {
    // Listeners hear only of real changes. The flag itself flips now, so
    // IsRewardedVideoAvailable() can already differ from the last event delivered.
    if (available_ == available) return;
    available_ = available;
    Queue([this, available] { onAvailabilityChanged.Invoke(available); });
}

void RewardedVideoSdk::ShowRewardedVideo() {
    if (!available_ || playing_) {
        Queue([this] { onShowFailed.Invoke({509, "Show Fail: No ads to show"}); });
        return;
    }
    // Queued first, so listeners learn that the video is gone before they hear that it opened or
    // failed.
    SetAvailable(false);
    if (options_.failShow) {
        Queue([this] { onShowFailed.Invoke({520, "Show Fail: the video could not be played"}); });
        // A failed show uses up the video, so the wait for the next one starts here; a played one
        // starts it in PressClose().
        availableIn_ = options_.availableAfterSeconds;
        return;
    }
    playing_ = true;
    ended_ = false;
    overlay_ = {true, options_.videoSeconds, false};
    Queue([this] { onOpened.Invoke(); });
    Queue([this] { onStarted.Invoke(); });
}

void RewardedVideoSdk::OnApplicationPause(bool paused) { paused_ = paused; }

void RewardedVideoSdk::PressClose() {
    if (!playing_ || !overlay_.canClose) return;
    playing_ = false;
    overlay_ = {};
    Queue([this] { onClosed.Invoke(); });
    // The placement is copied into the closure, so the event carries the reward as it was when
    // queued.
    if (options_.rewardAfterClose) Queue([this, p = options_.placement] { onRewarded.Invoke(p); });
    availableIn_ = options_.neverAvailable ? -1 : options_.availableAfterSeconds;
}

void RewardedVideoSdk::ClickVideo() {
    if (playing_) Queue([this, p = options_.placement] { onClicked.Invoke(p); });
}

void RewardedVideoSdk::Tick(double realSeconds) {
    // A pause stops both countdowns, but the queued events below still go out.
    if (!paused_) {
        // Zero counts as running, so a delay of 0 makes a video available on the next unpaused
        // tick.
        if (availableIn_ >= 0) {
            availableIn_ -= realSeconds;
            if (availableIn_ <= 0) {
                availableIn_ = -1;
                SetAvailable(true);
            }
        }
        // With 5 seconds and ticks of 0.5, the tenth tick ends the video. `ended_` then keeps this
        // block from running again, while `playing_` stays true until the player closes the
        // overlay.
        if (playing_ && !ended_) {
            overlay_.secondsLeft -= realSeconds;
            if (overlay_.secondsLeft <= 0) {
                overlay_.secondsLeft = 0;
                overlay_.canClose = true;
                ended_ = true;
                Queue([this] { onEnded.Invoke(); });
                if (!options_.rewardAfterClose) Queue([this, p = options_.placement] { onRewarded.Invoke(p); });
            }
        }
    }
    // Handlers may cause further events; those wait for the next frame.
    auto due = std::move(pending_);
    // A moved-from deque has unspecified contents, so it is emptied explicitly before handlers add
    // to it.
    pending_.clear();
    for (auto& event : due) event();
}

void RewardedVideoSdk::Reset() {
    // The host object must go first, because the assignment below drops the only reference to the
    // dispatcher kept here. The cached advertiser id is dropped too, so the next request looks at
    // the file again.
    if (dispatcher_ && Engine::HasCurrent()) Destroy(&dispatcher_->gameObject());
    *this = RewardedVideoSdk();
}

} // namespace th::ads
