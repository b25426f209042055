/*
 * Runs three hands-on craft steps: folding two flaps, piercing holes by tapping and hooking a
 * ring. In folding and hooking, a draggable part handles the pointer and reports to its step
 * through onFolded or OnHooked; piercing listens to finger taps itself and tests them with a ray.
 * The flap's line points and the hook's path are read from world positions, so both steps place
 * their model before reading them. Piercing and hooking end their step here, while folding goes on
 * to turn the dice and show the velcro.
 */
#include "makerspace/steps/papercraft/Papercraft.h"

#include <algorithm>
#include <cmath>

#include "platform/core/device/Screen.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/log/Log.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/tasks/Waits.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/events/EventData.h"
#include "platform/world/gestures/TouchService.h"
#include "platform/world/physics/Physics.h"

namespace KIVO {

using engine::Vector2;
using engine::Vector3;

// ---- folding ----

float BoxFoldingHandle::CurrentAngle() const {
  // Euler angles come back as 0 to 360, so 350 is read as -10 before the limits apply. std::clamp
  // needs minAngle to be no greater than maxAngle.
  const engine::Transform* hinge = bone.Get();
  if (!hinge) return std::clamp(0.0f, minAngle, maxAngle);
  float z = hinge->localEulerAngles().z;  // [0, 360)
  if (z > 180) z -= 360;
  return std::clamp(z, minAngle, maxAngle);
}

void BoxFoldingHandle::OnBeginDrag(engine::PointerEventData& eventData) {
  if (isDisable) return;
  firstTouchPosition = eventData.position;
  // A re-grabbed flap goes on from where it stands.
  firstBoneRotationZ = CurrentAngle();
}

void BoxFoldingHandle::OnDrag(engine::PointerEventData& eventData) {
  if (isDisable) return;
  engine::Transform* hinge = bone.Get();
  if (!hinge) return;
  // One pixel of sideways drag is one degree, measured from the grab point rather than added up
  // per event. Grabbed at x 500 with the flap at 30, a finger at x 540 asks for 70, which is then
  // held to the limits.
  const float angle = std::clamp(eventData.position.x - firstTouchPosition.x + firstBoneRotationZ, minAngle, maxAngle);
  hinge->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
  // Judged on the clamped angle itself: a read-back angle may sit just under a whole degree.
  if (std::abs(angle - TargetAngle()) <= TARGET_TOLERANCE) {
    // lineHidden_ lets a fade start only on entering or leaving the target, not on each drag event
    // that stays there.
    if (!lineHidden_) FadeLine(COLOR2_CLEAR);
    lineHidden_ = true;
    // Set before the event, because the listener reads isFolded. The event repeats for each drag
    // movement at the target, so a listener must cope with several calls.
    isFolded = true;
    onFolded.Invoke();
  } else {
    if (lineHidden_) FadeLine(COLOR2_WHITE);
    lineHidden_ = false;
    isFolded = false;
  }
}

void BoxFoldingHandle::FadeLine(Color2 to) {
  engine::LineRenderer* line = lineRenderer.Get();
  if (!line) return;
  // Stops the running fade first, so crossing the target quickly doesn't leave two tweens driving
  // one line.
  lineTween_.Kill(false);
  lineTween_ = engine::tween::Color(line, to.start, to.end, LINE_FADE_SECONDS);
}

// Copies the points' current world positions once and doesn't follow later movement. The position
// count only grows, and a null point leaves its entry as it was.
void BoxFoldingHandle::UpdateRenderPoints() {
  engine::LineRenderer* line = lineRenderer.Get();
  if (!line) return;
  const int count = static_cast<int>(lineRendererPoints.size());
  if (line->positionCount() < count) line->SetPositionCount(count);
  for (int i = 0; i < count; ++i)
    if (const engine::Transform* point = lineRendererPoints[i].Get()) line->SetPosition(i, point->position());
}

void BoxFoldingHandle::Fields(engine::FieldVisitor& v) {
  v.Field("onFolded", onFolded);
  v.Field("isFolded", isFolded);
  v.Field("bone", bone);
  v.Field("minAngle", minAngle);
  v.Field("maxAngle", maxAngle);
  v.Field("isTargetMin", isTargetMin);
  v.Field("lineRendererPoints", lineRendererPoints);
  v.Field("lineRenderer", lineRenderer);
  v.Field("isDisable", isDisable);
}

void FoldingDiceBoxStep::Start() {
  for (BoxFoldingHandle* handle : {foldingHandleRight.Get(), foldingHandleLeft.Get()})
    if (handle) handle->onFolded.AddListener([this] { OnHandleFolded(); });
  SetPositionWithCam(diceTransform.Get(), {0.5f, 0.5f}, offsetPercentageY, depth);
  for (BoxFoldingHandle* handle : {foldingHandleRight.Get(), foldingHandleLeft.Get()})
    if (handle) handle->UpdateRenderPoints();
}

// Either flap can trigger this, and a flap dragged off its target clears isFolded, so the turn
// starts only while both stand folded. turning_ stays set, since a repeated event would start a
// second turn.
void FoldingDiceBoxStep::OnHandleFolded() {
  BoxFoldingHandle* right = foldingHandleRight.Get();
  BoxFoldingHandle* left = foldingHandleLeft.Get();
  if (turning_ || !right || !left || !right->isFolded || !left->isFolded) return;
  turning_ = true;
  right->SetDisableHandle();
  left->SetDisableHandle();
  Turn().Forget();
}

// After the wait the step is reached only through self, as it may be destroyed meanwhile; the turn
// is then dropped. Move and rotation run together; the tray is called as they start and the velcro
// appears when they finish.
engine::Task<> FoldingDiceBoxStep::Turn() {
  engine::Ref<FoldingDiceBoxStep> self = this;
  engine::Task<> wait = engine::Delay(TURN_DELAY_MS);
  co_await wait;
  FoldingDiceBoxStep* step = self.Get();
  if (!step) co_return;
  engine::Transform* dice = step->diceTransform.Get();
  if (!dice) co_return;
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(engine::tween::Move(dice, DICE_POSITION, TURN_SECONDS));
  sequence.Join(engine::tween::Rotate(dice, DICE_ROTATION, TURN_SECONDS));
  sequence.OnStart([self] {
    if (FoldingDiceBoxStep* s = self.Get())
      if (MakingAssemblyTray* tray = s->makingAssemblyTray.Get()) tray->OnTray();
  });
  sequence.OnComplete([self] {
    if (FoldingDiceBoxStep* s = self.Get()) s->SetVelcroActivation(true);
  });
}

void FoldingDiceBoxStep::SetVelcroActivation(bool active) {
  for (engine::GameObject* velcro : {velcroLeft.Get(), velcroRight.Get()})
    if (velcro) velcro->SetActive(active);
}

void FoldingDiceBoxStep::Fields(engine::FieldVisitor& v) {
  MakingContentStep::Fields(v);
  v.Field("depth", depth);
  v.Field("offsetPercentageY", offsetPercentageY);
  v.Field("foldingHandleRight", foldingHandleRight);
  v.Field("foldingHandleLeft", foldingHandleLeft);
  v.Field("diceTransform", diceTransform);
  v.Field("makingAssemblyTray", makingAssemblyTray);
  v.Field("velcroLeft", velcroLeft);
  v.Field("velcroRight", velcroRight);
}

// ---- piercing ----

void PiercingHoleInterationStep::Start() {
  if (engine::SpriteRenderer* guide = piercingGuide.Get())
    blink_ = engine::tween::Fade(guide, 0, BLINK_SECONDS).SetLoops(-1, engine::LoopType::YOYO);
  for (const engine::Ref<engine::GameObject>& marker : piercingSteps)
    if (engine::GameObject* m = marker.Get()) m->SetActive(false);
  if (!piercingSteps.empty())
    if (engine::GameObject* first = piercingSteps.front().Get()) first->SetActive(true);
  if (engine::Camera* camera = engine::Camera::main()) {
    Vector3 at = camera->ScreenToWorldPoint(static_cast<float>(engine::Screen::width()) / 2,
                                            static_cast<float>(engine::Screen::height()) / 2, cameraDepth);
    at.y -= LOWER_BY;
    at.z = 0;
    transform()->SetPosition(at);
  }
  // The flag pairs one Acquire with one Release, even if Start runs again or the object is
  // destroyed without having started.
  if (!holdsTouchService_) {
    engine::TouchService::Acquire();
    holdsTouchService_ = true;
  }
  // Zero marks that no listener is registered, which keeps a repeated Start from counting each tap
  // twice.
  if (tapListener_ == 0)
    tapListener_ = engine::TouchService::OnFingerTap.AddListener([this](engine::Finger* f) { HandleFingerTap(f); });
}

void PiercingHoleInterationStep::OnDestroy() {
  engine::TouchService::OnFingerTap.RemoveListener(tapListener_);
  tapListener_ = 0;
  if (holdsTouchService_) engine::TouchService::Release();
  holdsTouchService_ = false;
}

// A tap counts only if what the ray hits lies under piercingTarget; elsewhere it gives neither
// shake nor vibration. Counting comes last, so the tap that ends the step still gets its feedback.
void PiercingHoleInterationStep::HandleFingerTap(engine::Finger* finger) {
  engine::Camera* camera = engine::Camera::main();
  engine::GameObject* target = piercingTarget.Get();
  if (!finger || !camera || !target) return;
  const engine::Vector2 p = finger->screenPosition;
  const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0}));
  if (!hit || !hit->transform() || !hit->transform()->IsChildOf(target->transform())) return;
  // A new shake starts from the rest position, not from the last one's offset.
  shake_.Complete();
  shake_ = engine::tween::ShakePosition(transform(), SHAKE_SECONDS, REFERENCE_VECTOR * shakingStrength, 1, 5, true);
  engine::Vibration::Vibrate(CRAFT_VIBRATION_MS);
  CountTap();
}

// With touchCountToNext at 3, two taps only count, and the third moves on and resets the counter.
// The blinking guide goes after the first move, when currentPiercingStep becomes 1.
void PiercingHoleInterationStep::CountTap() {
  ++currentTouchCount;
  if (currentTouchCount < touchCountToNext) return;
  NextPiercingStep();
  currentTouchCount = 0;
  if (currentPiercingStep == 1)
    if (engine::SpriteRenderer* guide = piercingGuide.Get()) {
      blink_.Kill(false);
      guide->gameObject()->SetActive(false);
    }
}

// currentPiercingStep equals the marker count once all are pierced. With three markers it runs 0,
// 1, 2, 3, and reaching 3 ends the step; later taps stop at the first check, so EndStep isn't
// called again.
void PiercingHoleInterationStep::NextPiercingStep() {
  const int count = static_cast<int>(piercingSteps.size());
  if (currentPiercingStep >= count) return;
  if (engine::GameObject* marker = piercingSteps[currentPiercingStep].Get()) marker->SetActive(false);
  ++currentPiercingStep;
  if (piercingEffect) engine::Instantiate(*piercingEffect, transform());
  if (currentPiercingStep < count) {
    if (engine::GameObject* next = piercingSteps[currentPiercingStep].Get()) next->SetActive(true);
  } else {
    EndStep(0);
  }
}

void PiercingHoleInterationStep::Fields(engine::FieldVisitor& v) {
  MakingContentStep::Fields(v);
  v.Field("REFERENCE_VECTOR", REFERENCE_VECTOR);
  v.Field("shakingStrength", shakingStrength);
  v.Field("piercingSteps", piercingSteps);
  v.Field("piercingEffect", piercingEffect);
  v.Field("touchCountToNext", touchCountToNext);
  v.Field("cameraDepth", cameraDepth);
  v.Field("piercingTarget", piercingTarget);
  v.Field("piercingGuide", piercingGuide);
}

// ---- hooking ----

bool DraggableHook::Initialize() {
  ready_ = false;
  engine::Camera* camera = engine::Camera::main();
  // The size tests must come first: begin() + 3 and begin() + 2 are valid only if the lists are
  // that long.
  const bool complete =
      pointTransforms.size() >= 3 && correctHookTransforms.size() >= 2 &&
      std::all_of(pointTransforms.begin(), pointTransforms.begin() + 3, [](const auto& t) { return t.Get(); }) &&
      std::all_of(correctHookTransforms.begin(), correctHookTransforms.begin() + 2, [](const auto& t) { return t.Get(); });
  if (!complete) {
    engine::Log::Error("DraggableHook: the hook needs three path points and two catch ends; it stays inert");
    return false;
  }
  if (!camera) {
    engine::Log::Error("DraggableHook: no main camera; the hook stays inert");
    return false;
  }
  originalPosition = transform()->position();
  // Each entry pairs a screen x with a world z, so the y of these vectors is a depth. The values
  // hold for the camera and model as they stand now.
  points.clear();
  for (int i = 0; i < 3; ++i) {
    const Vector3 world = pointTransforms[i]->position();
    points.push_back({camera->WorldToScreenPoint(world).x, world.z});
  }
  correctHookPoints.clear();
  for (int i = 0; i < 2; ++i) {
    const Vector3 screen = camera->WorldToScreenPoint(correctHookTransforms[i]->position());
    correctHookPoints.push_back({screen.x, screen.y});
  }
  cameraZPosition = camera->transform()->position().z;
  ready_ = true;
  return true;
}

// Interpolates the depth along the path and holds the end values outside it. The points must run
// left to right on screen. Between (100, 2) and (300, 4), x 200 gives t 0.5 and depth 3.
float DraggableHook::GetDepth(float x) const {
  if (points.empty()) return 0;
  if (x <= points.front().x) return points.front().y;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector2 a = points[i], b = points[i + 1];
    if (x > b.x) continue;
    const float t = b.x == a.x ? 1 : std::clamp((x - a.x) / (b.x - a.x), 0.0f, 1.0f);
    return a.y + (b.y - a.y) * t;
  }
  return points.back().y;
}

// True at or above the line between the two catch ends, the first being the left one. From (200,
// 400) to (400, 500), a release at x 300 needs y 450 or more. Within BUFFER_PIXEL beyond an end,
// that end's height applies.
bool DraggableHook::IsCorrect(Vector2 p) const {
  if (correctHookPoints.size() < 2) return false;
  const Vector2 a = correctHookPoints[0], b = correctHookPoints[1];
  if (p.x < a.x - BUFFER_PIXEL || p.x > b.x + BUFFER_PIXEL) return false;
  const float t = b.x == a.x ? 0 : std::clamp((p.x - a.x) / (b.x - a.x), 0.0f, 1.0f);
  return p.y >= a.y + (b.y - a.y) * t;
}

void DraggableHook::OnDrag(engine::PointerEventData& eventData) {
  engine::Camera* camera = engine::Camera::main();
  if (!ready_ || isHooked || !camera) return;
  // The view distance whichever way the camera faces along z.
  const float distance = std::abs(cameraZPosition - GetDepth(eventData.position.x));
  transform()->SetPosition(camera->ScreenToWorldPoint(eventData.position.x, eventData.position.y, distance));
}

void DraggableHook::OnEndDrag(engine::PointerEventData& eventData) {
  if (!ready_ || isHooked) return;
  if (!IsCorrect(eventData.position)) {
    transform()->SetPosition(originalPosition);
    return;
  }
  // Set before the callback and never cleared here, so a hooked ring ignores later drags; a miss
  // above leaves it false and the hook can be tried again.
  isHooked = true;
  engine::Vibration::Vibrate(CRAFT_VIBRATION_MS);
  if (const engine::Transform* rest = hookedTransform.Get()) transform()->SetPosition(rest->position());
  if (OnHooked) OnHooked();
}

void DraggableHook::Fields(engine::FieldVisitor& v) {
  v.Field("pointTransforms", pointTransforms);
  v.Field("correctHookTransforms", correctHookTransforms);
  v.Field("hookedTransform", hookedTransform);
  v.Field("isHooked", isHooked);
}

void RubberRingStep::Start() {
  // Placement comes before Initialize, which records screen positions. If Initialize fails, the
  // hook ignores drags and OnHooked isn't called.
  SetPositionWithCam(transform(), {0.5f, 0.5f}, offsetPercentageY, depth);
  DraggableHook* h = hook.Get();
  if (!h) return;
  h->Initialize();
  engine::Ref<RubberRingStep> self = this;
  h->OnHooked = [self] {
    if (RubberRingStep* step = self.Get()) step->EndStep(HOOKED_END_DELAY_MS);
  };
}

void RubberRingStep::Fields(engine::FieldVisitor& v) {
  MakingContentStep::Fields(v);
  v.Field("hook", hook);
  v.Field("depth", depth);
  v.Field("offsetPercentageY", offsetPercentageY);
}

}  // namespace KIVO
