// Shared fixture of the task tests: a clean loop per case, 20 ms frames and a frame budget.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/tasks/Task.h"

namespace engine::testing {

inline constexpr double kFrame = 0.02;

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
  }
  void TearDown() override { Loop::Reset(); }

  // Frames ticked until the task ended: 0 when it had ended at once, -1 when the budget ran out.
  static int FramesUntilDone(const Task<>& task, int budget) {
    for (int frame = 0; frame <= budget; ++frame) {
      if (task.IsCompleted()) return frame;
      if (frame < budget) Loop::Tick(kFrame);
    }
    return -1;
  }

  LogCapture log;
};

}  // namespace engine::testing
