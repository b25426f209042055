// Child lookups and palette tones that the block board's pictures and views bind with. They stand in,
// under the same names and log texts, for the app's GameObjectExtension.LinkComponent /
// LinkGameObject and KIVOColor until those land; the call sites then switch over unchanged.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/log/Log.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"

namespace KIVO::BlockLinks {

// The child at path below root, or null with "Not Found Child : LinkGameObject, <path> at <name>" logged.
inline engine::GameObject* LinkGameObject(engine::Transform* root, std::string_view path) {
  if (engine::Transform* found = root->Find(path)) return found->gameObject();
  engine::Log::Error("Not Found Child : LinkGameObject, " + std::string(path) + " at " + root->gameObject()->name);
  return nullptr;
}

// The child's T component, or null with the missing child or component logged.
template <class T>
T* LinkComponent(engine::Transform* root, std::string_view path) {
  engine::Transform* found = root->Find(path);
  if (!found) {
    engine::Log::Error("Not Found Child : LinkComponent, " + std::string(path) + " at " + root->gameObject()->name);
    return nullptr;
  }
  T* component = found->gameObject()->GetComponent<T>();
  if (!component)
    engine::Log::Error("Not Found Component : LinkComponent, " + std::string(path) + " at " + root->gameObject()->name);
  return component;
}

// KIVOColor.grey_100, #EDF0F3.
inline engine::Color grey_100() { return engine::Color::FromBytes(0xED, 0xF0, 0xF3); }

}  // namespace KIVO::BlockLinks
