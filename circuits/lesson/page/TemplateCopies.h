// The rows and cards that the lesson's screens copy from a template child: the shown copies under
// their container, and their removal before a rebuild.
#pragma once

#include <vector>

#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"

namespace KIVO {

// The active children of container that carry a T, in order, leaving out the template itself.
template <class T>
std::vector<T*> CopiesUnder(const engine::Transform* container, const engine::GameObject* original) {
  std::vector<T*> copies;
  if (!container) return copies;
  for (int i = 0; i < container->childCount(); ++i) {
    engine::GameObject* child = container->GetChild(i)->gameObject();
    if (child == original || !child->activeSelf()) continue;
    if (auto* copy = child->GetComponent<T>()) copies.push_back(copy);
  }
  return copies;
}

// Hides the copies at once (so they leave every count) and destroys them at the end of the frame.
template <class T>
void DestroyCopies(const std::vector<T*>& copies) {
  for (T* copy : copies) {
    copy->gameObject()->SetActive(false);
    engine::Object::Destroy(copy->gameObject());
  }
}

}  // namespace KIVO
