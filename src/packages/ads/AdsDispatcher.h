#pragma once
// The SDK's own component: it lives on an object that survives scene loads and ticks the SDK
// each frame on real time, so events reach the game on the main thread.

#include "engine/core/Behaviour.h"

namespace th::ads {

class AdsDispatcher : public Behaviour {
public:
    void Update() override;
};

} // namespace th::ads
