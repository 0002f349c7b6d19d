#pragma once
// One entry of the mission list: the mission's number and two images whose looks say whether
// it is unlocked. Pressing it starts the mission, if the store still says it is unlocked.

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace th {

class MissionView : public Behaviour {
public:
    Ref<Text> missionNo;
    Ref<Image> locked;
    std::vector<std::string> lockedSprite;   // sprite names: [0] unlocked, [1] locked
    Ref<Image> quadBike;
    std::vector<std::string> quadBikeSprite; // [0] unlocked, [1] locked
    int mission = 0;                         // 1-based, set by Bind

    // isUnlock is the stored "MissionUnlock_" value (only 1 means unlocked); value the number.
    void Bind(int isUnlock, int value);
    // Stores "Mission" and loads "Loading" when the mission is unlocked; no click sound.
    void MissionClick();

    void Reflect(Fields& f) override;
};

} // namespace th
