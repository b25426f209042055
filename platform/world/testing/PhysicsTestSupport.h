// Shared by the 3D and 2D physics tests: each case starts from an empty world with an empty journal,
// and Step runs whole frames of one fixed step (0.02 s) each.
#pragma once

#include "platform/core/loop/Loop.h"
#include "platform/core/testing/JournalTest.h"

namespace engine::testing {

class PhysicsTestBase : public JournalTest {
 protected:
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Loop::Tick(0.02);
  }
};

}  // namespace engine::testing
