#pragma once
// What a component hands the services hub when it asks for a rewarded video: the reward the
// watched video grants, and how to tell the player on its own screen that none is ready.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace th {

struct RewardedVideoRequest {
    // The reward is granted only while this component is still there: one that went with its
    // scene while the video played gets nothing.
    Ref<Behaviour> requester;
    // Runs once, on the main thread, when the SDK reports the video watched.
    std::function<void()> grant;
    // Shows the hub's message that no video is ready; may be empty.
    std::function<void(const std::string& message)> noVideo;
};

} // namespace th
