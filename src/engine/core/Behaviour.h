#pragma once
// A component with an enabled switch and the engine's lifecycle callbacks. The engine calls
// them in the order its frame documents (Frame.cpp); override only what you need.

#include "engine/core/Component.h"
#include "engine/core/FrameCallbacks.h"
#include "engine/core/Routine.h"

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

namespace th {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    // Sends OnEnable/OnDisable when the object is active and the behaviour awake. Disabling
    // does not stop routines or delayed calls.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnAnimatorIK(int /*layer*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Runs the routine at once up to its first wait; it then belongs to this behaviour. On an
    // inactive object nothing runs and a warning is logged (the handle reads done).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Calls `method` after `seconds` of game time (in a later frame, even for 0).
    template <class T> void Invoke(void (T::*method)(), float seconds) {
        T* self = static_cast<T*>(this);
        InvokeKeyed(InvokeKey(method), [self, method] { (self->*method)(); }, seconds);
    }
    template <class T> void CancelInvoke(void (T::*method)()) { CancelInvokeKeyed(InvokeKey(method)); }
    template <class T> bool IsInvoking(void (T::*method)()) const { return IsInvokingKeyed(InvokeKey(method)); }
    void CancelInvoke();
    bool IsInvoking() const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class Engine;
    friend class ObjectBuilder;
    friend class BehaviourList;
    friend void SetFrameCallbacks(Component&, uint8_t);
    template <class T> static std::string InvokeKey(void (T::*method)()) {
        std::string key = typeid(T).name();
        key.append(reinterpret_cast<const char*>(&method), sizeof method);
        return key;
    }
    void InvokeKeyed(std::string key, std::function<void()> call, float seconds);
    void CancelInvokeKeyed(const std::string& key);
    bool IsInvokingKeyed(const std::string& key) const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableSent_ = false; // OnEnable sent and not yet matched by OnDisable
    bool started_ = false;
    // The frame's bookkeeping: the per-frame callbacks the type overrides (FrameCallbacks.h),
    // whether the behaviour is in the lists of the phases that call them (started, enabled,
    // active and not being destroyed), and its creation number, which orders those lists.
    uint8_t frameCallbacks_ = kAllFrameCallbacks;
    bool listed_ = false;
    uint64_t order_ = 0;
};

} // namespace th
