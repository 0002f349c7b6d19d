/*
 * Forwards each clock query and the time scale setter to the current engine; no state is kept
 * here, so callers get what the engine reports at that moment.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace th {

float Time::DeltaTime() { return Engine::Current().deltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
double Time::GameTime() { return Engine::Current().gameTime(); }
double Time::RealTime() { return Engine::Current().realTime(); }
uint64_t Time::FrameCount() { return Engine::Current().frameCount(); }
float Time::TimeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }

} // namespace th
