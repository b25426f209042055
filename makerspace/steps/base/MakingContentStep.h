// The base of every making step: its authored settings (fades, effect, step number and title), the
// start the making screen asks for (Initialize raises onStepStart) and the end it waits for (EndStep
// raises OnEnd once, later on the frame loop). Also the rule that places a step's model on screen,
// shared by the assemble step and the paper-craft steps.
#pragma once

#include <functional>
#include <string>

#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"

namespace KIVO {

class MakingContentStep : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr int MINI_STEP_INDEX = 100;

  std::function<void()> OnEnd;
  bool isEnd = false;
  bool shouldFadeIn = false;
  bool shouldFadeOut = false;
  bool shouldPlayVFX = false;
  engine::Event<> onStepStart;
  int stepIndex = 0;
  std::string stepTitle;  // localisation key

  int StepIndex() const { return stepIndex; }
  const std::string& StepTitle() const { return stepTitle; }

  // Starts the step; the default raises onStepStart.
  virtual void Initialize();
  // Ends the step at most once: OnEnd runs after delay ms of scaled time, never inside this call.
  void EndStep(int delay);
  void UpdateProgressBar() {}

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Task<> EndAfter(int delay);
};

// Moves model to the world point the main camera maps to (fx·W, (1 + offsetY)·fy·H) at the view depth
// depth × W / 1920, so the model keeps its size on screen across widths.
void SetPositionWithCam(engine::Transform* model, engine::Vector2 fractions, float offsetY, float depth);

}  // namespace KIVO
