/*
 * Holds the member list that toggles add themselves to, and enforces the one-on rule by calling
 * back into their setters. A toggle switched on reaches NotifyToggleOn, which switches the others
 * off; one switched off first consults AnyOtherToggleOn.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/Fields.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace th {

void ToggleGroup::Register(Toggle* toggle) {
    // SetGroup and OnEnable can both register the same toggle, so a second call must not add a
    // duplicate.
    if (std::find(members_.begin(), members_.end(), toggle) == members_.end()) members_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(members_, [&](const Ref<Toggle>& t) { return t == toggle || !t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& t : members_)
        if (t) out.push_back(t.Get());
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

bool ToggleGroup::AnyOtherToggleOn(const Toggle* except) const {
    for (Toggle* t : toggles())
        if (t != except && t->isOn()) return true;
    return false;
}

// Works on a copy: a member's event may make toggles join or leave.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : toggles()) {
        if (t == on) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff() {
    bool saved = allowSwitchOff;
    // Without this, Toggle::Set would refuse to switch off the last member that is on.
    allowSwitchOff = true;
    for (Toggle* t : toggles())
        t->SetIsOn(false);
    allowSwitchOff = saved;
}

void ToggleGroup::Start() {
    std::vector<Toggle*> members = toggles();
    if (members.empty()) return;
    // This goes through the normal setter, so the list of active toggles must be read afterwards.
    if (!allowSwitchOff && !AnyTogglesOn()) members.front()->SetIsOn(true);
    std::vector<Toggle*> on = ActiveToggles();
    // Starting at 1 spares the first: with A, B and C on, B and C go off, which the group permits
    // because A is still on.
    for (size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOn(false);
}

void ToggleGroup::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("allowSwitchOff", allowSwitchOff);
    f.Handler("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

} // namespace th
