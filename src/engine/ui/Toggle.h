#pragma once
// An on/off switch. Setting isOn fires onValueChanged only when the value really changes; a
// click flips it when the toggle responds to the pointer. In a group (while the group and the
// toggle are active and enabled) switching one on switches the others off through their own
// setters, so each fires its own event, before this toggle's event fires; and unless the
// group allows switching off, the last toggle on cannot be switched off (nothing changes,
// nothing fires). graphic is the check mark: shown (canvasAlpha 1) while on, hidden while off.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace th {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    // Changes the value (with the group's rules) but fires no event, here or in the group.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.Get(); }
    // Joins a group (null: leaves it). Joining while on switches the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData&) override;
    void Awake() override { ShowGraphic(); }
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace th
