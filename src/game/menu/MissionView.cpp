/*
 * Fills in one mission entry and handles its press. Bind sets the number and the look when the
 * list is built. MissionClick asks the store again, then either records the mission and loads the
 * next scene or passes a hint to the message panel.
 */
#include "game/menu/MissionView.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "game/menu/UIManager.h"
#include "game/shared/Message_Panel.h"
#include "game/shared/NumberFormat.h"
#include "game/state/Progress.h"

#include <string>

namespace th {
namespace {

// An index past the end leaves the image as it is, so a list may hold fewer than two names.
void ShowLook(const Ref<Image>& image, const std::vector<std::string>& sprites, size_t look) {
    if (image && look < sprites.size()) image->sprite = sprites[look];
}

} // namespace

void MissionView::Bind(int isUnlock, int value) {
    mission = value;
    if (missionNo) missionNo->text = FormatTwoDigits(mission);
    size_t look = isUnlock == 1 ? 0 : 1;
    ShowLook(locked, lockedSprite, look);
    ShowLook(quadBike, quadBikeSprite, look);
}

std::string MissionView::LockedMessage(int mission) {
    // Mission 1 has no predecessor; without this case the hint would name mission 0.
    if (mission <= 1) return "This mission is locked";
    return "Finish mission " + std::to_string(mission - 1) + " first";
}

void MissionView::MissionClick() {
    // The store decides, not the look given at Bind.
    if (!Progress::MissionUnlocked(mission)) {
        if (UIManager::manager && UIManager::manager->message_Panel)
            UIManager::manager->message_Panel->ShowPanel(LockedMessage(mission));
        return;
    }
    // Stored before the load is requested, so the number is in place whenever the scene change
    // happens.
    Progress::SetMission(mission);
    SceneManager::LoadScene("Loading");
}

void MissionView::Reflect(Fields& f) {
    f("missionNo", missionNo);
    f("locked", locked);
    f("lockedSprite", lockedSprite);
    f("quadBike", quadBike);
    f("quadBikeSprite", quadBikeSprite);
    f.Handler("MissionClick", &MissionView::MissionClick);
}

} // namespace th
