// The step progress bar of the assembly page: the current step's number and title, a row of points
// 121 units apart for the counted steps, and a pin that moves from point to point with a detail pin
// following it. One bar belongs to one opening of the page: its points are created once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class ProgressPoint : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::GameObject> activatedPoints, deactivatedPoints;
  engine::Ref<engine::GameObject> activatedSmallPoint, deactivatedSmallPoint;
  engine::Ref<engine::Transform> pinTarget;

  // Hides both connector dots.
  void SetLast();
  void SetPointDeactivated();
  engine::Vector3 GetPointPosition() const;

  void Fields(engine::FieldVisitor& v) override;
};

class MakingProgressBar : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float ASSEMBLY_STEP_SCROLL_WIDTH = 417;
  static constexpr float POINT_SPACING = 121;
  static constexpr float MOVE_SECONDS = 1;
  static constexpr int MINI_STEP_INDEX = 100;

  std::function<void()> OnAnimationEnd;
  engine::Ref<engine::Transform> progressPin;
  engine::Ref<ProgressPoint> progressPoint;  // the point template
  engine::Ref<engine::Transform> progressPoints;
  engine::Ref<engine::Transform> progressDetailPin;
  engine::Ref<Typography> text_stepNumber;
  engine::Ref<Typography> text_stepName;
  engine::Ref<engine::RectTransform> progressBarRect;
  std::vector<engine::Ref<ProgressPoint>> createdPoints;
  int currentIndex = 0;
  int maxIndex = 0;

  // Creates count points (below 1 counts as 1); the last has no connector dots.
  void SetMaxNumbers(int count);
  void SetStepName(const std::string& titleKey);
  // "MINI STEP" for 100, else "STEP " and the number + 1 with at least two digits.
  void SetStepIndex(int stepIndex);
  static std::string StepNumberText(int stepIndex);
  // Full width for a mini step, else room on the right for the card list.
  void SetRightForStep(int stepIndex);
  void Initialize();
  void ShowStepDetail();
  // Marks the current point done and moves the pin to the next in 1 s; past the last point nothing.
  void SetToNext();
  // Puts the pin on point targetNumber (from 1) at once; a number outside the row does nothing.
  void SetToTarget(int targetNumber);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
