/*
 * Moves a part copy with the pointer and decides whether a release assembles it. Each drag event
 * picks the nearest free target, recomputes the depth, places the copy and stores the verdict in
 * isCorrect, which the release then reads. currentTargetIndex is the shared state: CurrentTarget
 * resolves it, and only the selection changes it. An accepted part sets isAssembled first, which
 * shuts out further drags while the timed snap runs.
 */
#include "makerspace/steps/cards/PartModeling.h"

#include <cmath>
#include <limits>

#include "app/audio/AudioManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

using engine::Vector3;

void PartModeling::Awake() {
  if (!cachedTransform.Get()) SaveOriginState();
}

void PartModeling::SaveOriginState() { cachedTransform = transform(); }

TargetPartModeling* PartModeling::CurrentTarget() const {
  // The index is a serialized field, so it can lie outside the list; such a value yields null, as
  // an empty list does.
  if (currentTargetIndex < 0 || currentTargetIndex >= static_cast<int>(targetPartModelings.size())) return nullptr;
  return targetPartModelings[static_cast<size_t>(currentTargetIndex)].Get();
}

void PartModeling::SelectNearestTarget() {
  engine::Transform* copy = cachedTransform.Get();
  if (!copy || targetPartModelings.empty()) return;
  int nearest = 0;  // when every target is assembled
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < targetPartModelings.size(); ++i) {
    const TargetPartModeling* t = targetPartModelings[i].Get();
    if (!t || t->isAssembled) continue;
    const float d = (t->transform()->position() - copy->position()).magnitude();
    // Strict comparison, so of two equally near targets the earlier one wins. A copy at x -0.9
    // between targets at -1 and 1 gets 0.1 and 1.9, hence index 0.
    if (d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  // Without this exit every drag event would start the turn tween again.
  if (nearest == currentTargetIndex) return;
  TargetPartModeling* next = targetPartModelings[static_cast<size_t>(nearest)].Get();
  if (next) engine::tween::RotateQuaternion(copy, next->transform()->rotation(), TURN_SECONDS);
  TargetPartModeling* old = CurrentTarget();
  // Has to run before the index changes, while CurrentTarget still gives the target being left,
  // which may be lit.
  if (old && !old->isAssembled && old->IsDefault()) old->SetMaterialDefault();
  currentTargetIndex = nearest;
}

void PartModeling::UpdateCameraDistance() {
  engine::Camera* camera = engine::Camera::main();
  TargetPartModeling* target = CurrentTarget();
  if (!camera || !target) return;
  // Without the world x part: the copy keeps the model's depth wherever it is across the screen.
  const Vector3 d = target->transform()->position() - camera->transform()->position();
  // An offset of (1, 0, 5) gives 5, where the full length would be about 5.1.
  cameDistance = std::sqrt(d.y * d.y + d.z * d.z) + distanceOffset;
}

void PartModeling::OnBeginDrag(engine::PointerEventData&) {
  TargetPartModeling* target = CurrentTarget();
  engine::Transform* copy = cachedTransform.Get();
  if (!target || !copy) return;
  engine::Transform* parent = target->transform()->parent();
  const float parentScale = parent ? parent->localScale().x : 1;
  copy->SetLocalScale(target->transform()->localScale() * parentScale);
  SelectNearestTarget();
  // The selection turns the copy only when its choice changes, so a target that was already
  // selected needs its rotation set here.
  if (TargetPartModeling* chosen = CurrentTarget()) copy->SetRotation(chosen->transform()->rotation());
  UpdateCameraDistance();
}

void PartModeling::OnDrag(engine::PointerEventData& eventData) {
  engine::Transform* copy = cachedTransform.Get();
  if (isAssembled || !copy || targetPartModelings.empty()) return;
  SelectNearestTarget();
  UpdateCameraDistance();
  TargetPartModeling* target = CurrentTarget();
  engine::Camera* camera = engine::Camera::main();
  if (!target || !camera) return;
  // A pointer at (1000, 500) puts the copy at screen point (850, 650).
  copy->SetPosition(camera->ScreenToWorldPoint(eventData.position.x - PART_OFFSET, eventData.position.y + PART_OFFSET,
                                               cameDistance));
  // Measured after the move, whereas the selection above still used the place from the previous
  // event.
  const float distance = (copy->position() - target->transform()->position()).magnitude();
  // An assembled target (the fallback when all are) never takes another part.
  isCorrect = distance < ASSEMBLABLE_DISTANCE && !target->isInteractionBlocked && !target->isAssembled;
  if (target->isAssembled || !target->IsDefault()) return;  // hidden stays hidden, assembled keeps its look
  if (isCorrect)
    target->SetMaterialAssemblable();
  else
    target->SetMaterialDefault();
}

// Relies on isCorrect from the last OnDrag; the release point itself is not measured. OnEndEndDrag
// runs after every outcome.
void PartModeling::OnEndDrag(engine::PointerEventData&) {
  TargetPartModeling* target = CurrentTarget();
  if (!target) {
    gameObject()->SetActive(false);
  } else if (!isAssembled && isCorrect && target->IsDefault() && !target->isInteractionBlocked && !target->isAssembled) {
    Assemble(target);
  } else if (!isAssembled) {
    gameObject()->SetActive(false);
    if (!target->isAssembled) target->UpdateModelingState();
  }
  OnEndEndDrag();
}

void PartModeling::Assemble(TargetPartModeling* target) {
  isAssembled = true;
  AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::MAKING_CONTENTS_ASSEMBLE);
  // Hidden during the snap so that the target and the arriving copy are not both seen.
  target->SetRendererActive(false);
  engine::Transform* copy = cachedTransform.Get();
  engine::Transform* place = target->transform();
  engine::Sequence sequence = engine::Sequence::Create();
  float finalStart = 0;
  if (hasAssembleAnimation) {
    sequence.Insert(0, engine::tween::Rotate(copy, place->eulerAngles() + animationRotation, SNAP_SECONDS));
    sequence.Insert(0, engine::tween::Move(copy, place->TransformPoint(animationPosition), SNAP_SECONDS));
    // With an approach pose the final leg runs from 0.5 to 1 s, otherwise from 0 to 0.5 s.
    finalStart = SNAP_SECONDS;
  }
  // The callback fires up to a second later, so both objects are held by Ref and checked again
  // before use.
  engine::Ref<PartModeling> self = this;
  engine::Ref<TargetPartModeling> snapTarget = target;
  sequence.Insert(finalStart, engine::tween::RotateQuaternion(copy, place->rotation(), SNAP_SECONDS));
  sequence.Insert(finalStart, engine::tween::Move(copy, place->position(), SNAP_SECONDS));
  // Placed after the final move, so the copy stands on the target when it goes.
  sequence.InsertCallback(finalStart + SNAP_SECONDS, [self, snapTarget] {
    if (PartModeling* part = self.Get()) part->gameObject()->SetActive(false);
    if (TargetPartModeling* t = snapTarget.Get()) t->SetMaterialAssembled();
  });
}

void PartModeling::Fields(engine::FieldVisitor& v) {
  v.Field("isAssembled", isAssembled);
  v.Field("targetPartModelings", targetPartModelings);
  v.Field("hasAssembleAnimation", hasAssembleAnimation);
  v.Field("animationPosition", animationPosition);
  v.Field("animationRotation", animationRotation);
  v.Field("distanceOffset", distanceOffset);
  v.Field("currentTargetIndex", currentTargetIndex);
}

}  // namespace KIVO
