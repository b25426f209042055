// The board and the inputs of board-facing nodes.
#include "blocks/nodes/NodeInputs.h"

#include "blocks/board/BlockText.h"
#include "blocks/nodes/OperatingEnvironment.h"

namespace KIVO {

// Reaches the board through the node's environment and turns awaited input texts into numbers, so
// unreadable text becomes 0, while an error thrown by the input still passes through to the
// caller.
Arduino* BoardOf(const Node& node) {
  OperatingEnvironment* environment = node.operatingEnvironment();
  return environment ? environment->arduino() : nullptr;
}

engine::Task<int> IntInput(Node& input) {
  const BlockValue text = co_await input.GetValue();
  co_return BlockText::ToInt(text);
}

engine::Task<float> FloatInput(Node& input) {
  const BlockValue text = co_await input.GetValue();
  co_return BlockText::ToFloat(text);
}

}  // namespace KIVO
