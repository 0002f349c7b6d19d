#pragma once
// One entry of the mission list: the mission's number and two images whose looks say whether
// it is unlocked. Pressing it starts the mission, if the store still says it is unlocked, and
// otherwise says on the menu's message panel what unlocks it.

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
    // Stores "Mission" and loads "Loading" when the mission is unlocked; else shows
    // LockedMessage on the menu's message panel. No click sound.
    void MissionClick();
    // "Finish mission 3 first" for mission 4: missions unlock one after another.
    static std::string LockedMessage(int mission);

    void Reflect(Fields& f) override;
};

} // namespace th
