// The block list runner: steps through the main block zone's blocks one interval at a time,
// highlights the running block, follows the jump lists that loop blocks fill and lets a slow block or
// board module stretch the step it runs in. A run ends with the status Stop.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class Block;

// The pending jump targets of one block position, kept as runs of (target, remaining) so that an
// infinite loop's 999,998 pushes are one entry and a pass allocates nothing. Taken last-in first-out.
class JumpList {
 public:
  void Push(int target, int times = 1);
  bool empty() const { return entries_.empty(); }
  // Removes and returns the last pushed target.
  int TakeLast();
  // How many targets are pending, and in how many runs.
  long long size() const;
  size_t runCount() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Run {
    int target;
    int remaining;
  };
  std::vector<Run> entries_;
};

class Execution : public engine::Behaviour, public engine::Serializable {
 public:
  // The base length of a step, in seconds; set on the scene object.
  float interval = 1;
  // The length of the step now running.
  float intervalTime = 0;
  int blockNum = 0;
  std::vector<engine::Ref<Block>> blocks;
  engine::Coroutine exeRoutine;
  engine::Coroutine delayRoutine;
  std::vector<JumpList> jumpList;
  // Run once when the current step ends, then cleared.
  std::function<void()> delayEndDelegate;

  // The first live runner of the scene; a later one registers only once that one is destroyed.
  static Execution* Instance() { return registry_.Get(); }

  // Starts a run over the main block zone's blocks; a run going on is stopped first.
  void Execute();
  // Stops the run and any stretching routine; 0.1 s later every block of the snapshot rests again.
  // Neither the status nor delayEndDelegate is touched.
  void Stop();
  bool IsRunning() const { return exeRoutine.IsRunning(); }

  // The stretching protocol: starts (as delayRoutine, on this object) a routine that adds extra
  // seconds to intervalTime at once and takes them off again once the old step length has passed.
  void StretchStep(float extraSeconds);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("interval", interval); }

 private:
  engine::Routine Run();
  engine::Routine Stretch(float extraSeconds);
  engine::Routine RestColoursLater(std::vector<engine::Ref<Block>> snapshot);
  void ShowNoBlockAlert();
  static void SetStopStatus();

  static inline engine::FirstInstanceRegistry<Execution> registry_;
};

}  // namespace KIVO
