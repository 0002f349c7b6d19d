/*
 * Offers day or night and leads on to the mission list. Both choices go through Choose with a
 * fixed string, which is stored as a scene name and so must match one exactly. Leaving needs no
 * reset of panelOpen, because the next main panel's ShowPanel overwrites it.
 */
#include "game/menu/ModePanel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/menu/GaragePanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/MissionPanel.h"
#include "game/menu/UIManager.h"
#include "game/shared/ClickSound.h"
#include "game/state/Progress.h"

namespace th {

void ModePanel::Start() { anim = gameObject().GetComponent<Animation>(); }

void ModePanel::ShowPanel() {
    if (MainPanel* bar = UIManager::TopBar()) {
        bar->panelOpen = PanelOpen::ModePanel;
        bar->ShowTitle("Select Mode");
    }
    if (anim) anim->Play("Open");
}

void ModePanel::OffPanel() {
    if (anim) anim->Play("Close");
}

// The mode is stored after the list has opened, so code run by MissionPanel::ShowPanel still finds
// the previous mode in the store.
void ModePanel::Choose(const char* mode) {
    OffPanel();
    if (UIManager::manager && UIManager::manager->missionPanel) UIManager::manager->missionPanel->ShowPanel();
    Progress::SetMode(mode);
    PlayClickSound();
}

void ModePanel::DayClick() { Choose("Day"); }

void ModePanel::NightClick() { Choose("Night"); }

void ModePanel::BackClick() {
    OffPanel();
    if (UIManager::manager && UIManager::manager->garagePanel) UIManager::manager->garagePanel->ShowPanel();
    PlayClickSound();
}

void ModePanel::Reflect(Fields& f) {
    f.Handler("DayClick", &ModePanel::DayClick);
    f.Handler("NightClick", &ModePanel::NightClick);
    f.Handler("BackClick", &ModePanel::BackClick);
}

} // namespace th
