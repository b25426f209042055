/*
 * Counts a game's time down in a coroutine and passes the elapsed time to the observers. A turn of
 * the loop waits, subtracts one frame time and calls Notify; the turn that brings the time to zero
 * or below also calls Complete. Observers may restart the clock from inside these calls, so the
 * loop compares its own number with the shared counter after them.
 */
#include "games/hamburger/HamburgerTimer.h"

#include <algorithm>

#include "platform/core/loop/Time.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

HamburgerTimer::HamburgerTimer() : generation_(std::make_shared<int>(0)) {}

HamburgerTimer::~HamburgerTimer() { ++*generation_; }

void HamburgerTimer::StartTimer(float duration) {
  totalTime_ = duration;
  currentTime = duration;
  TickLoop(generation_, ++*generation_).Forget();
}

void HamburgerTimer::StopTimer() {
  shouldStopTimer = false;
  totalTime_ = 0;
  currentTime = 0;
}

engine::Task<> HamburgerTimer::TickLoop(std::shared_ptr<int> generation, int loop) {
  shouldStopTimer = false;
  isRunning_ = true;
  while (!shouldStopTimer) {
    const float d = engine::Time::deltaTime();
    // The whole seconds of a long frame are waited out; any normal frame resumes on the next one.
    co_await engine::WaitFor(static_cast<int>(d) * 1000.0);
    // The loop holds its own reference to the counter, so this check works even after the timer is
    // destroyed, and it has to come before a member is used.
    if (*generation != loop) co_return;  // a newer loop, or the timer is gone
    currentTime -= d;
    Notify();
    if (*generation != loop) co_return;  // an observer restarted the clock
    if (currentTime <= 0) {
      // Set before Complete, so that it cannot stop a loop that an observer starts from
      // OnCompleted.
      shouldStopTimer = true;
      Complete();
      if (*generation != loop) co_return;
    }
  }
  if (*generation == loop) isRunning_ = false;
}

void HamburgerTimer::Subscribe(IHamburgerTimerObserver* observer) {
  if (!observer) return;
  // The cast gives null for an observer that is no scene object; its entry is a bare pointer,
  // which must be removed before the observer dies.
  observers_.push_back({observer, engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(observer))});
}

void HamburgerTimer::RemoveObserver(IHamburgerTimerObserver* observer) {
  auto it = std::find_if(observers_.begin(), observers_.end(), [&](const Entry& e) { return e.observer == observer; });
  if (it != observers_.end()) observers_.erase(it);
}

void HamburgerTimer::RemoveAllObserver() { observers_.clear(); }

void HamburgerTimer::Drop(size_t index) { observers_.erase(observers_.begin() + static_cast<std::ptrdiff_t>(index)); }

void HamburgerTimer::Notify() {
  // Indexed, because OnNext may subscribe and so reallocate the list.
  for (size_t i = 0; i < observers_.size();) {
    if (observers_[i].IsGone()) {
      Drop(i);
      continue;
    }
    IHamburgerTimerObserver* observer = observers_[i].observer;
    ++i;
    observer->OnNext(totalTime_ - currentTime);
  }
}

void HamburgerTimer::Complete() {
  for (size_t i = 0; i < observers_.size(); ++i) {
    if (observers_[i].IsGone()) continue;
    observers_[i].observer->OnCompleted();
  }
}

std::vector<IHamburgerTimerObserver*> HamburgerTimer::Observers() const {
  std::vector<IHamburgerTimerObserver*> live;
  for (const Entry& e : observers_)
    if (!e.IsGone()) live.push_back(e.observer);
  return live;
}

}  // namespace KIVO
