// Tasks belong to nothing: a task started by a screen checks its screen through a Ref, or stops
// through a token source cancelled when the screen is destroyed.
#include <gtest/gtest.h>

#include "platform/core/objects/tests/ObjectsTestSupport.h"
#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/tasks/Waits.h"

namespace engine::testing {
namespace {

class Screen : public Behaviour {
 public:
  int shown = 0;
  Task<> LoadThenShow(CancellationToken token) {
    // Taken before the wait, while the screen is alive, and kept with the task. After the wait
    // `this` may be gone, so the count is reached through this Ref.
    Ref<Screen> self(this);
    // A cancelled token ends the task here, and the line below does not run.
    co_await Delay(100, DelayType::DELTA_TIME, Timing::UPDATE, token);
    if (Screen* s = self.Get()) ++s->shown;
  }
};

class TaskLifetime : public ObjectsTest {};

TEST_F(TaskLifetime, ContinuationOnADestroyedScreenDoesNothing) {
  Screen* screen = GameObject::Create("Screen")->AddComponent<Screen>();
  Task<> task = screen->LoadThenShow({});
  Object::Destroy(screen->gameObject());
  // The screen is destroyed during the wait. The task holds no token that could stop it, so it
  // must run to its end without a fault.
  ASSERT_TRUE(Loop::RunUntil([&] { return task.IsCompleted(); }, 20, 0.02));
  EXPECT_FALSE(task.IsFaulted());
}

TEST_F(TaskLifetime, OnDestroyOfCancelsWhenTheDestroyTakesEffect) {
  Screen* screen = GameObject::Create("Screen")->AddComponent<Screen>();
  CancellationTokenSource source = CancellationTokenSource::OnDestroyOf(screen);
  Task<> task = screen->LoadThenShow(source.Token());
  Object::Destroy(screen);
  EXPECT_FALSE(source.IsCancellationRequested());  // not before the destroy phase
  Loop::Tick(0.02);
  EXPECT_TRUE(source.IsCancellationRequested());
  ASSERT_TRUE(Loop::RunUntil([&] { return task.IsCompleted(); }, 5, 0.02));
  EXPECT_TRUE(task.IsCanceled());
  // Without an object to follow, the source starts out cancelled.
  EXPECT_TRUE(CancellationTokenSource::OnDestroyOf(nullptr).IsCancellationRequested());
}

TEST_F(TaskLifetime, LiveScreenIsShown) {
  Screen* screen = GameObject::Create("Screen")->AddComponent<Screen>();
  // The source is a temporary that is gone after this statement, yet its token must stay usable
  // and not count as cancelled.
  Task<> task = screen->LoadThenShow(CancellationTokenSource::OnDestroyOf(screen).Token());
  ASSERT_TRUE(Loop::RunUntil([&] { return task.IsCompleted(); }, 20, 0.02));
  EXPECT_EQ(screen->shown, 1);
}

}  // namespace
}  // namespace engine::testing
