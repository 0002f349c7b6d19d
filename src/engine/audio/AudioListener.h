#pragma once
// The ears of the scene (put one on the camera) and the global pause. SetPause(true) holds
// every playing source where it is, and sources started while paused start held; they all go
// on at SetPause(false). Sources paused this way still count as playing. Without an
// AudioSystem the pause does nothing and reads false.

#include "engine/core/Behaviour.h"

namespace th {

class AudioListener : public Behaviour {
public:
    static void SetPause(bool paused);
    static bool paused();
};

} // namespace th
