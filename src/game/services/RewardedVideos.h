#pragma once
// A button's request for a rewarded video, through the services hub when there is one.

namespace th {

void ShowRewardedVideo();

} // namespace th
