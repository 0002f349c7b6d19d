// The rewarded video's overlay closes by the keys and pad buttons that close a panel, once the
// video has ended, so a player on a keyboard is not stuck behind it; other keys, and any key
// during the countdown, leave it up.

#include "AdOverlay.h"

#include "engine/Runtime.h"
#include "engine/io/Settings.h"
#include "packages/ads/RewardedVideoSdk.h"

#include <gtest/gtest.h>

#include <functional>

namespace th {
namespace {

TEST(AdOverlayKeys, TheBackAndConfirmKeysCloseAnEndedVideoAndNothingElseDoes) {
    struct Case {
        const char* what;
        std::function<void(Input&, bool)> hold;
        bool closes;
    };
    const Case cases[] = {
        {"Escape", [](Input& in, bool down) { in.SetKey(Key::Escape, down); }, true},
        {"Enter", [](Input& in, bool down) { in.SetKey(Key::Enter, down); }, true},
        {"pad B", [](Input& in, bool down) { in.SetGamepadButton(GamepadButton::East, down); }, true},
        {"pad A", [](Input& in, bool down) { in.SetGamepadButton(GamepadButton::South, down); }, true},
        {"P", [](Input& in, bool down) { in.SetKey(Key::P, down); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings::Clear();
        Settings::Set("ads.availableAfterSeconds", 0.0);
        Settings::Set("ads.videoSeconds", 1.0);
        auto& sdk = ads::RewardedVideoSdk::Get();
        sdk.Reset();
        EngineOptions options;
        options.contentDir = ::testing::TempDir();
        Runtime runtime(options);
        AdOverlay overlay(runtime.ui);
        runtime.engine.AddSystem(&overlay);
        auto press = [&] {
            c.hold(runtime.input, true);
            runtime.engine.Step(0.1);
            c.hold(runtime.input, false);
            runtime.engine.Step(0.1);
        };
        sdk.Init("0123abcd");
        for (int i = 0; i < 5; ++i)
            runtime.engine.Step(0.1);
        ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
        sdk.ShowRewardedVideo();
        runtime.engine.Step(0.1);
        ASSERT_TRUE(sdk.overlay().visible);
        press();
        EXPECT_TRUE(sdk.overlay().visible) << "the countdown cannot be skipped";
        for (int i = 0; i < 12; ++i)
            runtime.engine.Step(0.1);
        ASSERT_TRUE(sdk.overlay().canClose);
        press();
        EXPECT_EQ(sdk.overlay().visible, !c.closes);
        sdk.Reset();
    }
    Settings::Clear();
}

} // namespace
} // namespace th
