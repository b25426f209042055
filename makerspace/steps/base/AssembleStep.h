// The drag-to-assemble step: the learner drags parts from the step's card list onto the ghost slots
// of its model, and the step ends when every end target is assembled. The model is placed on screen
// when the step starts and either takes the previous step's pose or the default (20, 30) turn.
#pragma once

#include <vector>

#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"

namespace KIVO {

class AssembleStep : public MakingContentStep {
 public:
  static constexpr engine::Vector3 DEFAULT_ROTATION{20, 30, 0};
  static constexpr float MODEL_ROTATION_SPEED_X = 0.2f;
  static constexpr float MODEL_ROTATION_SPEED_Y = 0.2f;

  int cardAnimIndex = 0;
  bool shouldCompleteAnimPlay = false;
  bool isContinueTransformation = false;
  std::vector<engine::Ref<TargetPartModeling>> targetLastModelings;
  engine::Ref<engine::Transform> targetModelingParent;
  engine::Ref<TargetPartModeling> firstModeling;
  float depth = 0.5f;
  float offsetPercentageY = 0;
  engine::Ref<MakingAssemblyScroll> assemblyScroll;
  engine::Vector2 modelingCenterPositionPercentage{0.4f, 0.5f};

  // Returns at once; the card list and the ghost fade continue on the frame loop.
  void Initialize() override;
  // Takes the previous model's world orientation, accumulated tilt and local scale (none: nothing).
  void SetPreviousTransformInfo(engine::Transform* previousTransform);
  // The card list lets previousModelTransform fly into card cardIndex when it builds its cards.
  void SetCardInitialisedCallback(engine::Transform* previousModelTransform, int cardIndex);
  engine::Transform* GetResultModeling() const { return targetModelingParent.Get(); }
  // False for an empty end list; else whether every end target is assembled.
  bool IsTargetLastModelingsAssembled() const;
  void OnLastTargetModelingAssembled();

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Task<> StartWithHiddenModel();
  void SetPositionWithCam();
  void ApplyDefaultPose();
  ExaminingTarget* Examining() const;

  bool isEndListenerAdded_ = false;
};

}  // namespace KIVO
