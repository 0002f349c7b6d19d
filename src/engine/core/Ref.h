#pragma once
// A handle to an engine object that reads as absent once the object has been destroyed, its
// scene unloaded, or it was never set: `if (GameManager::Manager)` is the presence test.
// Dereferencing an absent Ref is a programming error and stops with a message.

#include "engine/core/Object.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace th {

[[noreturn]] void RefDereferencedAbsent(const char* typeName);

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->Life();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : life_(other.LifeRecord()), ptr_(other.Unchecked()) {}

    explicit operator bool() const { return ptr_ && life_->alive; }
    T* Get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this) RefDereferencedAbsent(typeid(T).name());
        return *ptr_;
    }

    // Same target, whether or not it is still alive.
    template <class U> bool operator==(const Ref<U>& o) const { return ptr_ == o.Unchecked(); }
    bool operator==(const T* p) const { return Get() == p; }

    const std::shared_ptr<ObjectLife>& LifeRecord() const { return life_; }
    T* Unchecked() const { return ptr_; }

private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

} // namespace th
