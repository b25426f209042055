// The map from the block editor's type names to node classes. A factory is made for each run and binds
// every node it creates to the run's environment. "root" also becomes the environment's Root; the two
// event types yield the current root's sections. A name outside the table is logged and makes no node.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "blocks/nodes/Node.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class OperatingEnvironment;

class NodeFactory {
 public:
  void SetOperatingEnvironment(OperatingEnvironment* operatingEnv) { operatingEnvironment = operatingEnv; }
  // A new node of the type, bound to the environment; none (the name logged) for a type without a node.
  std::shared_ptr<Node> CreateNode(const std::string& value);
  OperatingEnvironment* GetOperatingEnvironment() const { return operatingEnvironment.Get(); }

  engine::GameObject* GameObject_BlockBase() const { return gameObjectBlockBase_.Get(); }
  void SetGameObject_BlockBase(engine::GameObject* object) { gameObjectBlockBase_ = object; }

  // Whether the table lists the name.
  static bool IsListed(std::string_view value);
  // The two event types, which name the root's sections rather than nodes of their own.
  static bool IsEvent(std::string_view value);

 private:
  engine::Ref<OperatingEnvironment> operatingEnvironment;
  engine::Ref<engine::GameObject> gameObjectBlockBase_;
  int currentArgumentSize = 0;  // kept as the factory's own field; nothing reads it
};

}  // namespace KIVO
