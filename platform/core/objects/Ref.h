// Weak handles to objects of the tree. A Ref reads the object until its destroy takes effect and
// none from then on, so a late continuation or callback can test its target before touching it.
#pragma once

#include <memory>

#include "platform/core/objects/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* obj) : ptr_(obj), life_(obj ? obj->life() : nullptr) {}  // NOLINT: implicit by design

  T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when the handle pointed at an object whose destroy has taken effect (an empty handle is not).
  bool IsDestroyed() const { return life_ && !life_->object; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

// Keeps the first live instance of a singleton-like component. A later instance registers only once
// the held one is destroyed.
template <class T>
class FirstInstanceRegistry {
 public:
  // Takes candidate if no live instance is held; returns the instance held afterwards.
  T* Register(T* candidate) {
    if (!instance_ && candidate) instance_ = Ref<T>(candidate);
    return instance_.Get();
  }
  T* Get() const { return instance_.Get(); }
  bool IsHeld(const T* candidate) const { return candidate && instance_.Get() == candidate; }
  // Lets a held instance give up its place (for example in its OnDestroy).
  void Unregister(const T* candidate) {
    if (IsHeld(candidate)) instance_.Reset();
  }

 private:
  Ref<T> instance_;
};

}  // namespace engine
