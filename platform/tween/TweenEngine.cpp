// The tween engine: the list of live tweens, their timeline arithmetic, sequences and the handles.
#include <algorithm>
#include <cmath>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/TweenCore.h"

namespace engine {

namespace detail {

namespace {

// Every top-level tween still to update, in creation order. A tween renewed during the update leaves
// an empty place behind, cleared with the ended ones.
struct Registry {
  std::vector<std::shared_ptr<TweenCore>> tweens;
  bool installed = false;
  bool updating = false;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void UpdateAll() {
  Registry& reg = TheRegistry();
  const size_t count = reg.tweens.size();  // tweens made during the update start next frame
  reg.updating = true;
  for (size_t i = 0; i < count; ++i) {
    // The copied pointer keeps the tween alive and stays valid when a callback launches another
    // tween and the list reallocates.
    std::shared_ptr<TweenCore> tw = reg.tweens[i];
    if (!tw || !tw->active || tw->nested) continue;
    // Die rather than a plain skip, so that code awaiting the tween is released.
    if (tw->TargetGone()) {
      tw->Die();
      continue;
    }
    if (!tw->playing) continue;
    int64_t dt = tw->unscaled ? Time::unscaledDeltaTimeMicros() : Time::deltaTimeMicros();
    // Made earlier in this very frame: the frame's time passed before it existed.
    if (tw->createdFrame == Time::frameCount()) dt = 0;
    // The mark serves one update only; from the next one on the tween gets the full frame time.
    tw->createdFrame = -1;
    Guard([&] { tw->Goto(tw->elapsed + dt); }, "tween update");
  }
  reg.updating = false;
  // Nested tweens leave the list here too: they were enlisted when launched, but their sequence
  // moves them from now on.
  std::erase_if(reg.tweens, [](const auto& tw) { return !tw || !tw->active || tw->nested; });
}

void Install() {
  Registry& reg = TheRegistry();
  if (reg.installed) return;
  reg.installed = true;
  Loop::AddPhaseHandler(FramePhase::ANIMATION, phase_order::TWEENS, UpdateAll);
  Loop::AddResetHook([] {
    // Taken out of the registry first, so anything that runs while the old tweens are released
    // finds an empty list. Handles that outlive the reset report an inactive tween.
    auto old = std::move(TheRegistry().tweens);
    TheRegistry().tweens.clear();
    for (auto& tw : old)
      if (tw) tw->active = false;
  });
}

void Enlist(const std::shared_ptr<TweenCore>& core) {
  Install();
  auto& list = TheRegistry().tweens;
  // A restarted tween may still be in the list; a second entry would advance it twice per frame.
  if (std::find(list.begin(), list.end(), core) == list.end()) list.push_back(core);
}

// Puts a tween last in the update order, as a tween made now is. During the update its old place is
// emptied instead of closed up, so the update's walk keeps its places.
void EnlistLast(const std::shared_ptr<TweenCore>& core) {
  Registry& reg = TheRegistry();
  auto& list = reg.tweens;
  // During the update even the last tween has to move: behind the count taken by UpdateAll it
  // waits for the next frame, while in its old place it could still be reached in this one.
  if (!reg.updating && !list.empty() && list.back() == core) return;  // already last
  Install();
  const auto at = std::find(list.begin(), list.end(), core);
  if (at != list.end()) {
    if (reg.updating) {
      at->reset();
    } else {
      list.erase(at);
    }
  }
  list.push_back(core);
}

}  // namespace

// Negative, zero, infinite and NaN lengths all become 0; 0.3f becomes 300000.
int64_t SecondsToMicros(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return std::llround(static_cast<double>(seconds) * 1e6);
}

// With a delay of 0.5 s and three loops of 1 s this is 3.5 s.
std::optional<int64_t> TweenCore::TotalTime() const {
  if (loops < 0) return std::nullopt;
  return delay + duration * loops;
}

// A yoyo flips the time before easing, so the way back retraces the same curve: a quarter into
// loop 1 gives f = 0.75, which OUT_QUAD turns into 0.9375, as at three quarters of loop 0. A zero
// duration counts as fully elapsed.
float TweenCore::EasedFraction(int loop, int64_t inLoop) const {
  float f = duration > 0 ? static_cast<float>(static_cast<double>(inLoop) / static_cast<double>(duration)) : 1.0f;
  if (loopType == LoopType::YOYO && loop % 2 == 1) f = 1 - f;
  return EvaluateEase(ease, f);
}

// Each flag is set before its call, so a callback that leads back here does not run the step
// twice. The flags are separate because Rewind clears startFired alone: OnStart runs again while
// the start values stay.
void TweenCore::Start() {
  if (!prepared) {
    prepared = true;
    Prepare();
  }
  if (!startFired) {
    startFired = true;
    if (onStart) Guard(onStart, "tween OnStart");
  }
}

// Splits a timeline time into (loop, time in loop) and renders it; returns whether it is the end.
void TweenCore::Place(int64_t t, bool backward) {
  int64_t p = t - delay;
  // The exact end belongs to the last loop, not to the start of another: with two loops of
  // 1000000, t = 1250000 is loop 1 at 250000, and t = 2000000 is loop 1 at 1000000. A zero
  // duration finishes at once, even with endless loops.
  bool finished = duration == 0 || (loops >= 0 && p >= duration * loops);
  int loop;
  int64_t inLoop;
  if (finished) {
    loop = std::max(loops - 1, 0);
    inLoop = duration;
  } else {
    loop = static_cast<int>(p / duration);  // duration > 0 here: a zero duration has finished
    inLoop = p % duration;
  }
  const unsigned run = runs;
  Render(loop, inLoop, backward);
  if ((!active && !nested) || runs != run) return;  // killed or renewed by a callback it ran
  if (finished && !backward) {
    // The state is settled before OnComplete, so the callback sees an ended tween and a Restart
    // inside it is not overwritten here.
    complete = true;
    active = nested;  // a nested tween stays alive for its sequence's later loops
    if (onComplete) Guard(onComplete, "tween OnComplete");
    if (runs == run) EndCompletion();  // a renewal ended it already
  }
}

void TweenCore::Goto(int64_t t) {
  if (complete) return;
  // Recorded during the delay as well, since UpdateAll adds each frame's time to it.
  elapsed = t;
  if (t < delay) return;
  const unsigned run = runs;
  Start();
  if ((!active && !nested) || runs != run) return;  // killed or renewed by its own OnStart
  Place(t, false);
}

void TweenCore::Seek(int64_t t) {
  elapsed = t;
  // A tween that never started has no start values to go back to, so it is left alone.
  if (!prepared || t < delay) return;
  // Lets a later forward pass move and complete the tween again.
  complete = false;
  Place(t, true);
}

void TweenCore::FinishNow() {
  if (complete) return;
  // A tween finished before its first update, or during its delay, still needs its start values
  // and its OnStart.
  Start();
  int64_t end = delay + duration * std::max(loops, 1);
  if (loops < 0) {
    // Endless: end the loop it is in.
    int64_t p = std::max<int64_t>(0, elapsed - delay);
    int64_t loop = duration > 0 ? p / duration : 0;
    int savedLoops = loops;
    // Place recognises an end only for a finite count. With 1 s loops and 2.5 s elapsed, loop is
    // 2, loops becomes 3 for the moment and the end is 3 s; afterwards the endless setting returns
    // for a later Restart.
    loops = static_cast<int>(loop + 1);
    end = delay + duration * loops;
    elapsed = end;
    Place(end, false);
    loops = savedLoops;
    return;
  }
  elapsed = end;
  Place(end, false);
}

void TweenCore::Rewind() {
  elapsed = 0;
  complete = false;
  startFired = false;
}

void TweenCore::RewindAsNew() {
  // Virtual: for a sequence this also resets its items and loop position.
  Rewind();
  prepared = false;
}

void TweenCore::Die() {
  active = false;
  EndCompletion();
}

Task<> TweenCore::Completion() {
  if (!completion_) {
    completion_.emplace();
    // Asked for after the end, the task is finished from the start, as no later step would end it.
    if (!active && !nested) completion_->TrySetResult();
  }
  return completion_->Task();
}

void TweenCore::EndCompletion() {
  if (completion_) completion_->TrySetResult();
}

void TweenCore::EndRun() {
  EndCompletion();
  // Dropping the source makes the next Completion() create a fresh task instead of returning the
  // finished one.
  completion_.reset();
}

// A timeline of tweens and callbacks.
class SequenceCore : public TweenCore {
 public:
  struct Item {
    int64_t at = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
    bool fired = false;
  };

  SequenceCore() {
    // Sequences run linearly by default, so their items keep their own timing.
    ease = Ease::LINEAR;
    duration = 0;
  }

  void Add(int64_t at, std::shared_ptr<TweenCore> tw) {
    // A tween can belong to one sequence only; null, the sequence itself and tweens already nested
    // are ignored.
    if (!tw || tw.get() == this || tw->nested) return;
    tw->nested = true;
    tw->active = true;
    tw->createdFrame = -1;
    if (tw->loops < 0) tw->loops = 1;  // an endless tween would never let the sequence end
    lastAt_ = at;
    items_.push_back({at, tw, {}, false});
    // The tween's length is read here once, so its delay and loops should be set before it is
    // added. Appending 0.3 s to a 0.5 s timeline makes 0.8 s; joining 0.5 s to that item then
    // makes 1 s.
    duration = std::max(duration, at + *tw->TotalTime());
  }
  void AddCallback(int64_t at, std::function<void()> fn) {
    lastAt_ = at;
    items_.push_back({at, nullptr, std::move(fn), false});
    duration = std::max(duration, at);
  }
  void Shift(int64_t by) {
    for (auto& item : items_) item.at += by;
    // Moves along with the items, so a following Join still lines up with the item added last.
    lastAt_ += by;
    duration += by;
  }
  int64_t lastAt() const { return lastAt_; }

  void Rewind() override {
    TweenCore::Rewind();
    renderedLoop_ = 0;
    RewindItems();
  }
  void RewindAsNew() override {
    TweenCore::RewindAsNew();
    for (auto& item : items_)
      if (item.tween) item.tween->RewindAsNew();
  }
  void Die() override {
    // Items end as well, which releases code awaiting one of them.
    for (auto& item : items_)
      if (item.tween) item.tween->Die();
    TweenCore::Die();
  }

 protected:
  void Render(int loop, int64_t inLoop, bool /*backward*/) override {
    const bool yoyo = loopType == LoopType::YOYO;
    const unsigned run = runs;
    // A long frame may pass several loops, and each is played to its end so that its callbacks
    // run. Going from loop 0 to 0.1 s into loop 2 first finishes loops 0 and 1, then shows loop 2
    // at 0.1 s.
    while (renderedLoop_ < loop) {
      // Close the loop being left, then start the next from its beginning.
      bool leftReversed = yoyo && renderedLoop_ % 2 == 1;
      RenderItems(leftReversed ? 0 : duration, leftReversed);
      if (runs != run) return;  // renewed by one of its callbacks
      ++renderedLoop_;
      // A yoyo keeps its items as they are, because the way back seeks them from their end state.
      // Their fired marks stay too, so a timeline callback runs once per run of a yoyo sequence.
      if (!yoyo) RewindItems();
    }
    bool reversed = yoyo && loop % 2 == 1;
    int64_t s = reversed ? duration - inLoop : inLoop;
    // The ease bends the position on the whole timeline, on top of each item's own ease. LINEAR
    // skips this and keeps exact microseconds.
    if (ease != Ease::LINEAR && duration > 0)
      s = std::llround(static_cast<double>(duration) * EvaluateEase(ease, static_cast<float>(s) / duration));
    RenderItems(s, reversed);
  }

 private:
  void RenderItems(int64_t s, bool backward) {
    const unsigned run = runs;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (!active || runs != run) return;  // killed or renewed by one of its callbacks
      Item& item = items_[i];
      if (!item.tween) {
        if (!backward && !item.fired && s >= item.at) {
          item.fired = true;
          if (item.callback) Guard(item.callback, "sequence callback");
        }
        continue;
      }
      std::shared_ptr<TweenCore> tw = item.tween;
      // An item whose target is gone drops out alone; the rest of the timeline plays on.
      if (!tw->active || tw->TargetGone()) {
        tw->active = false;
        continue;
      }
      // TotalTime always has a value here, because Add and SetLoops turn endless loops of nested
      // tweens into one. The cap lands an item exactly on its end: placed at 0.5 s and 0.3 s long,
      // at s = 1 s it gets 0.3 s, not 0.5 s.
      int64_t local = std::min(s - item.at, *tw->TotalTime());
      if (backward) {
        // Before its place on the timeline, an item played backwards is held at its time 0.
        tw->Seek(std::max<int64_t>(local, 0));
      } else if (local >= 0) {
        tw->Goto(local);
      }
    }
  }
  void RewindItems() {
    for (auto& item : items_) {
      item.fired = false;
      if (item.tween) item.tween->Rewind();
    }
  }

  std::vector<Item> items_;
  int64_t lastAt_ = 0;
  // The loop the items currently stand in; Render brings it up to the requested loop.
  int renderedLoop_ = 0;
};

Tween Launch(std::shared_ptr<TweenCore> core, float seconds) {
  core->duration = SecondsToMicros(seconds);
  // Marks a tween made while a frame runs, so UpdateAll does not charge it for time before it
  // existed.
  core->createdFrame = Loop::IsTicking() ? Time::frameCount() : -1;
  Enlist(core);
  return Tween(std::move(core));
}

}  // namespace detail

// ---- Tween ----

namespace {
template <class T>
void ChangeValue(const std::shared_ptr<detail::TweenCore>& core, T value, bool isStart) {
  // An empty handle or a value of another type gives null, and the call changes nothing: a Vector2
  // is ignored by a float tween.
  auto* vt = dynamic_cast<detail::ValueTween<T>*>(core.get());
  if (!vt) return;
  if (isStart) {
    vt->ChangeStart(value);
  } else {
    vt->ChangeEnd(value);
  }
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (!core_) return *this;
  core_->loops = loops < 0 ? -1 : std::max(loops, 1);
  core_->loopType = type;
  // Endless loops inside a sequence would leave TotalTime empty, and RenderItems reads it
  // unchecked.
  if (core_->nested && core_->loops < 0) core_->loops = 1;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (core_) core_->delay = detail::SecondsToMicros(seconds);
  return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
  if (core_) core_->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (core_) core_->relative = relative;
  return *this;
}
Tween& Tween::SetTarget(Object* target) {
  if (!core_) return *this;
  core_->target = target;
  // The life record can still be asked after the object is destroyed, which is how TargetGone
  // finds out.
  core_->targetLife = target ? target->life() : nullptr;
  return *this;
}

Tween& Tween::ChangeStartValue(float v) { return ChangeValue(core_, v, true), *this; }
Tween& Tween::ChangeStartValue(Vector2 v) { return ChangeValue(core_, v, true), *this; }
Tween& Tween::ChangeStartValue(Vector3 v) { return ChangeValue(core_, v, true), *this; }
Tween& Tween::ChangeStartValue(Color v) { return ChangeValue(core_, v, true), *this; }
Tween& Tween::ChangeEndValue(float v) { return ChangeValue(core_, v, false), *this; }
Tween& Tween::ChangeEndValue(Vector2 v) { return ChangeValue(core_, v, false), *this; }
Tween& Tween::ChangeEndValue(Vector3 v) { return ChangeValue(core_, v, false), *this; }
Tween& Tween::ChangeEndValue(Color v) { return ChangeValue(core_, v, false), *this; }

Tween& Tween::OnStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
Task<> Tween::AwaitCompletion() const { return core_ ? core_->Completion() : CompletedTask(); }

void Tween::Restart() {
  if (!core_ || core_->nested || core_->TargetGone()) return;
  core_->Rewind();
  core_->active = true;
  core_->playing = true;
  core_->createdFrame = Loop::IsTicking() ? Time::frameCount() : -1;
  detail::Enlist(core_);
  // Without a delay the start value shows and OnStart runs before Restart returns, not at the next
  // update.
  if (core_->delay == 0) core_->Goto(0);
}
bool Tween::Renew() {
  if (!core_ || core_->nested || core_->TargetGone()) return false;
  core_->EndRun();
  // Goto, Place and the sequence's rendering compare this count after running callbacks. When a
  // callback renews its own tween, they stop there instead of carrying the old run on into the new
  // one.
  ++core_->runs;
  core_->RewindAsNew();
  core_->active = true;
  core_->playing = true;
  core_->createdFrame = Loop::IsTicking() ? Time::frameCount() : -1;
  detail::EnlistLast(core_);
  return true;
}
void Tween::Pause() {
  if (core_) core_->playing = false;
}
void Tween::Play() {
  if (core_) core_->playing = true;
}
void Tween::Kill(bool complete) {
  // Nested tweens ignore this, as only their sequence may end them.
  if (!core_ || core_->nested || !core_->active) return;
  if (complete && !core_->TargetGone()) core_->FinishNow();
  core_->Die();
}
void Tween::Complete() {
  if (!core_ || core_->nested || !core_->active || core_->TargetGone()) return;
  core_->FinishNow();
  core_->Die();
}
// False as soon as the target is destroyed, even before the next update ends the tween.
bool Tween::IsActive() const { return core_ && core_->active && !core_->TargetGone(); }
bool Tween::IsPlaying() const { return IsActive() && core_->playing; }
float Tween::Duration() const { return core_ ? static_cast<float>(core_->duration * 1e-6) : 0.0f; }

// ---- Sequence ----

Sequence Sequence::Create() { return Sequence(detail::Launch(std::make_shared<detail::SequenceCore>(), 0).core()); }

// The cast holds because the constructor is private and Create passes it a SequenceCore.
detail::SequenceCore* Sequence::sequence() const { return static_cast<detail::SequenceCore*>(core_.get()); }

Sequence& Sequence::Append(Tween t) {
  if (core_) sequence()->Add(core_->duration, t.core());
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  if (core_) sequence()->Add(sequence()->lastAt(), t.core());
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween t) {
  if (core_) sequence()->Add(detail::SecondsToMicros(atSeconds), t.core());
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // Only the length grows: after a 0.3 s tween and a 0.2 s interval, Append places at 0.5 s, while
  // Join still places at the tween's start.
  if (core_) core_->duration += detail::SecondsToMicros(seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (core_) sequence()->Shift(detail::SecondsToMicros(seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (core_) sequence()->AddCallback(core_->duration, std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (core_) sequence()->AddCallback(detail::SecondsToMicros(atSeconds), std::move(fn));
  return *this;
}

// ---- Tweens ----

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  auto matches = [target](const detail::TweenCore& tw) {
    if (tw.target == target) return true;
    auto* component = dynamic_cast<const Component*>(tw.target);
    return component && !tw.TargetGone() && static_cast<const Object*>(component->gameObject()) == target;
  };
  // Collected first, because killing with completion runs callbacks that may launch tweens and
  // change the list being walked.
  std::vector<std::shared_ptr<detail::TweenCore>> hits;
  for (const auto& tw : detail::TheRegistry().tweens)
    if (tw && tw->active && !tw->nested && matches(*tw)) hits.push_back(tw);
  for (auto& tw : hits) Tween(tw).Kill(complete);
  return static_cast<int>(hits.size());
}

// Paused tweens count; ended ones still waiting to be swept from the list do not.
int Tweens::ActiveCount() {
  int n = 0;
  for (const auto& tw : detail::TheRegistry().tweens)
    if (tw && tw->active && !tw->nested) ++n;
  return n;
}

}  // namespace engine
