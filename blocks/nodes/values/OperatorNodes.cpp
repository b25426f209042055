// The operator nodes.
#include "blocks/nodes/values/OperatorNodes.h"

#include <cstdint>
#include <utility>

#include "blocks/board/BlockText.h"
#include "platform/core/values/Random.h"

namespace KIVO {

namespace {

// Evaluates comparisons, logic, range mapping and random draws on the texts that child nodes
// yield. The comparisons share FloatOperands and the logic shares TrueCount; both finish the left
// child before starting the right one and convert once both have run, so neither operand is
// skipped.
struct Operands {
  float left, right;
};

engine::Task<Operands> FloatOperands(Node& left, Node& right) {
  const BlockValue a = co_await left.GetValue();
  const BlockValue b = co_await right.GetValue();
  co_return Operands{BlockText::ToFloat(a), BlockText::ToFloat(b)};
}

// A child without a value, or with a text such as "True" or "1", adds 0. "And" needs a count of 2,
// "or" at least 1.
engine::Task<int> TrueCount(Node& left, Node& right) {
  const BlockValue a = co_await left.GetValue();
  const BlockValue b = co_await right.GetValue();
  co_return int(a == "true") + int(b == "true");
}

}  // namespace

engine::Task<BlockValue> OperatorLTNode::GetValue() {
  const Operands o = co_await FloatOperands(Child(0), Child(1));
  co_return BlockText::FromBool(o.left < o.right);
}

engine::Task<BlockValue> OperatorGTNode::GetValue() {
  const Operands o = co_await FloatOperands(Child(0), Child(1));
  co_return BlockText::FromBool(o.left > o.right);
}

engine::Task<BlockValue> OperatorEqualsNode::GetValue() {
  const Operands o = co_await FloatOperands(Child(0), Child(1));
  co_return BlockText::FromBool(o.left == o.right);
}

engine::Task<BlockValue> OperatorAndNode::GetValue() {
  const int trues = co_await TrueCount(Child(0), Child(1));
  co_return BlockText::FromBool(trues == 2);
}

engine::Task<BlockValue> OperatorOrNode::GetValue() {
  const int trues = co_await TrueCount(Child(0), Child(1));
  co_return BlockText::FromBool(trues > 0);
}

engine::Task<BlockValue> OperatorTrueNode::GetValue() { return engine::FromResult<BlockValue>("true"); }

engine::Task<BlockValue> OperatorFalseNode::GetValue() { return engine::FromResult<BlockValue>("false"); }

engine::Task<BlockValue> OperatorMapNode::GetValue() {
  float in[5];
  // The inputs run one after another: value, source low, source high, target low, target high.
  for (size_t i = 0; i < 5; ++i) {
    const BlockValue text = co_await Child(i).GetValue();
    in[i] = BlockText::ToFloat(text);
  }
  const float v = in[0], fromLow = in[1], fromHigh = in[2], toLow = in[3], toHigh = in[4];
  // For 512 from 0..1023 to 0..255 this is 0 + (512 / 1023) * 255, about 127.6246.
  const float mapped = toLow + ((v - fromLow) / (fromHigh - fromLow)) * (toHigh - toLow);
  co_return BlockText::FromFloat(mapped);
}

engine::Task<BlockValue> OperatorRandomNode::GetValue() {
  const BlockValue low = co_await Child(0).GetValue();
  const BlockValue high = co_await Child(1).GetValue();
  int64_t lo = BlockText::ToInt(low), hi = BlockText::ToInt(high);
  // Swapped here, not by the draw: the draw's own swap of an exclusive bound would shift the range.
  if (lo > hi) std::swap(lo, hi);
  // Range leaves out its upper bound, hence the + 1: bounds 1 and 6 draw from Range(1, 7). The
  // 64-bit type keeps the sum from overflowing when hi is 2147483647.
  co_return std::to_string(engine::Random::Range(lo, hi + 1));
}

}  // namespace KIVO
