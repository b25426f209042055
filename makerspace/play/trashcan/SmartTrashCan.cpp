/*
 * Links three draggable-scene parts through one shared sensor object. TrashCanPlug follows the
 * pointer, snaps to its slot and, when released, tells the sensor whether it is plugged in.
 * MakingContent_Trash reads that state while it is dragged, to open or close the lid, and again on
 * release, to choose between a throw and a return to rest. A throw gives the body a launch
 * velocity and starts a timer that raises onTrashIn and then closes the lid.
 */
#include "makerspace/play/trashcan/SmartTrashCan.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/tasks/Waits.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/events/EventData.h"

namespace KIVO {

namespace {

// Without a main camera the distance is 0.
float DistanceToCamera(engine::Vector3 p) {
  const engine::Camera* camera = engine::Camera::main();
  return camera ? (p - camera->transform()->position()).magnitude() : 0;
}

}  // namespace

// ---- MakingContent_UltrasonicSensor ----

void MakingContent_UltrasonicSensor::Fields(engine::FieldVisitor& v) {
  v.Field("onTrashIn", onTrashIn);
  v.Field("cover", cover);
  v.Field("DURATION", DURATION);
  v.Field("SHOOTING_TIME", SHOOTING_TIME);
}

void MakingContent_UltrasonicSensor::OpenCover() {
  // Dragging asks for this on each move near the sensor; the flag, set before the lid has finished
  // turning, lets only the first request start a tween.
  if (IsCoverOpened) return;
  IsCoverOpened = true;
  if (engine::Transform* lid = cover.Get()) engine::tween::LocalRotate(lid, {-90, 0, 0}, DURATION);
}

void MakingContent_UltrasonicSensor::CloseCover() {
  if (!IsCoverOpened) return;
  IsCoverOpened = false;
  if (engine::Transform* lid = cover.Get()) engine::tween::LocalRotate(lid, engine::Vector3::zero, DURATION);
}

engine::Vector3 MakingContent_UltrasonicSensor::CalculateForce(engine::Vector3 p) const {
  const engine::Vector3 c = cover ? cover->position() : transform()->position();
  const float t = SHOOTING_TIME;
  const double dy = static_cast<double>(c.y) - static_cast<double>(p.y);
  const double t2 = static_cast<double>(t) * static_cast<double>(t);
  const float up = static_cast<float>((5.0 * t2 + 1.5 * dy) / static_cast<double>(t));
  // Sideways speed is the gap divided by the flight time: a gap of 1 in 0.5 s needs a speed of 2.
  // SHOOTING_TIME must not be zero.
  return {(c.x - p.x) / t, up, (c.z - p.z) / t};
}

void MakingContent_UltrasonicSensor::ThrowInTrash(engine::Rigidbody* body) {
  if (!body) return;
  body->velocity = CalculateForce(body->transform()->position());
  CompleteGame().Forget();
}

engine::Task<> MakingContent_UltrasonicSensor::CompleteGame() {
  // The object may be destroyed during the wait or by a listener of onTrashIn, so a checked
  // reference stands in for this and is tested after both.
  engine::Ref<MakingContent_UltrasonicSensor> self = this;
  // Delay takes milliseconds: 0.5 s becomes 500.
  co_await engine::Delay(static_cast<double>(SHOOTING_TIME) * 1000);
  if (!self) co_return;
  self->onTrashIn.Invoke();
  if (self) self->CloseCover();
}

// ---- TrashCanPlug ----

void TrashCanPlug::Fields(engine::FieldVisitor& v) {
  v.Field("onPlugIn", onPlugIn);
  v.Field("onPlugOut", onPlugOut);
  v.Field("onPlugDrag", onPlugDrag);
  v.Field("endPlug", endPlug);
  v.Field("targetSlot", targetSlot);
  v.Field("ultrasonicSensor", ultrasonicSensor);
  v.Field("RATIO", RATIO);
  v.Field("CLOSE_DISTANCE", CLOSE_DISTANCE);
}

bool TrashCanPlug::NearSlot(engine::Vector3 p) const {
  return targetSlot && (p - targetSlot->position()).magnitude() < CLOSE_DISTANCE;
}

void TrashCanPlug::OnBeginDrag(engine::PointerEventData&) {
  beginDragPosX = transform()->position().x;
  if (endPlug) beginDragEndPlugPosX = endPlug->position().x;
  // The camera distance is measured on the first drag and kept, so later drags move the plug at
  // the same depth.
  if (isFirstDrag) {
    distanceWithEndPlug = DistanceToCamera(transform()->position());
    isFirstDrag = false;
  }
  onPlugDrag.Invoke();
}

void TrashCanPlug::OnDrag(engine::PointerEventData& eventData) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // The upper bound is never allowed below the lower one, as std::clamp requires: a 60-pixel width
  // would give 20, so 40 is used instead.
  const float x = std::clamp(eventData.position.x, MARGIN_X, std::max(MARGIN_X, width - MARGIN_X));
  const float y = std::clamp(eventData.position.y, MIN_Y, std::max(MIN_Y, height - MARGIN_TOP));
  engine::Vector3 p = camera->ScreenToWorldPoint(x, y, distanceWithEndPlug);
  // Close to the slot the plug sits exactly on it, so a release there measures distance 0 and
  // counts as plugged in.
  if (NearSlot(p)) p = targetSlot->position();
  transform()->SetPosition(p);
  if (engine::Transform* end = endPlug.Get()) {
    engine::Vector3 e = end->position();
    // The cable end follows in x by a share of the plug's travel since the drag began: 0.5 at
    // ratio 0.6 moves it 0.3. Working from the start positions keeps rounding errors from adding
    // up.
    e.x = beginDragEndPlugPosX + (p.x - beginDragPosX) * RATIO;
    end->SetPosition(e);
  }
}

void TrashCanPlug::OnEndDrag(engine::PointerEventData&) {
  MakingContent_UltrasonicSensor* sensor = ultrasonicSensor.Get();
  // Listeners of onPlugIn run before the sensor's state changes, those of onPlugOut after it.
  if (NearSlot(transform()->position())) {
    onPlugIn.Invoke();
    if (sensor) sensor->SetIsPlugIn(true);
  } else {
    if (sensor) sensor->SetIsPlugIn(false);
    onPlugOut.Invoke();
  }
}

// ---- MakingContent_Trash ----

void MakingContent_Trash::Fields(engine::FieldVisitor& v) {
  v.Field("onDrag", onDrag);
  v.Field("onDragEnd", onDragEnd);
  v.Field("ultrasonicSensor", ultrasonicSensor);
  v.Field("DISTANCE_OFFSET", DISTANCE_OFFSET);
  v.Field("MAX_DISTANCE_WITH_SENSOR", MAX_DISTANCE_WITH_SENSOR);
}

void MakingContent_Trash::OnEnable() {
  // The rest pose is recorded on the first enable only; later enables return the trash to it,
  // wherever it was left.
  if (!hasRestPose_) {
    hasRestPose_ = true;
    rigidbody = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
    originalPosition = transform()->localPosition();
    originalRotation = transform()->localRotation();
  }
  ResetTrash();
}

void MakingContent_Trash::Hold() {
  // A kinematic body without gravity stays where the drag or the reset puts it.
  if (engine::Rigidbody* body = rigidbody.Get()) {
    body->useGravity = false;
    body->isKinematic = true;
    body->velocity = engine::Vector3::zero;
  }
}

void MakingContent_Trash::ResetTrash() {
  Hold();
  transform()->SetLocalPosition(originalPosition);
  transform()->SetLocalRotation(originalRotation);
}

bool MakingContent_Trash::NearSensor() const {
  return ultrasonicSensor &&
         (transform()->position() - ultrasonicSensor->transform()->position()).magnitude() < MAX_DISTANCE_WITH_SENSOR;
}

void MakingContent_Trash::OnBeginDrag(engine::PointerEventData&) {
  onDrag.Invoke();
  Hold();
  // The trash is dragged nearer to the camera than the sensor: at a sensor distance of 2 and the
  // default 0.8 it moves at 1.6.
  if (ultrasonicSensor) distanceFromCamera = DistanceToCamera(ultrasonicSensor->transform()->position()) * DISTANCE_OFFSET;
}

void MakingContent_Trash::OnDrag(engine::PointerEventData& eventData) {
  // While unplugged the lid is left alone, however near the trash comes.
  if (MakingContent_UltrasonicSensor* sensor = ultrasonicSensor.Get(); sensor && sensor->IsPlugIn()) {
    if (NearSensor()) sensor->OpenCover();
    else sensor->CloseCover();
  }
  if (const engine::Camera* camera = engine::Camera::main())
    transform()->SetPosition(camera->ScreenToWorldPoint(eventData.position.x, eventData.position.y, distanceFromCamera));
}

void MakingContent_Trash::OnEndDrag(engine::PointerEventData&) {
  engine::Rigidbody* body = rigidbody.Get();
  // Physics must be back on before the throw, since Hold made the body kinematic; without a throw,
  // ResetTrash turns it off again.
  if (body) {
    body->useGravity = true;
    body->isKinematic = false;
  }
  MakingContent_UltrasonicSensor* sensor = ultrasonicSensor.Get();
  if (sensor && sensor->IsPlugIn() && NearSensor()) {
    sensor->ThrowInTrash(body);
    // A throw skips onDragEnd, which is raised only when the trash goes back to rest.
    return;
  }
  ResetTrash();
  onDragEnd.Invoke();
}

// ---- PlayTarget_SmartTrashCan ----

void PlayTarget_SmartTrashCan::Fields(engine::FieldVisitor& v) {
  PlayTarget::Fields(v);
  v.Field("plugInTutorial", plugInTutorial);
}

void PlayTarget_SmartTrashCan::StartPlay() {
  if (plugInTutorial) plugInTutorial->StartTutorial(false);
}

}  // namespace KIVO
