// The control nodes.
#include "blocks/nodes/control/ControlNodes.h"

#include <cmath>

#include "blocks/board/BlockText.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "platform/core/loop/Time.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

namespace {

// A condition input: a block without one (child 0 is already the body) reads as false.
engine::Task<BlockValue> Condition(Node& first) {
  // Awaiting the body here would run it as if it were the condition.
  if (first.value == "substack") co_return "false";
  co_return co_await first.GetValue();
}

}  // namespace

// The flag is tested once, before the first child; a stop during the sequence is left to the
// children's own checks.
engine::Task<BlockValue> RunNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  for (size_t i = 0; i < childs.size(); ++i) co_await childs[i]->GetValue();
  co_return std::nullopt;
}

bool LoopBasicNode::CheckShouldRepeat() { return currentRepeatCount < targetRepeatCount_ && IsOperating(); }

engine::Task<BlockValue> LoopBasicNode::GetValue() { return RunPasses(); }

// The check is virtual, so counted and endless loops share this code. It is repeated after each
// child, so a stop ends the pass early. With a target of 3, passes run at counts 0, 1 and 2. All
// children are awaited, including the count input of a LoopNode, whose value is dropped here.
engine::Task<BlockValue> LoopBasicNode::RunPasses() {
  while (CheckShouldRepeat()) {
    for (size_t i = 0; i < childs.size(); ++i) {
      co_await childs[i]->GetValue();
      if (!CheckShouldRepeat()) break;
    }
    ++currentRepeatCount;
    // Gives up control after each pass; otherwise a forever loop whose children never wait would
    // hold the frame and never return.
    co_await engine::Delay(1);
  }
  co_return std::nullopt;
}

engine::Task<BlockValue> LoopNode::GetValue() {
  // A loop nested in another runs again on each outer pass and would otherwise find its count
  // already at the target.
  currentRepeatCount = 0;
  const BlockValue count = co_await Child(0).GetValue();
  // Read once before the passes; a negative or unreadable count gives none.
  SetTargetRepeatCount(BlockText::ToInt(count));
  co_return co_await RunPasses();
}

bool InfiniteLoopNode::CheckShouldRepeat() { return IsOperating(); }

engine::Task<BlockValue> InfiniteLoopNode::GetValue() { return RunPasses(); }

ArduinoRootNode::ArduinoRootNode()
    : ardunioTurnOn(std::make_shared<RunNode>()), arduinoLoop(std::make_shared<InfiniteLoopNode>()) {}

// The set-up section finishes before the loop starts, and the loop ends only when the run stops.
engine::Task<BlockValue> ArduinoRootNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  // Held here: the sections outlive a read that replaces this root while it runs.
  std::shared_ptr<RunNode> setUp = ardunioTurnOn;
  std::shared_ptr<InfiniteLoopNode> loop = arduinoLoop;
  co_await setUp->GetValue();
  co_await loop->GetValue();
  co_return std::nullopt;
}

engine::Task<BlockValue> IfNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const BlockValue condition = co_await Condition(Child(0));
  // An absent value also compares unequal to "true", so the body is skipped.
  if (condition == "true") co_await LastChild().GetValue();
  co_return std::nullopt;
}

engine::Task<BlockValue> IfElseNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const BlockValue condition = co_await Condition(Child(0));
  if (condition == "true") {
    // Branches are counted from the end, so they are found whether or not a condition stands
    // before them.
    co_await SecondToLastChild().GetValue();
  } else {
    co_await LastChild().GetValue();
  }
  co_return std::nullopt;
}

engine::Task<BlockValue> DelayNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const BlockValue seconds = co_await Child(0).GetValue();
  const float milliseconds = BlockText::ToFloat(seconds) * 1000.0f;
  // Tested before the conversion: a saturated negative or infinite length would otherwise wait.
  if (!std::isfinite(milliseconds) || milliseconds < 0) co_return std::nullopt;
  // Fractions of a millisecond are dropped: 0.0125 seconds becomes 12.5 and waits 12.
  const int ms = engine::Mathf::SaturatingToInt(std::trunc(milliseconds));
  // One timer, kept in this frame: nothing to allocate or tick for a long wait.
  if (OperatingEnvironment* environment = operatingEnvironment())
    environment->SetPendingWaitEnd(engine::Time::timeMicros() + int64_t(ms) * 1000);
  co_await engine::WaitFor(ms);
  // The environment is looked up again because it may have gone during the wait.
  if (OperatingEnvironment* environment = operatingEnvironment()) environment->SetPendingWaitEnd(std::nullopt);
  co_return std::nullopt;
}

engine::Task<BlockValue> TimerControllerNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const BlockValue action = co_await Child(0).GetValue();
  // Fetched after the await for the same reason; an unknown action does nothing.
  OperatingEnvironment* environment = operatingEnvironment();
  if (!environment) co_return std::nullopt;
  if (action == "start") environment->TimerStart();
  else if (action == "stop") environment->TimerStop();
  else if (action == "reset") environment->TimerReset();
  co_return std::nullopt;
}

engine::Task<BlockValue> TimerGetValueNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  // The flag test just passed, which needs a live environment, and nothing is awaited in between,
  // so the pointer is used unchecked.
  co_return BlockText::FromFloat(operatingEnvironment()->GetTimerTime());
}

}  // namespace KIVO
