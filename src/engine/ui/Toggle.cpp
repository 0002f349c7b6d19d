/*
 * Runs a toggle's state changes and its membership in a group. Clicks, handlers and the group
 * itself all come through Set, which applies the group's rules before changing anything.
 * Membership follows OnEnable and OnDisable, while isOn_ survives both.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace th {

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.Get();
    bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (inGroup && !on && !g->allowSwitchOff && !g->AnyOtherToggleOn(this)) return;
    // Stored before the group is told: each other member then asks AnyOtherToggleOn, finds this
    // one on, and is allowed to switch off.
    isOn_ = on;
    if (inGroup && on) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetCanvasAlpha(isOn_ ? 1 : 0);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = newGroup;
    if (!newGroup || !isActiveAndEnabled()) return;
    // A disabled toggle only remembers the group here; OnEnable registers it later.
    newGroup->Register(this);
    if (isOn_) newGroup->NotifyToggleOn(this, true);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) g->Register(this);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (respondsToPointer()) SetIsOn(!isOn_);
}

void Toggle::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("isOn", isOn_);
    f("group", group_);
    f("graphic", graphic);
    f("onValueChanged", onValueChanged);
    f.Handler("SetIsOn", &Toggle::SetIsOn);
}

} // namespace th
