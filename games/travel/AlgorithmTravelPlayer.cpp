/*
 * Plays the character's part of a run: walk, jump and pick-up each start a tween of fixed length,
 * with an animation trigger at the start and "Idle" at the end, while turns take effect at once.
 * The heading lives in the model, and the body's rotation is derived from it. Trigger contacts are
 * passed on to the world controller as its interaction target.
 */
#include "games/travel/AlgorithmTravelPlayer.h"

#include "app/audio/AudioManager.h"
#include "games/travel/AlgorithmTravelInGameController.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/world/physics/Collider.h"

namespace KIVO {

// Caches the animator on the first success; while the reference is empty each call searches again,
// so a trigger sent before Start can also find it.
engine::Animator* AlgorithmTravelPlayer::FindAnimator() {
  if (!animator) animator = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
  return animator.Get();
}

void AlgorithmTravelPlayer::SetTrigger(const char* trigger) {
  if (engine::Animator* a = FindAnimator()) a->SetTrigger(trigger);
}

engine::Tween AlgorithmTravelPlayer::Move(engine::Vector3 to) {
  return engine::tween::Move(transform(), to, MOVE_SECONDS).SetEase(engine::Ease::LINEAR);
}

void AlgorithmTravelPlayer::Walk(engine::Vector3 to) {
  AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::GAME_ALGORITHM_TRAVEL_WALK);
  SetTrigger("Run");
  // The end action holds a Ref and tests it, since the character may be gone when the tween ends.
  engine::Ref<AlgorithmTravelPlayer> self(this);
  fowardTween = Move(to).OnComplete([self] {
    if (self) self->SetTrigger("Idle");
  });
}

// The leap itself is in the character's animation; the body moves straight.
void AlgorithmTravelPlayer::Jump(engine::Vector3 to) {
  AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::GAME_ALGORITHM_TRAVEL_JUMP);
  SetTrigger("Jump");
  engine::Ref<AlgorithmTravelPlayer> self(this);
  jumpTween = Move(to).OnComplete([self] {
    if (self) self->SetTrigger("Idle");
  });
}

void AlgorithmTravelPlayer::TurnRight() {
  if (!algorithmTravelModel) return;
  // The model's heading must change first: SetPlayerRotatein reads it back to turn the body.
  algorithmTravelModel->CurrentDirection = AlgorithmTravelModel::TurnedRight(algorithmTravelModel->CurrentDirection);
  SetPlayerRotatein();
}

void AlgorithmTravelPlayer::TurnLeft() {
  if (!algorithmTravelModel) return;
  algorithmTravelModel->CurrentDirection = AlgorithmTravelModel::TurnedLeft(algorithmTravelModel->CurrentDirection);
  SetPlayerRotatein();
}

void AlgorithmTravelPlayer::Interaction() {
  AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::GAME_ALGORITHM_TRAVEL_ITEM);
  SetTrigger("Fly");
  engine::Ref<AlgorithmTravelPlayer> self(this);
  // A move to the position the character already has serves as a 0.5 s wait before the item check.
  interactionTween = Move(transform()->position()).OnComplete([self] {
    if (!self) return;
    self->SetTrigger("Idle");
    if (self->inGameController) self->inGameController->CheckTargetItem();
  });
}

void AlgorithmTravelPlayer::KillTweens() {
  for (engine::Tween* tween : {&fowardTween, &jumpTween, &interactionTween})
    if (tween->IsValid()) tween->Kill(false);
  // Killed tweens no longer send their own "Idle", so it is sent here.
  SetTrigger("Idle");
}

void AlgorithmTravelPlayer::SetPlayerRotatein() {
  if (!algorithmTravelModel) return;
  // The angle is absolute, not added to the present one: a heading of value 3 gives 270 degrees
  // however often this is called.
  transform()->SetRotation(engine::Quaternion::Euler(0, YawOf(algorithmTravelModel->CurrentDirection), 0));
}

void AlgorithmTravelPlayer::OnTriggerEnter(engine::Collider* other) {
  if (inGameController && other) inGameController->InteractionTarget = engine::Ref<engine::GameObject>(other->gameObject());
}

// Whatever stops touching, the target is cleared: the last touched object is the target.
void AlgorithmTravelPlayer::OnTriggerExit(engine::Collider*) {
  if (inGameController) inGameController->InteractionTarget = engine::Ref<engine::GameObject>();
}

}  // namespace KIVO
