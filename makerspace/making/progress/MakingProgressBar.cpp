/*
 * Drives a step bar over points it clones from a template. SetMaxNumbers fills createdPoints and
 * has to run before Initialize, which shifts the pin by maxIndex, and before SetToNext and
 * SetToTarget, which look points up in that list. SetToNext advances currentIndex and sends the
 * pin to the x the next ProgressPoint reports, and ShowStepDetail then copies that x to the detail
 * pin. A reference that resolves to null skips the work that needs it.
 */
#include "makerspace/making/progress/MakingProgressBar.h"

#include <algorithm>

#include "app/util/UtilMethod.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/text/TextFormat.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void ProgressPoint::SetLast() {
  SetShown(activatedSmallPoint, false);
  SetShown(deactivatedSmallPoint, false);
}

void ProgressPoint::SetPointDeactivated() {
  SetShown(activatedPoints, false);
  SetShown(deactivatedPoints, true);
}

// World position of the pin target; a point without one gives its own position, so the pin still
// has a place to go.
engine::Vector3 ProgressPoint::GetPointPosition() const {
  const engine::Transform* target = pinTarget.Get();
  return target ? target->position() : transform()->position();
}

void ProgressPoint::Fields(engine::FieldVisitor& v) {
  v.Field("activatedPoints", activatedPoints);
  v.Field("deactivatedPoints", deactivatedPoints);
  v.Field("activatedSmallPoint", activatedSmallPoint);
  v.Field("deactivatedSmallPoint", deactivatedSmallPoint);
  v.Field("pinTarget", pinTarget);
}

void MakingProgressBar::Awake() {
  // A rect assigned through the fields wins. If the transform is no RectTransform the cast gives
  // null, and SetRightForStep then does nothing.
  if (!progressBarRect) progressBarRect = dynamic_cast<engine::RectTransform*>(transform());
}

void MakingProgressBar::SetMaxNumbers(int count) {
  maxIndex = std::max(count, 1);
  ProgressPoint* point = progressPoint.Get();
  engine::Transform* parent = progressPoints.Get();
  if (!point || !parent) return;
  for (int i = 0; i < maxIndex; ++i) {
    engine::GameObject* copy = engine::Instantiate(point->gameObject(), parent);
    // The copy is switched on explicitly, so the template itself can stay inactive.
    copy->SetActive(true);
    createdPoints.emplace_back(copy->GetComponent<ProgressPoint>());
  }
  // back() is valid here because maxIndex is at least 1, so the loop has added a point.
  if (ProgressPoint* last = createdPoints.back().Get()) last->SetLast();
  // The row is laid out now, so the pin can be placed on a point before the next frame.
  if (auto* row = dynamic_cast<engine::RectTransform*>(parent)) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
}

void MakingProgressBar::SetStepName(const std::string& titleKey) {
  if (Typography* text = text_stepName.Get()) text->text = UtilMethod::GetLocalizedText(titleKey);
}

std::string MakingProgressBar::StepNumberText(int stepIndex) {
  if (stepIndex == MINI_STEP_INDEX) return "MINI STEP";
  return "STEP " + engine::text::Grouped(stepIndex + 1, 0, 2);
}

void MakingProgressBar::SetStepIndex(int stepIndex) {
  if (Typography* text = text_stepNumber.Get()) text->text = StepNumberText(stepIndex);
}

void MakingProgressBar::SetRightForStep(int stepIndex) {
  engine::RectTransform* rect = progressBarRect.Get();
  if (!rect) return;
  engine::Vector2 offset = rect->offsetMax();
  // A negative offsetMax.x pulls the right edge inwards by 417; y is read first and written back
  // unchanged.
  offset.x = stepIndex == MINI_STEP_INDEX ? 0 : -ASSEMBLY_STEP_SCROLL_WIDTH;
  rect->SetOffsetMax(offset);
}

void MakingProgressBar::Initialize() {
  if (engine::Transform* pin = progressPin.Get()) {
    engine::Vector3 local = pin->localPosition();
    // Moves the pin half a row to the left of where it stands: 3 points give 121 * 3 * 0.5 =
    // 181.5. The shift is relative, so a second call would move it again.
    local.x -= POINT_SPACING * static_cast<float>(maxIndex) * 0.5f;
    pin->SetLocalPosition(local);
  }
  ShowStepDetail();
}

void MakingProgressBar::ShowStepDetail() {
  engine::Transform* pin = progressPin.Get();
  engine::Transform* detail = progressDetailPin.Get();
  if (!pin || !detail) return;
  detail->SetPosition({pin->position().x, detail->position().y, 0});
}

void MakingProgressBar::SetToNext() {
  const int count = static_cast<int>(createdPoints.size());
  if (currentIndex >= count) return;
  if (ProgressPoint* point = createdPoints[currentIndex].Get()) point->SetPointDeactivated();
  ++currentIndex;
  engine::Transform* pin = progressPin.Get();
  // After the last point currentIndex equals the count: its look has changed, but no tween starts
  // and OnAnimationEnd isn't called.
  if (currentIndex >= count || !pin) return;
  ProgressPoint* next = createdPoints[currentIndex].Get();
  if (!next) return;
  // The tween can outlive the bar, so the callback holds a Ref and checks it.
  engine::Ref<MakingProgressBar> self = this;
  engine::tween::MoveX(pin, next->GetPointPosition().x, MOVE_SECONDS)
      .SetEase(engine::Ease::OUT_QUAD)
      .OnComplete([self] {
        MakingProgressBar* bar = self.Get();
        if (!bar) return;
        bar->ShowStepDetail();
        if (bar->OnAnimationEnd) bar->OnAnimationEnd();
      });
}

void MakingProgressBar::SetToTarget(int targetNumber) {
  // Target 1 is index 0. Only the two pins move; currentIndex and the looks of the points stay as
  // they are.
  const int index = targetNumber - 1;
  engine::Transform* pin = progressPin.Get();
  if (!pin || index < 0 || index >= static_cast<int>(createdPoints.size()) || !createdPoints[index]) return;
  engine::Vector3 at = pin->position();
  at.x = createdPoints[index]->GetPointPosition().x;  // along the row, as the animated move goes
  pin->SetPosition(at);
  ShowStepDetail();
}

void MakingProgressBar::Fields(engine::FieldVisitor& v) {
  v.Field("progressPin", progressPin);
  v.Field("progressPoint", progressPoint);
  v.Field("progressPoints", progressPoints);
  v.Field("progressDetailPin", progressDetailPin);
  v.Field("text_stepNumber", text_stepNumber);
  v.Field("text_stepName", text_stepName);
  v.Field("progressBarRect", progressBarRect);
}

}  // namespace KIVO
