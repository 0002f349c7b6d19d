/*
 * Builds and scrolls the row of mission entries. Opening the panel discards the old entries, makes
 * one copy per mission, binds each to its stored unlock flag and schedules a scroll to the left
 * end. The arrow buttons read the scroll bar, add or subtract a step and write the result back, so
 * the bar itself holds the only scroll position.
 */
#include "game/menu/MissionPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRect.h"
#include "game/menu/MainPanel.h"
#include "game/menu/MissionView.h"
#include "game/menu/ModePanel.h"
#include "game/menu/UIManager.h"
#include "game/shared/ClickSound.h"
#include "game/state/Progress.h"

#include <algorithm>

namespace th {

void MissionPanel::Start() { anim = gameObject().GetComponent<Animation>(); }

void MissionPanel::ShowPanel() {
    if (MainPanel* bar = UIManager::TopBar()) {
        bar->panelOpen = PanelOpen::MissionPanel;
        bar->ShowTitle("Select Mission");
    }
    if (anim) anim->Play("Open");
    Rebuild();
}

void MissionPanel::OffPanel() {
    if (anim) anim->Play("Close");
}

void MissionPanel::Rebuild() {
    if (parent) {
        // The index counts up against a live childCount, so this relies on Destroy leaving the
        // children attached while the loop runs.
        for (int i = 0; i < parent->childCount(); ++i) Destroy(&parent->GetChild(i)->gameObject());
        float spacing = entrySpacing;
        Button* latest = nullptr; // the highest unlocked mission: where a keyboard player starts
        for (int n = 1; n <= totalMissions; ++n) {
            GameObject* copy = Instantiate(missionView, parent.Get());
            if (!copy) break;
            if (auto* rect = copy->GetComponent<UiRect>()) {
                // With entrySpacing 0 the first entry that has a UiRect sets the distance for the
                // whole row: a width of 300 puts entries at 0, 300, 600 and so on. Only the local
                // copy changes, so the next rebuild measures again.
                if (spacing <= 0) spacing = rect->sizeDelta.x;
                rect->anchoredPosition.x = spacing * float(n - 1);
            }
            view = copy->GetComponent<MissionView>();
            const bool unlocked = Progress::MissionUnlocked(n);
            if (view) view->Bind(unlocked ? 1 : 0, n);
            // The loop runs upward, so the last assignment wins: with missions 1 to 5 unlocked,
            // entry 5 gets the focus.
            if (Button* button = copy->GetComponent<Button>(); button && unlocked) latest = button;
        }
        if (latest) latest->focusFirst = true;
        // 40 missions at a spacing of 300 make the content 12000 wide; a negative total counts as
        // 0.
        if (auto* content = parent->gameObject().GetComponent<UiRect>())
            content->sizeDelta.x = spacing * float(std::max(totalMissions, 0));
    }
    Invoke(&MissionPanel::ScrollChange, 0.5f);
}

float MissionPanel::Scroll() const {
    Scrollbar* bar = scrollRect ? scrollRect->horizontalScrollbar() : nullptr;
    return bar ? bar->value() : 0;
}

void MissionPanel::SetScroll(float value) {
    if (Scrollbar* bar = scrollRect ? scrollRect->horizontalScrollbar() : nullptr) bar->SetValue(value);
}

void MissionPanel::ScrollChange() { SetScroll(0); }

void MissionPanel::LeftClick() {
    float v = Scroll();
    // With a step of 0.1, 0.25 becomes 0.15, while 0.05 becomes -0.05 and is passed on unclamped.
    SetScroll(v > 0 ? v - scrollValue : 0);
    PlayClickSound();
}

void MissionPanel::RightClick() {
    float v = Scroll();
    SetScroll(v < 1 ? v + scrollValue : 1);
    PlayClickSound();
}

void MissionPanel::BackClick() {
    OffPanel();
    if (UIManager::manager && UIManager::manager->modePanel) UIManager::manager->modePanel->ShowPanel();
    PlayClickSound();
}

void MissionPanel::Reflect(Fields& f) {
    f("missionView", missionView);
    f("parent", parent);
    f("scrollRect", scrollRect);
    f("totalMissions", totalMissions);
    f("scrollValue", scrollValue);
    f("entrySpacing", entrySpacing);
    f.Handler("LeftClick", &MissionPanel::LeftClick);
    f.Handler("RightClick", &MissionPanel::RightClick);
    f.Handler("BackClick", &MissionPanel::BackClick);
}

} // namespace th
