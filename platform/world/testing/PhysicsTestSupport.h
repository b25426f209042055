// Shared by the 3D and 2D physics tests: each case starts from an empty world with an empty journal,
// and Step runs whole frames of one fixed step (0.02 s) each.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/testing/Journal.h"

namespace engine::testing {

class PhysicsTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
    Journal().clear();
  }
  void TearDown() override { Loop::Reset(); }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Loop::Tick(0.02);
  }
};

}  // namespace engine::testing
