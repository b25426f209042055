// Tween handles: a Tween animates one value over time; a Sequence places tweens, intervals and
// callbacks on a timeline. The engine updates every live tween in the animation phase of each frame,
// in creation order, so of two tweens on one property the newer writes last and shows. A handle is
// a shared reference: copies control the same tween, and a handle whose tween has ended or been
// killed ignores further control. Tweens are made by the functions in TweenTargets.h.
//
//   tween::AnchorPosX(rect, 300, 0.3f).SetEase(Ease::OUT_CUBIC).OnComplete([&] { shown = true; });
#pragma once

#include <functional>
#include <memory>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/core/tasks/Task.h"
#include "platform/tween/Ease.h"

namespace engine {

class Object;

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// How a tween with several loops plays each loop after the first.
enum class LoopType {
  RESTART,      // from the start value again
  YOYO,         // backwards, then forwards again
  INCREMENTAL,  // on from where the previous loop ended, by the same change
};

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // ---- settings (before or while it plays) ----
  Tween& SetEase(Ease ease);
  // loops -1 plays for ever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::RESTART);
  // Seconds before the tween starts; OnStart runs when it is over.
  Tween& SetDelay(float seconds);
  // true: on unscaled time, so timeScale 0 does not stop it.
  Tween& SetUpdate(bool unscaled);
  // The end value is read as an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Which object this tween animates, for Tweens::Kill(target); a destroyed target ends the tween
  // silently. Tweens of components and objects set it themselves.
  Tween& SetTarget(Object* target);

  // Replace a value tween's start or end value (the type must be the tween's own).
  Tween& ChangeStartValue(float value);
  Tween& ChangeStartValue(Vector2 value);
  Tween& ChangeStartValue(Vector3 value);
  Tween& ChangeStartValue(Color value);
  Tween& ChangeEndValue(float value);
  Tween& ChangeEndValue(Vector2 value);
  Tween& ChangeEndValue(Vector3 value);
  Tween& ChangeEndValue(Color value);

  // ---- callbacks ----
  Tween& OnStart(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  // Ends when the tween completes or is killed (at once for an empty handle).
  Task<> AwaitCompletion() const;

  // ---- control ----
  // Back to the start (delay included) and playing, also after the tween has completed.
  void Restart();
  // Plays the tween again as one made now with the same settings and callbacks, whether it is still
  // playing, has completed or was killed: its start values are read afresh at its first update, its
  // time counts from now and it updates after every tween made before (a renewal inside the tween
  // update starts the next frame). A run cut off ends its completion as a kill would, with no
  // callback. The same as Kill() and a new tween, without making one. False, and nothing done, for
  // an empty handle, a tween inside a sequence or one whose target is gone.
  bool Renew();
  void Pause();
  void Play();
  // Stops the tween. With complete it first jumps to the end and runs its callbacks; without, no
  // callback runs.
  void Kill(bool complete = false);
  // Jumps to the end: the end value is set and OnStart (if not yet run) and OnComplete run.
  void Complete();

  bool IsActive() const;
  bool IsPlaying() const;
  // One loop's length in seconds (without delay).
  float Duration() const;
  bool IsValid() const { return core_ != nullptr; }

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

class Sequence : public Tween {
 public:
  // A new, empty sequence; it starts at the next tween update, like any tween.
  static Sequence Create();

  // Places t at the end of the timeline.
  Sequence& Append(Tween t);
  // Places t at the start time of the item added last.
  Sequence& Join(Tween t);
  // Places t at a time from the start of the timeline.
  Sequence& Insert(float atSeconds, Tween t);
  Sequence& AppendInterval(float seconds);
  // Moves everything placed so far later by seconds.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
  detail::SequenceCore* sequence() const;
};

class Tweens {
 public:
  // Stops every tween whose target is target (or a component of target). Returns how many.
  static int Kill(const Object* target, bool complete = false);
  // Tweens playing or waiting, sequences counted once with their content.
  static int ActiveCount();
};

}  // namespace engine
