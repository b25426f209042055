/*
 * Drives the loop until a condition holds, testing it once before spending any frame.
 */
#include "platform/testing/WorkerWait.h"

#include "platform/core/loop/Loop.h"
#include "platform/net/HttpClient.h"

namespace engine::testing {

bool RunUntilDelivered(const std::function<bool()>& pred, int maxFrames, double dtSeconds, int maxWorkerWaitMs) {
  if (pred()) return true;
  for (int i = 0; i < maxFrames; ++i) {
    // Read before the tick, so a delivery during the frame already differs from seen.
    uint64_t seen = net::HttpClient::WorkerDeliveries();
    Loop::Tick(dtSeconds);
    if (pred()) return true;
    if (net::HttpClient::PendingCount() > 0) net::HttpClient::WaitForWorker(seen, maxWorkerWaitMs);
  }
  return false;
}

}  // namespace engine::testing
