/*
 * Holds the enabled switch, which pairs OnEnable with OnDisable, and forwards routines and delayed
 * calls to the current engine with this behaviour as their owner. Those forwarding calls need a
 * running engine; SetEnabled works without one.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace th {

void SetFrameCallbacks(Component& component, uint8_t callbacks) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) b->frameCallbacks_ = callbacks;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Only started behaviours belong in the per-frame lists, so an earlier change just sets the
    // flag.
    if (started_ && Engine::HasCurrent()) Engine::Current().Relist(this);
    if (!awoken_ || !gameObject().activeInHierarchy()) return;
    if (enabled && !enableSent_) {
        // Set before the callback: if OnEnable disables the behaviour again, the nested call sees
        // the flag and sends the matching OnDisable.
        enableSent_ = true;
        OnEnable();
    } else if (!enabled && enableSent_) {
        enableSent_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && awoken_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(const RoutineHandle& routine) { Engine::Current().StopRoutine(routine); }
void Behaviour::StopAllRoutines() { Engine::Current().StopAllRoutines(this); }

void Behaviour::InvokeKeyed(std::string key, std::function<void()> call, float seconds) {
    Engine::Current().AddInvoke(this, std::move(key), std::move(call), seconds);
}
void Behaviour::CancelInvokeKeyed(const std::string& key) { Engine::Current().CancelInvokes(this, &key); }
bool Behaviour::IsInvokingKeyed(const std::string& key) const { return Engine::Current().HasInvoke(this, &key); }
// A null key means every delayed call of this behaviour, whatever its method.
void Behaviour::CancelInvoke() { Engine::Current().CancelInvokes(this, nullptr); }
bool Behaviour::IsInvoking() const { return Engine::Current().HasInvoke(this, nullptr); }

} // namespace th
