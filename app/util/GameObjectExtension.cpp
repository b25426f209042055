/*
 * Finds a child by its path below a root and logs an error when there is none, leaving the
 * caller's field alone. FindChild serves both LinkGameObject overloads here and the LinkComponent
 * templates in the header, each passing its own name so the log line tells which operation failed.
 */
#include "app/util/GameObjectExtension.h"

#include "platform/core/log/Log.h"

namespace KIVO {
namespace {

// A null root is written as "null", so a failed lookup can still be logged without dereferencing
// it.
std::string RootName(engine::Transform* root) { return root ? root->gameObject()->name : std::string("null"); }

}  // namespace

engine::Transform* GameObjectExtension::FindChild(engine::Transform* root, std::string_view path,
                                                  std::string_view operation) {
  engine::Transform* child = root ? root->Find(path) : nullptr;
  if (!child)
    engine::Log::Error("Not Found Child : " + std::string(operation) + ", " + std::string(path) + " at " +
                       RootName(root));
  return child;
}

void GameObjectExtension::LogMissingComponent(engine::Transform* root, std::string_view path) {
  engine::Log::Error("Not Found Component : LinkComponent, " + std::string(path) + " at " + RootName(root));
}

void GameObjectExtension::LinkGameObject(engine::Transform* root, std::string_view path,
                                         engine::Ref<engine::GameObject>& field) {
  if (engine::Transform* child = FindChild(root, path, "LinkGameObject")) field = engine::Ref(child->gameObject());
}

void GameObjectExtension::LinkGameObject(engine::Transform* root, std::string_view path, engine::GameObject*& field) {
  if (engine::Transform* child = FindChild(root, path, "LinkGameObject")) field = child->gameObject();
}

}  // namespace KIVO
