#pragma once
// The mission list: one entry per mission in a horizontal scroll view, rebuilt from the stored
// unlock flags every time the panel opens, with Left and Right stepping the scroll bar.
//
// Entries are copies of the missionView resource, made in order as the last children of
// `parent` (the scroll view's content) and laid out left to right entrySpacing canvas units
// apart; the content is made as wide as they are. Every rebuild removes whatever is under
// `parent` first.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/ui/ScrollRect.h"

namespace th {

class MissionView;

class MissionPanel : public Behaviour {
public:
    Prefab missionView;       // the entry; its root holds a MissionView and a UiRect
    Ref<Transform> parent;
    Ref<ScrollRect> scrollRect; // its horizontal scroll bar is the one the buttons step
    int totalMissions = 40;
    float scrollValue = 0.1f;  // one press, in scroll-bar units (0 left end, 1 right end)
    float entrySpacing = 0;    // canvas units; 0 uses the entry's own width
    Ref<MissionView> view;     // the entry made last
    Ref<Animation> anim;       // its own, taken at start

    void Start() override;
    // Records itself as the open main panel, titles the top bar "Select Mission", plays
    // "Open", rebuilds the list and half a second later scrolls it to its left end.
    void ShowPanel();
    void OffPanel();
    // Scroll bar to 0, the list's left end.
    void ScrollChange();

    // A step from inside 0..1 is written as computed, even past the end; a press at or past
    // the end writes the end exactly.
    void LeftClick();
    void RightClick();
    void BackClick();

    void Reflect(Fields& f) override;

private:
    void Rebuild();
    void SetScroll(float value);
    float Scroll() const;
};

} // namespace th
