/*
 * Runs a dice that is pressed, held, dragged and dropped, then shows a rolled number as lit dots.
 * Pointer handlers record the press; Update turns a long enough press into a grab, and only then
 * does OnDrag store a target for LateUpdate to tween towards. After release, Update starts the
 * roll, which plays the shaking frames before the result. StartPlay must reach Initialize first,
 * since it looks up the rigidbody and the dots that the other steps use.
 */
#include "makerspace/play/dice/ElectronicDice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Time.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/values/Random.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/events/EventData.h"

namespace KIVO {

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;
// Compared with a squared distance, so the real threshold is 1e-5 units.
constexpr float STILL_SQUARED = 1e-10f;

using Blocks = std::vector<std::pair<int, int>>;

// Each pair is the top-left corner of a 2 by 2 block of dots: {3, 3} lights (3,3), (3,4), (4,3)
// and (4,4).
DiceEyes::Pattern FromBlocks(const Blocks& blocks) {
  DiceEyes::Pattern dots;
  for (auto [r, c] : blocks) dots.insert(dots.end(), {{r, c}, {r, c + 1}, {r + 1, c}, {r + 1, c + 1}});
  return dots;
}

}  // namespace

// ---- DiceEyes ----

void DiceEyes::Fields(engine::FieldVisitor& v) {
  v.Field("dotOnMaterial", dotOnMaterial);
  v.Field("dotOffMaterial", dotOffMaterial);
  v.Field("dotsRow", dotsRow);
}

// Both lists are cleared first, so running this again doesn't double them. In the number list,
// index 0 has one block and index 5 has six. The largest corner is 6, so the patterns reach row
// and column 7.
void DiceEyes::Awake() {
  NUMBER_DOTS_LIST.clear();
  for (const Blocks& number : std::vector<Blocks>{
           {{3, 3}},
           {{5, 1}, {1, 5}},
           {{5, 1}, {3, 3}, {1, 5}},
           {{5, 1}, {1, 5}, {1, 1}, {5, 5}},
           {{5, 1}, {1, 5}, {1, 1}, {5, 5}, {3, 3}},
           {{0, 1}, {0, 5}, {3, 1}, {3, 5}, {6, 1}, {6, 5}},
       })
    NUMBER_DOTS_LIST.push_back(FromBlocks(number));
  SHAKING_DOTS_LIST.clear();
  for (const Blocks& frame : std::vector<Blocks>{
           {{6, 0}, {4, 2}, {6, 6}, {0, 6}},
           {{0, 1}, {0, 6}, {3, 3}, {6, 1}, {5, 6}},
           {{0, 1}, {3, 1}, {6, 4}, {2, 5}},
           {{1, 1}, {6, 0}, {6, 6}, {3, 5}},
       })
    SHAKING_DOTS_LIST.push_back(FromBlocks(frame));
}

// Light only switches dots on, so each new pattern needs this first.
void DiceEyes::ClearDots() {
  for (DotsColumn& row : dotsRow)
    for (auto& dot : row.dots)
      if (engine::Renderer* renderer = dot.Get()) renderer->SetSharedMaterial(dotOffMaterial);
}

void DiceEyes::Light(const Pattern& pattern) {
  for (auto [r, c] : pattern) {
    // Dots outside the grid are skipped, and each row's own length is checked. Negative values are
    // rejected before the cast to size_t would make them huge.
    if (r < 0 || c < 0 || static_cast<size_t>(r) >= dotsRow.size()) continue;
    const auto& dots = dotsRow[static_cast<size_t>(r)].dots;
    if (static_cast<size_t>(c) >= dots.size()) continue;
    if (engine::Renderer* renderer = dots[static_cast<size_t>(c)].Get()) renderer->SetSharedMaterial(dotOnMaterial);
  }
}

// Holds each frame for SHAKING_FRAME_MS and leaves the last one lit; SetDots clears it before
// showing the number.
engine::Task<> DiceEyes::PlayShakingAnimation() {
  engine::Ref<DiceEyes> self = this;
  for (size_t i = 0; i < SHAKING_DOTS_LIST.size(); ++i) {
    if (!self) co_return;
    ClearDots();
    Light(SHAKING_DOTS_LIST[i]);
    co_await engine::Delay(SHAKING_FRAME_MS);
  }
}

// The number is a zero-based index, so 2 shows three blocks. A number outside the list leaves the
// face dark after the animation.
engine::Task<> DiceEyes::SetDots(int number) {
  engine::Ref<DiceEyes> self = this;
  co_await PlayShakingAnimation();
  // The component may have been destroyed while the animation was waiting.
  if (!self) co_return;
  ClearDots();
  if (number >= 0 && static_cast<size_t>(number) < NUMBER_DOTS_LIST.size())
    Light(NUMBER_DOTS_LIST[static_cast<size_t>(number)]);
}

// ---- DiceTouchAndDrag ----

void DiceTouchAndDrag::Fields(engine::FieldVisitor& v) {
  v.Field("onDiceShaked", onDiceShaked);
  v.Field("onDicePointerDown", onDicePointerDown);
  v.Field("onDicePointerDownLong", onDicePointerDownLong);
  v.Field("onDicePointerUp", onDicePointerUp);
  v.Field("DRAG_TOUCH_TIME", DRAG_TOUCH_TIME);
}

// Distance to the camera without the sideways part: an offset of (3, 0, 4) counts as 4, not 5.
// Without a camera the last value stays.
void DiceTouchAndDrag::MeasureDistance() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Vector3 d = transform()->position() - camera->transform()->position();
  d.x = 0;
  targetDistance = d.magnitude();
}

void DiceTouchAndDrag::Initialize() {
  MeasureDistance();
  diceRigidbody = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
  diceEyes = engine::Ref<DiceEyes>(gameObject()->GetComponent<DiceEyes>());
  // The lowest height a drag may reach, set slightly above where the dice stands at this call.
  originHeight = transform()->position().y + 0.07f;
  lastPosition = transform()->position();
}

// Leaves the body kinematic and without gravity, so the dice stays in place until the end of a
// press hands it back to physics.
void DiceTouchAndDrag::ResetDiceInstantly() {
  if (engine::Rigidbody* body = diceRigidbody.Get()) {
    body->isKinematic = true;
    body->useGravity = false;
    body->velocity = engine::Vector3::zero;
  }
  transform()->SetLocalRotation(engine::Quaternion::identity);
  transform()->SetLocalPosition(engine::Vector3::zero);
}

void DiceTouchAndDrag::ResetDice(float seconds) {
  // Update asks again in each frame that the dice is off screen; the flag keeps those calls from
  // stacking tweens.
  if (isResetting) return;
  isResetting = true;
  if (engine::Rigidbody* body = diceRigidbody.Get()) {
    body->isKinematic = true;
    body->useGravity = false;
    body->velocity = engine::Vector3::zero;
  }
  engine::tween::LocalRotate(transform(), engine::Vector3::zero, seconds);
  engine::Ref<DiceTouchAndDrag> self = this;
  engine::tween::LocalMove(transform(), engine::Vector3::zero, seconds).OnComplete([self] {
    if (!self) return;
    self->isResetting = false;
    if (engine::Rigidbody* body = self->diceRigidbody.Get()) body->useGravity = true;
  });
}

bool DiceTouchAndDrag::IsOnScreen() const {
  const engine::Camera* camera = engine::Camera::main();
  // Without a camera the dice counts as visible, so it isn't reset by mistake.
  if (!camera) return true;
  const engine::Vector3 p = camera->WorldToScreenPoint(transform()->position());
  const float halfW = static_cast<float>(engine::Screen::width() / 2);
  const float halfH = static_cast<float>(engine::Screen::height() / 2);
  // On a 1080 wide screen halfW is 540, so x from 0 to 1080 passes; the edges count as on screen.
  return std::abs(halfW - p.x) <= halfW && std::abs(halfH - p.y) <= halfH;
}

void DiceTouchAndDrag::Update() {
  // Counts how long the press has lasted. On reaching DRAG_TOUCH_TIME it becomes a grab, once per
  // press, because isExceedTime then closes this branch and opens OnDrag.
  if (isPointerDown && !isExceedTime) {
    touchTime += engine::Time::deltaTime();
    if (touchTime >= DRAG_TOUCH_TIME) {
      onDicePointerDownLong.Invoke();
      isExceedTime = true;
      engine::Vibration::Vibrate(VIBRATE_MS);
      touchTime = 0;
      if (engine::Rigidbody* body = diceRigidbody.Get()) {
        body->useGravity = false;
        body->isKinematic = true;
      }
    }
  }
  // A held dice may leave the screen; only a released one is brought back.
  if (!isPointerDown && !IsOnScreen()) ResetDice(OFF_SCREEN_RESET_SECONDS);

  const engine::Vector3 position = transform()->position();
  // The count returns to 0 only when a pressed dice has moved from its last recorded position. A
  // roll therefore starts on the first released frame after such a move; the count then climbs and
  // blocks further rolls.
  if ((position - lastPosition).sqrMagnitude() < STILL_SQUARED || !isPointerDown) {
    const int before = countInPlace++;
    if (before == 0 && !isPointerDown) ShakeDice().Forget();
  } else {
    lastPosition = position;
    countInPlace = 0;
  }
}

engine::Task<> DiceTouchAndDrag::ShakeDice() {
  // A roll already in progress swallows new ones until its number is showing.
  if (isShakingDice) co_return;
  isShakingDice = true;
  engine::Ref<DiceTouchAndDrag> self = this;
  // Listeners hear only of the first roll; later rolls still vibrate and show a number.
  if (!isShakeOnce) {
    onDiceShaked.Invoke();
    isShakeOnce = true;
  }
  engine::Vibration::Vibrate(VIBRATE_MS);
  const int number = engine::Random::Range(0, 6);
  if (DiceEyes* eyes = diceEyes.Get()) co_await eyes->SetDots(number);
  if (self) self->isShakingDice = false;
}

void DiceTouchAndDrag::OnPointerDown(engine::PointerEventData& eventData) {
  onDicePointerDown.Invoke();
  // Must come before the offset below, which uses targetDistance as its depth.
  MeasureDistance();
  if (const engine::Camera* camera = engine::Camera::main())
    firstTouchDelta =
        camera->ScreenToWorldPoint(eventData.position.x, eventData.position.y, targetDistance) - transform()->position();
  isPointerDown = true;
  // A short tap left behind must not count towards the next press.
  touchTime = 0;
  if (engine::Rigidbody* body = diceRigidbody.Get()) {
    body->useGravity = false;
    body->isKinematic = true;
  }
  const engine::Quaternion q = transform()->rotation();
  // A tilt left from an earlier press is stopped first. The new one lasts as long as the hold
  // needed for a grab.
  onTouchTween.Kill();
  onTouchTween = engine::tween::LocalRotate(transform(), {q.x - TILT_DEGREES, q.y, q.z}, DRAG_TOUCH_TIME);
}

// Shared by release and early exit: gives the dice back to physics and stops the tilt where it is.
void DiceTouchAndDrag::EndPress() {
  isPointerDown = false;
  isExceedTime = false;
  if (engine::Rigidbody* body = diceRigidbody.Get()) {
    body->useGravity = true;
    body->isKinematic = false;
  }
  onTouchTween.Kill();
}

void DiceTouchAndDrag::OnPointerUp(engine::PointerEventData&) {
  // Listeners run while isPointerDown is still true.
  onDicePointerUp.Invoke();
  EndPress();
}

void DiceTouchAndDrag::OnPointerExit(engine::PointerEventData&) {
  // Before the grab, sliding off cancels the press without raising onDicePointerUp. After it, the
  // pointer may run ahead of the dice, so only a release ends the drag.
  if (isPointerDown && !isExceedTime) EndPress();
}

void DiceTouchAndDrag::OnDrag(engine::PointerEventData& eventData) {
  if (!isExceedTime) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const float width = static_cast<float>(engine::Screen::width());
  const float halfH = static_cast<float>(engine::Screen::height() / 2);
  // A higher pointer moves the dice further away. On a 1080 by 1920 screen, y = 960 keeps
  // targetDistance, y = 1500 gives 1.5 times it and y = 420 half of it.
  const float depth = targetDistance * (1 - (halfH - eventData.position.y) / width);
  engine::Vector3 target = camera->ScreenToWorldPoint(eventData.position.x, eventData.position.y, depth) - firstTouchDelta;
  target.y = std::max(target.y, originHeight);
  pendingTarget_ = target;
  // The sideways distance still to go sets the lean, as if it were radians: 0.1 units give about
  // 5.7°, and the lean shrinks as the dice catches up.
  pendingLean_ = (target.x - transform()->position().x) * RADIANS_TO_DEGREES;
  hasPendingDrag_ = true;
}

// The newest drag event of the frame alone decides where the box goes: its tweens replace the running
// ones here, after this frame's tweens have run, so the box moves on in every frame of a drag (a tween
// made during a frame first moves in the next one).
void DiceTouchAndDrag::LateUpdate() {
  if (!hasPendingDrag_) return;
  // In a frame without a new drag event the running tweens are left to go on.
  hasPendingDrag_ = false;
  dragMove_.Kill();
  dragLean_.Kill();
  dragMove_ = engine::tween::Move(transform(), pendingTarget_, DRAG_SECONDS);
  dragLean_ = engine::tween::LocalRotate(transform(), {-TILT_DEGREES, 0, pendingLean_}, DRAG_SECONDS);
}

// ---- PlayTarget_ElectronicDice ----

void PlayTarget_ElectronicDice::Fields(engine::FieldVisitor& v) {
  PlayTarget::Fields(v);
  v.Field("shakeDiceTutorial", shakeDiceTutorial);
  v.Field("dice", dice);
}

// Initialize comes before the reset because the reset needs the rigidbody it looks up, and because
// the drag floor is taken from the height before the reset.
void PlayTarget_ElectronicDice::StartPlay() {
  if (shakeDiceTutorial) shakeDiceTutorial->StartTutorial(false);
  if (DiceTouchAndDrag* box = dice.Get()) {
    box->Initialize();
    box->ResetDiceInstantly();
  }
}

}  // namespace KIVO
