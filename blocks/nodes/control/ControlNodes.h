// The control nodes: the root with its set-up and loop sections, statement sequences, fixed-count and
// endless loops, conditions, waits and the block timer. Every loop pass ends with a 1 ms wait, so a
// program that never waits still lets the frames run.
#pragma once

#include <memory>

#include "blocks/nodes/Node.h"

namespace KIVO {

// "substack" and the set-up section: runs its children in order.
class RunNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

class LoopBasicNode : public Node {
 public:
  // Runs passes while CheckShouldRepeat holds; a pass that sees it fall leaves its remaining children
  // but still counts and waits its 1 ms.
  engine::Task<BlockValue> GetValue() override;
  virtual bool CheckShouldRepeat();

  int TargetRepeatCount() const { return targetRepeatCount_; }
  void SetTargetRepeatCount(int count) { targetRepeatCount_ = count; }

 protected:
  engine::Task<BlockValue> RunPasses();
  int currentRepeatCount = 0;

 private:
  int targetRepeatCount_ = 0;
};

// "control_repeat": the count input fixes the number of passes at the start; it is run again in
// every pass (its value then ignored).
class LoopNode : public LoopBasicNode {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "control_forever" and the loop section: repeats while the flag stands.
class InfiniteLoopNode : public LoopBasicNode {
 public:
  engine::Task<BlockValue> GetValue() override;
  bool CheckShouldRepeat() override;
};

// "root": runs the set-up section once, then the loop section. Both sections exist (and are bound to
// the environment) from creation, so a document without an event block has an empty section.
class ArduinoRootNode : public Node {
 public:
  ArduinoRootNode();
  engine::Task<BlockValue> GetValue() override;

  std::shared_ptr<RunNode> ardunioTurnOn;
  std::shared_ptr<InfiniteLoopNode> arduinoLoop;
};

class IfNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

class IfElseNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "control_wait": seconds × 1000 ms toward 0; a negative or non-finite length ends at once.
class DelayNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

class TimerControllerNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "control_get_timer": the timer's seconds as float text, "0" while it is stopped.
class TimerGetValueNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

}  // namespace KIVO
