// ToggleAnimation: one sequence per call, turned round by the next call.
#include "platform/tween/ToggleAnimation.h"

#include "platform/tween/TweenTargets.h"

namespace engine {

// Sets the starting pose directly, with no animation and no event.
void ToggleAnimation::Awake() {
  isOpen_ = startOpened;
  if (RectTransform* box = Box()) {
    box->anchoredPosition = startOpened ? openedPosition : closedPosition;
    box->SetLocalScale(startOpened ? openedScale : closedScale);
  }
}

// Null when no target is set and this object's own transform is not a RectTransform; both callers
// check for it.
RectTransform* ToggleAnimation::Box() const {
  if (RectTransform* set = target.Get()) return set;
  return dynamic_cast<RectTransform*>(transform());
}

void ToggleAnimation::Play() { AnimateTo(!isOpen_); }
void ToggleAnimation::Open() { AnimateTo(true); }
void ToggleAnimation::Close() { AnimateTo(false); }

void ToggleAnimation::AnimateTo(bool open) {
  // Killing without completion keeps the interrupted direction's event from being raised: a Close
  // during opening raises onClosed alone.
  running_.Kill(false);
  // Set before the animation runs, so a Play during it already turns round.
  isOpen_ = open;
  RectTransform* box = Box();
  Ref<ToggleAnimation> self(this);
  auto finished = [self, open] {
    ToggleAnimation* animation = self.Get();
    if (!animation) return;
    (open ? animation->onOpened : animation->onClosed).Invoke();
  };
  // With nothing to move, the state still changes and the event is raised at once.
  if (!box) {
    finished();
    return;
  }
  Sequence sequence = Sequence::Create();
  sequence.Append(tween::AnchorPos(box, open ? openedPosition : closedPosition, duration).SetEase(ease));
  sequence.Join(tween::Scale(box, open ? openedScale : closedScale, duration).SetEase(ease));
  // Ties the sequence to this component: once it is destroyed, the sequence ends without its
  // callback.
  sequence.SetTarget(this);
  sequence.OnComplete(finished);
  running_ = sequence;
}

void ToggleAnimation::Fields(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("closedPosition", closedPosition);
  v.Field("openedPosition", openedPosition);
  v.Field("closedScale", closedScale);
  v.Field("openedScale", openedScale);
  v.Field("duration", duration);
  v.Field("ease", ease);
  v.Field("startOpened", startOpened);
  v.Field("onOpened", onOpened);
  v.Field("onClosed", onClosed);
}

}  // namespace engine
