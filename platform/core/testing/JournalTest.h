// The fixture most engine tests start from: a quiet log, an empty world (Loop::Reset) and an empty
// journal before each case, and a reset after it.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/testing/Journal.h"

namespace engine::testing {

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
    Journal().clear();
  }
  void TearDown() override {
    Loop::Reset();
    Journal().clear();
  }
};

}  // namespace engine::testing
