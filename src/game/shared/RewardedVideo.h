#pragma once
// A button's request for a rewarded video through the services hub. `grant` runs when the
// video has been watched, if `requester` is still there by then; without a video ready the
// player is told so on `messages`.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>

namespace th {

class Message_Panel;

void ShowRewardedVideo(Behaviour& requester, const Ref<Message_Panel>& messages, std::function<void()> grant);

} // namespace th
