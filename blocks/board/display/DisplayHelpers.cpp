// DoubleTapCenter's tap filter and recentre; RotateGear's turn.
#include "blocks/board/display/DisplayHelpers.h"

#include "platform/core/loop/Time.h"
#include "platform/world/gestures/TapFilter.h"
#include "platform/world/gestures/TouchService.h"

namespace KIVO {

engine::RectTransform* DoubleTapCenter::CashedRectTransform() {
  if (!cachedRectTransform_) cachedRectTransform_ = GetComponent<engine::RectTransform>();
  return cachedRectTransform_.Get();
}

void DoubleTapCenter::Awake() {
  if (engine::RectTransform* rect = CashedRectTransform()) {
    // Taken once, at creation: Recenter returns to this place however often the component is
    // switched off and on.
    initialPosition = rect->anchoredPosition;
    // Only x is kept, and Recenter writes it to all three axes, so the picture is expected to have
    // a uniform scale.
    initialScale = rect->localScale().x;
  }
}

void DoubleTapCenter::OnEnable() {
  engine::TouchService::Acquire();
  holdsTouchService_ = true;
  // The listener holds a Ref instead of a bare this, and checks it at each tap before use.
  engine::Ref<DoubleTapCenter> self(this);
  tapListener_ = engine::TouchService::OnFingerTap.AddListener([self](engine::Finger* finger) {
    if (DoubleTapCenter* center = self.Get()) center->FingerTap(finger);
  });
}

void DoubleTapCenter::OnDisable() {
  engine::TouchService::OnFingerTap.RemoveListener(tapListener_);
  tapListener_ = 0;
  // The flag pairs each Release with an Acquire of this component, so a repeated disable cannot
  // give back another user's hold.
  if (holdsTouchService_) engine::TouchService::Release();
  holdsTouchService_ = false;
}

void DoubleTapCenter::FingerTap(engine::Finger* finger) {
  // Built anew for each tap, so a change to the public settings counts from the next tap on.
  const engine::TapFilter filter{IgnoreIfOverGui, IgnoreIfStartedOverGui, RequiredTapCount, RequiredTapInterval};
  if (finger && filter.Passes(*finger)) OnFingerTap.Invoke(finger);
}

void DoubleTapCenter::Recenter() {
  engine::RectTransform* rect = CashedRectTransform();
  if (!rect) return;
  rect->anchoredPosition = initialPosition;
  rect->SetLocalScale({initialScale, initialScale, initialScale});
  rect->SetLocalRotation(engine::Quaternion::identity);
}

void DoubleTapCenter::Fields(engine::FieldVisitor& v) {
  v.Field("IgnoreIfOverGui", IgnoreIfOverGui);
  v.Field("IgnoreIfStartedOverGui", IgnoreIfStartedOverGui);
  v.Field("RequiredTapCount", RequiredTapCount);
  v.Field("RequiredTapInterval", RequiredTapInterval);
  v.Field("OnFingerTap", OnFingerTap);
}

void RotateGear::Update() {
  // Scaling by the frame time keeps the speed independent of the frame rate: at 150 degrees per
  // second a frame of 0.02 s turns 3 degrees.
  transform()->Rotate(engine::Vector3{0, 0, 1}, rotationSpeed * engine::Time::deltaTime());
}

}  // namespace KIVO
