// A part of a game object: its transform, a widget, a screen's view or controller. Components are
// owned by their object, created through GameObject::AddComponent and destroyed with it (or alone).
// The lookups below forward to the object and are defined in GameObject.h.
#pragma once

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

 protected:
  Component() = default;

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

// Type test used by the lookups: polymorphic, so a derived type counts.
using ComponentTest = bool (*)(const Component*);
template <class T>
bool IsComponentOf(const Component* c) {
  return dynamic_cast<const T*>(c) != nullptr;
}

}  // namespace engine
