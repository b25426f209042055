// The waits a task awaits: the next frame, a delay and a condition. Each is a Task<> completed by
// the frame loop: UPDATE waits are tested in the deferred phase after Update, FIXED_UPDATE waits in
// every fixed step after the physics step, each in registration order and at most once per
// frame (or step). A cancelled token ends a wait with Cancelled at its next test.
#pragma once

#include <functional>

#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"

namespace engine {

enum class DelayType { DELTA_TIME = 0, UNSCALED_DELTA_TIME = 1, REALTIME = 2 };
enum class Timing { UPDATE = 0, FIXED_UPDATE = 1 };

// Ends at the next test of its timing: the next frame, or the next fixed step.
Task<> NextFrame(Timing timing = Timing::UPDATE, CancellationToken token = {});

// Scaled and unscaled delays end at the first test at which the time accumulated since the call
// is at least ms, and take at least one frame, even at 0. A REALTIME delay is tested at once and
// then at every test, so ms <= 0 does not suspend. A negative or non-finite delay ends at once.
Task<> Delay(double ms, DelayType type = DelayType::DELTA_TIME, Timing timing = Timing::UPDATE,
             CancellationToken token = {});

// Tests pred first at the next test of its timing, then at every test. A throwing pred fails the
// task with that error.
Task<> WaitUntil(std::function<bool()> pred, Timing timing = Timing::UPDATE, CancellationToken token = {});

}  // namespace engine
