// The hamburger game's clock: a plain object that counts a game's length down once per frame and tells
// its observers the elapsed game time (TotalTime - currentTime) at every tick, then that it completed.
// The game controller, the order creator and every order tile listen to it, in subscription order.
// One tick loop runs at a time: a StartTimer while a loop runs ends that loop first. Observers that are
// scene objects (the tiles) are held through a Ref and leave the list at the first Notify after their
// destruction. Main thread only.
#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "platform/core/objects/Object.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

// An observer of float values; none of the game's observers does anything in OnError.
class IHamburgerTimerObserver {
 public:
  virtual ~IHamburgerTimerObserver() = default;
  virtual void OnNext(float value) = 0;
  virtual void OnCompleted() = 0;
  virtual void OnError(std::exception_ptr error) = 0;
};

class HamburgerTimer {
 public:
  HamburgerTimer();
  ~HamburgerTimer();
  HamburgerTimer(const HamburgerTimer&) = delete;
  HamburgerTimer& operator=(const HamburgerTimer&) = delete;

  float TotalTime() const { return totalTime_; }
  float currentTime = 0;       // seconds left in the game
  bool shouldStopTimer = false;  // ends the tick loop

  // Sets the length and starts the tick loop without waiting for it; a loop still running ends first
  // and sends nothing more.
  void StartTimer(float duration);
  // Sets shouldStopTimer to false and both times to 0: a running loop sends one more OnNext (the last
  // frame time) and OnCompleted, then ends.
  void StopTimer();

  // Appends the observer (no duplicate check). A scene object is held through a Ref.
  void Subscribe(IHamburgerTimerObserver* observer);
  // Removes the observer's first occurrence.
  void RemoveObserver(IHamburgerTimerObserver* observer);
  void RemoveAllObserver();

  // OnNext(TotalTime - currentTime) to each observer in list order; the length is read again at every
  // step, so an observer added during the pass is reached in it.
  void Notify();
  void Complete();
  float PassedTime() const { return totalTime_ - currentTime; }

  // The live observers, in list order (for tests and read-outs).
  std::vector<IHamburgerTimerObserver*> Observers() const;
  bool IsRunning() const { return isRunning_; }

 private:
  struct Entry {
    IHamburgerTimerObserver* observer;
    engine::Ref<engine::Object> object;  // set for scene objects, whose destruction drops the entry
    bool IsGone() const { return object.IsDestroyed(); }
  };

  engine::Task<> TickLoop(std::shared_ptr<int> generation, int loop);
  void Drop(size_t index);

  float totalTime_ = 0;
  bool isRunning_ = false;
  std::vector<Entry> observers_;
  // Bumped by every StartTimer and by the destructor: a loop whose number is no longer current ends
  // without touching the timer.
  std::shared_ptr<int> generation_;
};

}  // namespace KIVO
