/*
 * Advances the ads SDK once per update, using frame time that ignores time scaling.
 */
#include "packages/ads/AdsDispatcher.h"

#include "engine/core/Time.h"
#include "packages/ads/RewardedVideoSdk.h"

namespace th::ads {

void AdsDispatcher::Update() { RewardedVideoSdk::Get().Tick(Time::UnscaledDeltaTime()); }

} // namespace th::ads
