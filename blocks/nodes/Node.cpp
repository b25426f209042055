// Node: the base value rule and checked child access.
#include "blocks/nodes/Node.h"

#include "blocks/nodes/OperatingEnvironment.h"

namespace KIVO {

engine::Task<BlockValue> Node::GetValue() {
  if (childs.empty()) co_return value;
  // The child is kept alive here: a tree may be replaced while one of its nodes still runs.
  std::shared_ptr<Node> last = childs.back();
  co_return co_await last->GetValue();
}

OperatingEnvironment* Node::operatingEnvironment() const { return environment_.Get(); }

void Node::SetOperatingEnvironment(OperatingEnvironment* environment) { environment_ = environment; }

bool Node::IsOperating() const {
  OperatingEnvironment* environment = environment_.Get();
  return environment && environment->IsOperating();
}

Node& Node::Child(size_t index) const {
  if (index >= childs.size())
    throw BlockError("Block \"" + value + "\" has no input at position " + std::to_string(index) + " (it has " +
                     std::to_string(childs.size()) + ")");
  return *childs[index];
}

Node& Node::LastChild() const {
  if (childs.empty()) throw BlockError("Block \"" + value + "\" has no inputs");
  return *childs.back();
}

Node& Node::SecondToLastChild() const {
  if (childs.size() < 2) throw BlockError("Block \"" + value + "\" needs two branches");
  return *childs[childs.size() - 2];
}

}  // namespace KIVO
