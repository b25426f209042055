// Frame-budget waits for tests whose completions come from a worker thread (HTTP replies).
// Each frame is ticked on the virtual clock; between frames the wait blocks for a short real-time
// bound only while an exchange is still out, so the frame budget stays the limit.
#pragma once

#include <functional>

namespace engine::testing {

// Ticks dtSeconds frames until pred holds or maxFrames have run; returns whether it held.
bool RunUntilDelivered(const std::function<bool()>& pred, int maxFrames, double dtSeconds = 1.0 / 60,
                       int maxWorkerWaitMs = 50);

}  // namespace engine::testing
