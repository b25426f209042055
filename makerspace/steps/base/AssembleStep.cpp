/*
 * Runs a step in which parts are assembled onto a 3D model: it places the model, starts the card
 * list, sets the opening pose and ends the step once its end targets are assembled. Initialize
 * shows the model at once or keeps it hidden until the card list is ready; both routes finish in
 * ApplyDefaultPose, which raises onStepStart. A pose and a fly-in card from the previous model
 * come in through two separate setters. Start ties the end targets' events to the check that ends
 * the step.
 */
#include "makerspace/steps/base/AssembleStep.h"

#include <string>

#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {

namespace {

void LogMissing(const engine::GameObject* step, const char* field) {
  engine::Log::Error("The assemble step \"" + (step ? step->name : std::string()) + "\" has no " + field +
                     ": what needs it is skipped");
}

}  // namespace

// Null both when there is no model and when the model lacks the component, so callers test only
// the result.
ExaminingTarget* AssembleStep::Examining() const {
  engine::Transform* model = targetModelingParent.Get();
  return model ? model->gameObject()->GetComponent<ExaminingTarget>() : nullptr;
}

void AssembleStep::SetPositionWithCam() {
  if (engine::Transform* model = targetModelingParent.Get())
    KIVO::SetPositionWithCam(model, modelingCenterPositionPercentage, offsetPercentageY, depth);
}

void AssembleStep::Initialize() {
  if (!targetModelingParent) LogMissing(gameObject(), "targetModelingParent");
  // Either setting alone is enough to send the step down the hidden route.
  if (!shouldCompleteAnimPlay && !firstModeling) {
    SetPositionWithCam();
    // The card list isn't awaited here, so onStepStart may be raised before it has finished.
    if (MakingAssemblyScroll* scroll = assemblyScroll.Get())
      scroll->Initialize().Forget();
    else
      LogMissing(gameObject(), "assemblyScroll");
    ApplyDefaultPose();
    return;
  }
  StartWithHiddenModel().Forget();
}

engine::Task<> AssembleStep::StartWithHiddenModel() {
  // The step can be destroyed during the wait below, so no member may be touched afterwards until
  // this reference has been checked.
  engine::Ref<AssembleStep> self = this;
  if (engine::Transform* model = targetModelingParent.Get()) model->gameObject()->SetActive(false);
  SetPositionWithCam();
  if (MakingAssemblyScroll* scroll = assemblyScroll.Get()) {
    co_await scroll->Initialize();
    if (!self.Get()) co_return;
  } else {
    LogMissing(gameObject(), "assemblyScroll");
  }
  // The fade is set going while the model is still hidden, so the model never appears before it.
  if (TargetPartModeling* first = firstModeling.Get()) first->FadeInDefaultMaterial();
  if (engine::Transform* model = targetModelingParent.Get()) model->gameObject()->SetActive(true);
  ApplyDefaultPose();
}

// onStepStart, then the default turn unless the previous model's pose was taken over.
void AssembleStep::ApplyDefaultPose() {
  onStepStart.Invoke();
  // onStepStart is raised even when the turn is skipped, because listeners need it on either path.
  if (isContinueTransformation || !targetModelingParent) return;
  ExaminingTarget* examining = Examining();
  if (!examining) {
    LogMissing(gameObject(), "ExaminingTarget on its model");
    return;
  }
  examining->RotateTarget(DEFAULT_ROTATION.x, DEFAULT_ROTATION.y);
  examining->SetTailing(true);
  examining->SetRotationSpeed(MODEL_ROTATION_SPEED_X, MODEL_ROTATION_SPEED_Y);
}

void AssembleStep::SetPreviousTransformInfo(engine::Transform* previousTransform) {
  engine::Transform* model = targetModelingParent.Get();
  if (!previousTransform || !model) return;
  model->SetRotation(previousTransform->rotation());
  ExaminingTarget* examining = Examining();
  // The tilt is counted apart from the transform; copying the rotation alone would leave the two
  // out of step.
  if (auto* previous = previousTransform->gameObject()->GetComponent<ExaminingTarget>(); examining && previous)
    examining->AccumulatedXRotation = previous->AccumulatedXRotation;
  if (examining) {
    examining->SetTailing(true);
    examining->SetRotationSpeed(MODEL_ROTATION_SPEED_X, MODEL_ROTATION_SPEED_Y);
  }
  model->SetLocalScale(previousTransform->localScale());
}

void AssembleStep::SetCardInitialisedCallback(engine::Transform* previousModelTransform, int cardIndex) {
  MakingAssemblyScroll* scroll = assemblyScroll.Get();
  if (!scroll) return;
  // Only stored here, so this has to happen before the list builds its cards.
  scroll->previousModel = previousModelTransform;
  scroll->animTargetIndex = cardIndex;
}

bool AssembleStep::IsTargetLastModelingsAssembled() const {
  // Without this, an empty list would pass the loop and Start would end the step at once.
  if (targetLastModelings.empty()) return false;
  for (const engine::Ref<TargetPartModeling>& target : targetLastModelings)
    if (!target || !target->isAssembled) return false;
  return true;
}

void AssembleStep::OnLastTargetModelingAssembled() {
  if (IsTargetLastModelingsAssembled()) EndStep(0);
}

void AssembleStep::Start() {
  // A second Start would otherwise add every listener twice.
  if (isEndListenerAdded_) return;
  isEndListenerAdded_ = true;
  // A target may outlive the step, so the listener holds a reference it can check instead of a
  // bare pointer.
  engine::Ref<AssembleStep> self = this;
  for (const engine::Ref<TargetPartModeling>& target : targetLastModelings)
    if (TargetPartModeling* t = target.Get())
      t->onAssembled.AddListener([self] {
        if (AssembleStep* step = self.Get()) step->OnLastTargetModelingAssembled();
      });
  // Targets authored as assembled never raise onAssembled: with all of them so, nothing else would end the step.
  OnLastTargetModelingAssembled();
}

void AssembleStep::Fields(engine::FieldVisitor& v) {
  MakingContentStep::Fields(v);
  v.Field("cardAnimIndex", cardAnimIndex);
  v.Field("shouldCompleteAnimPlay", shouldCompleteAnimPlay);
  v.Field("isContinueTransformation", isContinueTransformation);
  v.Field("targetLastModelings", targetLastModelings);
  v.Field("targetModelingParent", targetModelingParent);
  v.Field("firstModeling", firstModeling);
  v.Field("depth", depth);
  v.Field("offsetPercentageY", offsetPercentageY);
  v.Field("assemblyScroll", assemblyScroll);
  v.Field("modelingCenterPositionPercentage", modelingCenterPositionPercentage);
}

}  // namespace KIVO
