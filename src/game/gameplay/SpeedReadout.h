#pragma once
// The HUD's speedometer: the player's bike's speed along its heading, in whole km/h ("42 km/h";
// rolling backwards reads as a positive speed too), written each frame after the bike moved.

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

#include <string>

namespace th {

class SpeedReadout : public Behaviour {
public:
    Ref<Text> speedText;

    void LateUpdate() override;
    // "0 km/h" for 0.4, "42 km/h" for 41.6 or -41.6.
    static std::string FormatSpeed(float kmh);

    void Reflect(Fields& f) override;
};

} // namespace th
