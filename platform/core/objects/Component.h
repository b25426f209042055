// A part of a game object: its transform, a widget, a screen's view or controller. Components are
// owned by their object, created through GameObject::AddComponent and destroyed with it (or alone).
// The lookups below forward to the object and are defined in GameObject.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/objects/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  bool CompareTag(std::string_view tag) const;

  template <class T> T* GetComponent() const;
  template <class T> bool TryGetComponent(T*& out) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  // Creation order over all components; Update and friends follow it.
  uint64_t creationIndex() const { return creationIndex_; }

  // A Behaviour, told without a cast.
  bool isBehaviour() const { return isBehaviour_; }

 protected:
  Component() = default;
  bool isBehaviour_ = false;

 private:
  friend struct ObjectAccess;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  uint64_t creationIndex_ = 0;
};

// Exact-type test: a derived type does not count.
template <class T>
bool IsExactType(const Component* c) {
  return c && typeid(*c) == typeid(T);
}

// Type test used by the lookups: polymorphic, so a derived type counts. The answer is remembered per
// dynamic type (its type_info's address, with the answer in the low bit), so the lookups a frame
// repeats cost no cast.
using ComponentTest = bool (*)(const Component*);
template <class T>
bool IsComponentOf(const Component* c) {
  if (!c) return false;
  static std::atomic<uintptr_t> answers[8];
  // Bound first: g++ 12 takes the address of typeid(*c) written in one expression as the static type's.
  const std::type_info& info = typeid(*c);
  const auto type = reinterpret_cast<uintptr_t>(&info);
  std::atomic<uintptr_t>& slot = answers[(type >> 4) & 7];
  const uintptr_t known = slot.load(std::memory_order_relaxed);
  if ((known & ~uintptr_t{1}) == type) return (known & 1) != 0;
  const bool is = dynamic_cast<const T*>(c) != nullptr;
  slot.store(type | (is ? 1 : 0), std::memory_order_relaxed);
  return is;
}

}  // namespace engine
