/*
 * Checks how a cancellation source, its tokens and the callbacks registered on them act together.
 * Everything here is synchronous: Cancel runs the callbacks before it returns, so the cases need
 * no frame loop and read their results on the next line.
 */
#include "platform/core/tasks/Cancellation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/tasks/TaskErrors.h"

namespace engine {
namespace {

TEST(CancellationTokenSource, CancelRunsCallbacksOnceInRegistrationOrder) {
  CancellationTokenSource source;
  std::vector<int> seen;
  source.Register([&] { seen.push_back(1); });
  CancellationRegistration dropped = source.Token().Register([&] { seen.push_back(2); });
  // The registration returned here is discarded, and 3 still runs: letting go of a registration
  // does not remove its callback, while Dispose does, which is why 2 is missing below.
  source.Token().Register([&] { seen.push_back(3); });
  dropped.Dispose();
  EXPECT_FALSE(source.IsCancellationRequested());
  source.Cancel();
  source.Cancel();
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
  EXPECT_TRUE(source.Token().IsCancellationRequested());
  // Registering on a cancelled token runs at once.
  source.Register([&] { seen.push_back(4); });
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
  EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), Cancelled);
}

TEST(CancellationTokenSource, CopiesShareOneSourceAndNoneNeverCancels) {
  CancellationTokenSource source;
  CancellationTokenSource copy = source;
  copy.Cancel();
  EXPECT_TRUE(source.IsCancellationRequested());
  EXPECT_FALSE(CancellationToken::None().IsCancellationRequested());
  EXPECT_FALSE(CancellationToken().CanBeCanceled());
  EXPECT_NO_THROW(CancellationToken().Register([] {}).Dispose());
}

TEST(CancellationTokenSource, DisposeDropsCallbacksAndCancelAfterItIsHarmless) {
  CancellationTokenSource source;
  bool ran = false;
  source.Register([&] { ran = true; });
  source.Dispose();
  source.Cancel();
  source.Dispose();
  EXPECT_FALSE(ran);
  // Cancel still sets the flag after Dispose, even though no callback is left to run.
  EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(CancellationTokenSource, ThrowingCallbackIsLoggedAndTheRestRun) {
  Log::SetConsoleEnabled(false);
  // The capture must exist before Cancel, since the callback's error goes to the log and is not
  // thrown to the caller.
  LogCapture log;
  CancellationTokenSource source;
  bool later = false;
  source.Register([] { throw std::runtime_error("bad callback"); });
  source.Register([&] { later = true; });
  source.Cancel();
  EXPECT_TRUE(later);
  EXPECT_TRUE(log.Contains("bad callback"));
}

}  // namespace
}  // namespace engine
