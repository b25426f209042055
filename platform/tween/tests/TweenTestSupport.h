// A fresh engine for every tween test: reset loop, objects and tweens, quiet console.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace engine::testing {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
  }
  void TearDown() override { Loop::Reset(); }
};

}  // namespace engine::testing
