// The character of the algorithm travel world: walks, jumps, turns and acts when the runner executes
// blocks, each move 0.5 s of game time, and reports what its trigger volume touches to the world
// controller. The animator (found among the character's children) understands "Run", "Jump", "Fly"
// and "Idle".
#pragma once

#include "app/util/GameEnum.h"
#include "platform/anim/Animator.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class AlgorithmTravelInGameController;
class AlgorithmTravelModel;

class AlgorithmTravelPlayer : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float MOVE_SECONDS = 0.5f;

  engine::Ref<engine::Animator> animator;
  AlgorithmTravelModel* algorithmTravelModel = nullptr;
  AlgorithmTravelInGameController* inGameController = nullptr;
  engine::Tween fowardTween;
  engine::Tween jumpTween;
  engine::Tween interactionTween;

  void Fields(engine::FieldVisitor&) override {}
  void Start() override { FindAnimator(); }

  void Walk(engine::Vector3 to);
  void Jump(engine::Vector3 to);
  void TurnRight();
  void TurnLeft();
  // The pick-up: "Fly", then after 0.5 s "Idle" and the controller's item check.
  void Interaction();
  // Stops the three animations where they are, without their end actions.
  void KillTweens();
  void SetPlayerRotatein();
  static float YawOf(GameEnum::DIRECTION direction) { return 90.0f * static_cast<float>(direction); }

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  engine::Animator* FindAnimator();
  void SetTrigger(const char* trigger);
  engine::Tween Move(engine::Vector3 to);
};

}  // namespace KIVO
