/*
 * Turns an image after the finger and reports its angle, raw or as a share of the arc. A press
 * stores the starting rotation and direction, each drag raises onAngleChanged with the rotation
 * asked for, and the listener added in Awake passes that to RotateImage, which applies the limit.
 * Readers therefore get the limited angle from the transform, while other listeners of the event
 * get the request.
 */
#include "board/inputs/sources/ImageRotater.h"

#include <cmath>
#include <cstring>

#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/camera/Camera.h"

// fmod keeps the sign, so -30 becomes 330. A tiny negative angle can round up to exactly 360 when
// 360 is added, and the last line turns that into 0.
float NormalizedDegrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360;
  return a >= 360 ? 0 : a;
}

void ImageRotater::Awake() {
  const float diff = maxAngle - minAngle;
  // For an arc from 30 to 330 the width is 300 and this half is 30.
  angleDiff_ = (diff > 180 ? 360 - diff : diff) * 0.5f;
  angleScale_ = diff;
  engine::Ref<ImageRotater> self(this);
  onAngleChanged.AddListener([self](engine::Quaternion rotation) {
    if (self) self->RotateImage(rotation);
  });
  defaultRotation_ = transform()->localRotation();
}

bool ImageRotater::DragWorldPoint(const engine::PointerEventData& eventData, engine::Vector3& point) const {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return false;
  auto hit = engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, eventData.position,
                                                                            eventData.pressEventCamera.Get());
  if (!hit) return false;
  point = *hit;
  return true;
}

engine::Quaternion ImageRotater::LookFromCentre(engine::Vector3 point) const {
  return engine::Quaternion::LookRotation(point - transform()->position(), engine::Vector3::forward);
}

void ImageRotater::OnPointerDown(engine::PointerEventData& eventData) {
  dragStartRotation_ = transform()->localRotation();
  engine::Vector3 point;
  // Keeping the inverse of the pressed direction makes drags relative, so the image doesn't jump
  // to the finger when touched off its current angle.
  if (DragWorldPoint(eventData, point)) dragStartInverseRotation_ = engine::Quaternion::Inverse(LookFromCentre(point));
}

void ImageRotater::OnDrag(engine::PointerEventData& eventData) {
  engine::Vector3 point;
  if (!DragWorldPoint(eventData, point)) return;
  // The turn from the pressed direction to the current one, applied to the rotation at the press.
  onAngleChanged.Invoke(LookFromCentre(point) * dragStartInverseRotation_ * dragStartRotation_);
}

void ImageRotater::RotateImage(engine::Quaternion rotation) {
  if (!isLimitRotation) {
    transform()->SetLocalRotation(rotation);
    return;
  }
  const engine::Vector3 euler = rotation.eulerAngles();
  const float a = NormalizedDegrees(euler.z);
  const float min = minAngle, max = maxAngle, h = angleDiff_;
  // Angles outside the arc snap to its nearer end: the dead zone is split at h beyond each end.
  float picked;
  // The order matters because the ranges overlap: with an arc from 0 to 180 and h = 90, an angle
  // of 300 passes both the second and the third test, and must go to min, the nearer end.
  if (0 <= a && a < min) picked = min;
  else if (min - h + 360 < a && a <= 360) picked = min;
  else if (max < a && a <= 360) picked = max;
  else if (0 <= a && a < h + max - 360) picked = max;
  else if (min <= a && a <= max) picked = a;
  else return;
  transform()->SetLocalRotation(engine::Quaternion::Euler(euler.x, euler.y, picked));
}

void ImageRotater::ResetAngle() {
  // A reset may come before Awake; the rotation found then serves as the default.
  if (!defaultRotation_) defaultRotation_ = transform()->localRotation();
  transform()->SetLocalRotation(*defaultRotation_);
}

float ImageRotater::GetRotation() const {
  const engine::Quaternion rotation = transform()->localRotation();
  // Bit for bit, so the angle is exactly the one a fresh reading gives.
  if (!readRotation_ || std::memcmp(&rotation, &*readRotation_, sizeof rotation) != 0) {
    readAngle_ = NormalizedDegrees(rotation.eulerAngles().z);
    readRotation_ = rotation;
  }
  return readAngle_;
}

float ImageRotater::GetNormalizedValue() {
  const float a = GetRotation();
  // The width is still 0 if this is called before Awake, so it is worked out here. With an arc
  // from 30 to 330, an angle of 180 gives 150 / 300 = 0.5.
  if (angleScale_ == 0) angleScale_ = maxAngle - minAngle;
  if (angleScale_ == 0) return 0;
  return a < minAngle ? 0 : (a - minAngle) / angleScale_;
}

void ImageRotater::Fields(engine::FieldVisitor& v) {
  v.Field("onAngleChanged", onAngleChanged);
  v.Field("isLimitRotation", isLimitRotation);
  v.Field("minAngle", minAngle);
  v.Field("maxAngle", maxAngle);
}
