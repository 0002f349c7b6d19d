#pragma once
// Keeps at most one of its toggles on (see Toggle.h). Toggles join by naming the group in
// their "group" field (or SetGroup) and count while they are active and enabled. At its Start
// the group settles what the scene file gave it: with several on, the first stays on and the
// rest switch off; with none on and allowSwitchOff false, the first switches on (each through
// the toggle's setter, so with its event).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace th {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The member toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    // Switches every member off, each with its event, even when allowSwitchOff is false.
    void SetAllTogglesOff();

    void Start() override;
    void Reflect(Fields& f) override;

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    bool AnyOtherToggleOn(const Toggle* except) const;
    void NotifyToggleOn(Toggle* on, bool notify);

    std::vector<Ref<Toggle>> members_;
};

} // namespace th
