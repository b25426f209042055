/*
 * Turns drag movements into cutting progress and plays what follows a finished cut. The
 * rectangular cutter slides four masks toward zero in a fixed turn, the circular one grows an arc
 * shown by the sprite's material. Both advance by a fixed amount per accepted movement, whatever
 * its length, and finish on the movement after the one that completes the cut. The step kinds
 * place their sheet in Start; the wastebin step waits for two circles and a drop, while the smart
 * farm step ends as its animation starts.
 */
#include "makerspace/steps/cutting/Cutting.h"

#include <numbers>

#include "platform/core/device/Screen.h"
#include "platform/core/device/Vibration.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/events/EventData.h"

namespace KIVO {

using engine::Vector2;
using engine::Vector3;

namespace {

void MoveBy(engine::Transform* t, Vector3 change) {
  if (t) t->SetLocalPosition(t->localPosition() + change);
}

engine::Tween LocalMoveOnAxis(engine::Transform* t, int axis, float to, float seconds) {
  if (axis == 0) return engine::tween::LocalMoveX(t, to, seconds);
  if (axis == 1) return engine::tween::LocalMoveY(t, to, seconds);
  return engine::tween::LocalMoveZ(t, to, seconds);
}

}  // namespace

// ---- the rectangular cut ----

void CuttingDiceTop::OnDrag(engine::PointerEventData& eventData) { Cut(eventData.position, eventData.delta); }

void CuttingDiceTop::OnPointerDown(engine::PointerEventData&) {
  if (engine::GameObject* hint = scissors.Get()) hint->SetActive(false);
}

// The edges are tested from the last back to the first because a finished mask stays past zero:
// testing the top first would return on each movement and never reach the others. The movement
// that finds a mask at its line only sets order, so the next edge starts one movement later. A
// mask 0.0004 from its line needs about ten advances of 0.00004.
void CuttingDiceTop::Cut(Vector2 p, Vector2 delta) {
  if (endCutting) return;
  engine::Transform* top = maskTop.Get();
  engine::Transform* right = maskRight.Get();
  engine::Transform* bottom = maskBottom.Get();
  engine::Transform* left = maskLeft.Get();
  if (!top || !right || !bottom || !left) return;
  const float halfWidth = static_cast<float>(engine::Screen::width()) / 2;
  const float band = BAND_FRACTION * static_cast<float>(engine::Screen::height());

  if (left->localPosition().y >= 0) {
    FinishCutting();
    return;
  }
  // order must already be 3, which the bottom edge's check below sets; otherwise the left mask
  // could move while earlier edges are uncut.
  if (p.x <= halfWidth && delta.y >= 0 && order == 3) {
    MoveBy(left, CHANGE_VALUE_Y);
    engine::Vibration::Vibrate(CUT_VIBRATION_MS);
  }
  if (bottom->localPosition().x >= 0) {
    order = 3;
    return;
  }
  if (p.y <= band && delta.x <= 0 && order == 2) {
    MoveBy(bottom, CHANGE_VALUE_X);
    engine::Vibration::Vibrate(CUT_VIBRATION_MS);
  }
  if (right->localPosition().y <= 0) {
    order = 2;
    return;
  }
  if (p.x >= halfWidth && delta.y <= 0 && order == 1) {
    MoveBy(right, -1 * CHANGE_VALUE_Y);
    engine::Vibration::Vibrate(CUT_VIBRATION_MS);
  }
  if (top->localPosition().x <= 0) {
    order = 1;
    return;
  }
  // No order test is needed: this line is reached only while the top mask is still short of its
  // line.
  if (p.y >= band && delta.x >= 0) {
    MoveBy(top, -1 * CHANGE_VALUE_X);
    engine::Vibration::Vibrate(CUT_VIBRATION_MS);
  }
}

void CuttingDiceTop::FinishCutting() {
  // Set first, since the left mask stays at its line and a further Cut would finish a second time.
  endCutting = true;
  gameObject()->SetActive(false);
  if (engine::GameObject* piece = diceTop.Get()) piece->SetActive(true);
  engine::GameObject* rest = diceBottomCut.Get();
  if (!rest) {
    onCutFinished.Invoke();
    return;
  }
  rest->SetActive(true);
  // The callback runs after this method has returned, so it goes through a Ref and does nothing if
  // the cutter is gone by then.
  engine::Ref<CuttingDiceTop> self = this;
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(engine::tween::LocalMoveZ(rest->transform(), 4, 1));
  sequence.Append(engine::tween::LocalMoveY(rest->transform(), -1, 1));
  sequence.OnStart([self] {
    if (CuttingDiceTop* cutter = self.Get()) cutter->onCutFinished.Invoke();
  });
  finish_ = sequence;
}

void CuttingDiceTop::Fields(engine::FieldVisitor& v) {
  v.Field("onCutFinished", onCutFinished);
  v.Field("maskTop", maskTop);
  v.Field("maskRight", maskRight);
  v.Field("maskBottom", maskBottom);
  v.Field("maskLeft", maskLeft);
  v.Field("scissors", scissors);
  v.Field("diceTop", diceTop);
  v.Field("diceBottomCut", diceBottomCut);
  v.Field("order", order);
  v.Field("endCutting", endCutting);
}

// ---- the circular cut ----

engine::Material* CutCircleBox::materialRadial() const {
  engine::SpriteRenderer* renderer = GetComponent<engine::SpriteRenderer>();
  return renderer ? renderer->material() : nullptr;
}

// The material gets the angle as set, while the movement maths uses it lowered by 90: a baseAngle
// of 90 gives _Angle 90, then θ 0 with sine 0 and cosine 1. As baseAngle is changed in place,
// started_ keeps a repeated Start from lowering it again.
void CutCircleBox::Start() {
  if (started_) return;
  started_ = true;
  if (engine::Material* material = materialRadial()) {
    material->SetFloat(ARC2_ID, 0);
    material->SetFloat(ANGLE_ID, baseAngle);
  }
  baseAngle -= 90;
  const float theta = baseAngle * std::numbers::pi_v<float> / 180;
  sinValue = std::sin(theta);
  cosValue = std::cos(theta);
}

void CutCircleBox::OnDrag(engine::PointerEventData& eventData) { Cut(eventData.delta); }

void CutCircleBox::Cut(Vector2 delta) {
  if (isEndCutting) return;
  if (arcAngle >= FULL_CIRCLE) {
    isEndCutting = true;
    onCutting.Invoke();
    return;
  }
  // Rotates the movement by θ into the cut's own frame, so the sign tests below hold for any
  // baseAngle.
  const float u = delta.x * cosValue - delta.y * sinValue;
  const float v = delta.x * sinValue + delta.y * cosValue;
  // Lower bounds are inclusive: 87.5 is quarter 1, 90 already quarter 2. Steps of 2.5 are exact in
  // float, so an arc that starts at 0 lands exactly on 90, 180, 270 and 360.
  const int quarter = arcAngle < 90 ? 1 : arcAngle < 180 ? 2 : arcAngle < 270 ? 3 : 4;
  bool direction = false;
  switch (quarter) {
    case 1: direction = u >= 0 && v <= 0; break;
    case 2: direction = u <= 0 && v <= 0; break;
    case 3: direction = u <= 0 && v >= 0; break;
    default: direction = u >= 0 && v >= 0; break;
  }
  // From the second quarter on, the first movement in a quarter only switches to it.
  const bool inTurn = quarter == 1 || order == quarter - 1;
  if (direction && inTurn) {
    arcAngle += INCREASE_VALUE;
    if (engine::Material* material = materialRadial()) material->SetFloat(ARC2_ID, arcAngle);
    engine::Vibration::Vibrate(CUT_VIBRATION_MS);
  }
  // Runs even when the movement was refused. At arc 90 with order 0, the first movement is out of
  // turn and sets order to 1, so the second may advance.
  if (quarter >= 2) order = quarter - 1;
}

void CutCircleBox::Fields(engine::FieldVisitor& v) {
  v.Field("onCutting", onCutting);
  v.Field("isEndCutting", isEndCutting);
  v.Field("baseAngle", baseAngle);
  v.Field("order", order);
  v.Field("arcAngle", arcAngle);
}

// ---- the step kinds ----

void CuttingStep::Start() { SetPositionWithCam(Model(), {0.5f, 0.5f}, offsetPercentageY, depth); }

void CuttingStep::Fields(engine::FieldVisitor& v) {
  MakingContentStep::Fields(v);
  v.Field("depth", depth);
  v.Field("offsetPercentageY", offsetPercentageY);
}

void CuttingDiceTopStep::Fields(engine::FieldVisitor& v) {
  CuttingStep::Fields(v);
  v.Field("diceTransform", diceTransform);
}

void CuttingSmartFarmStep::PlayHolePartAnimation() {
  engine::Transform* hole = holePartTransform.Get();
  if (!hole) {
    EndStep(0);
    return;
  }
  const Move first = FirstMove();
  const Move second = SecondMove();
  engine::Ref<CuttingSmartFarmStep> self = this;
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(LocalMoveOnAxis(hole, first.axis, first.to, first.seconds));
  sequence.Append(LocalMoveOnAxis(hole, second.axis, second.to, second.seconds));
  sequence.OnStart([self] {
    if (CuttingSmartFarmStep* step = self.Get()) step->EndStep(0);
  });
  animation_ = sequence;
}

void CuttingSmartFarmStep::Fields(engine::FieldVisitor& v) {
  CuttingStep::Fields(v);
  v.Field("smartFarmTransform", smartFarmTransform);
  v.Field("holePartTransform", holePartTransform);
}

void CuttingWastebinFrontStep::Start() {
  CuttingStep::Start();
  for (CutCircleBox* circle : {cutCircleBoxLeft.Get(), cutCircleBoxRight.Get()})
    if (circle) circle->onCutting.AddListener([this] { OnCircleCut(); });
}

// A circle sets isEndCutting before it fires, so the call for the second one finds both flags set,
// whichever side came last. The piece takes 0.4 s to z 0.05, then 0.6 s to y -0.7, and the step
// ends when both moves are done.
void CuttingWastebinFrontStep::OnCircleCut() {
  CutCircleBox* left = cutCircleBoxLeft.Get();
  CutCircleBox* right = cutCircleBoxRight.Get();
  if (!left || !right || !left->isEndCutting || !right->isEndCutting || drop_.IsPlaying()) return;
  engine::Transform* piece = cutBox.Get();
  if (!piece) {
    EndStep(0);
    return;
  }
  engine::Ref<CuttingWastebinFrontStep> self = this;
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(engine::tween::LocalMoveZ(piece, 0.05f, 0.4f));
  sequence.Append(engine::tween::LocalMoveY(piece, -0.7f, 0.6f));
  sequence.OnComplete([self] {
    if (CuttingWastebinFrontStep* step = self.Get()) step->EndStep(0);
  });
  drop_ = sequence;
}

void CuttingWastebinFrontStep::Fields(engine::FieldVisitor& v) {
  CuttingStep::Fields(v);
  v.Field("wastebinTransform", wastebinTransform);
  v.Field("cutCircleBoxLeft", cutCircleBoxLeft);
  v.Field("cutCircleBoxRight", cutCircleBoxRight);
  v.Field("cutBox", cutBox);
}

}  // namespace KIVO
