// Facility state: built on first use, fresh after every Loop::Reset, its install step run once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/loop/ResetOnLoop.h"

namespace engine {
namespace {

struct Counters {
  int value = 7;
  std::vector<std::string> notes;
};

int installs = 0;

Counters& State() {
  static ResetOnLoop<Counters> state([] { ++installs; });
  return *state;
}

TEST(ResetOnLoop, StateIsFreshAfterEveryResetAndInstallsOnce) {
  Loop::Reset();
  State().value = 42;
  State().notes.push_back("kept until the reset");
  EXPECT_EQ(State().value, 42);
  Loop::Reset();
  EXPECT_EQ(State().value, 7);
  EXPECT_TRUE(State().notes.empty());
  State().value = 1;
  Loop::Reset();
  EXPECT_EQ(State().value, 7);
  EXPECT_EQ(installs, 1);
}

}  // namespace
}  // namespace engine
