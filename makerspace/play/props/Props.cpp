/*
 * Drives the physical props of the play targets: balls, a drill, levers, a slider, moving objects,
 * typed text and spaceship controls. A ball that hits a guard is queued and carried to the slot
 * one at a time; a stick shoots the ball that last touched it, and trigger zones then mark it as
 * passed or successful. Ball and drill report their outcome as a bool through a callback. The
 * controls turn pointer positions into rotations, and those that spring back keep the return tween
 * in back_ and kill it before starting another.
 */
#include "makerspace/play/props/Props.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Time.h"
#include "platform/core/text/Unicode.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTargets.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"

namespace KIVO {

namespace {

// Degrees per radian: multiply to get degrees, divide to get radians.
constexpr float DEGREES = 180.0f / std::numbers::pi_v<float>;

template <class T>
T* ComponentOf(const engine::Collider* other) {
  return other ? other->gameObject()->GetComponent<T>() : nullptr;
}

// A world point as the screen sees it; a canvas object without a camera is already in pixels.
engine::Vector2 ScreenPoint(const engine::Transform* t) {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 p = camera ? camera->WorldToScreenPoint(t->position()) : t->position();
  return {p.x, p.y};
}

// The tween back to a local rotation, with its bounce.
engine::Tween LocalRotateBack(engine::Transform* t, engine::Quaternion to, float seconds) {
  return engine::tween::LocalRotate(t, to.eulerAngles(), seconds).SetEase(engine::Ease::OUT_BOUNCE);
}

}  // namespace

// ---- Ball ----

void Ball::Fields(engine::FieldVisitor& v) {
  v.Field("shootForce", shootForce);
  v.Field("gravityUnit", gravityUnit);
  v.Field("ballType", ballType);
  v.Field("GRAVITY", GRAVITY);
}

void Ball::Awake() { rigidbody = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>()); }

// The force grows in proportion to power, which Stick gives as its pull in degrees; a stick that
// was not pulled passes 0 and adds no force.
void Ball::ShootBall(float power) {
  if (rigidbody) rigidbody->AddForce(engine::Vector3::up * (shootForce * power), engine::ForceMode::FORCE);
}

// Sets the constant force and does not add to it, so calling this twice leaves the same pull. A
// ball without a ConstantForce is left as it is.
void Ball::AddGravity() {
  if (auto* force = gameObject()->GetComponent<engine::ConstantForce>())
    force->force = engine::Vector3::down * (GRAVITY * gravityUnit);
}

void Ball::SetSuccessed() {
  if (OnEndRolling) OnEndRolling(true);
}

void Ball::SetMovable() { SetHeld(false); }

// Kinematic and gravity always switch together: a held ball can be moved by a tween without
// physics pulling at it, and a freed one falls again.
void Ball::SetHeld(bool held) {
  if (!rigidbody) return;
  rigidbody->isKinematic = held;
  rigidbody->useGravity = !held;
}

// Reports failure for a passed ball of this type once it slows below STOP_SPEED. isPassed is
// cleared before the callback, so one pass gives one such report, even if the callback sets the
// ball up again.
void Ball::Update() {
  if (!isPassed || ballType != BALL_TYPE::UNROLLERABLE || !rigidbody) return;
  if (rigidbody->velocity.magnitude() >= STOP_SPEED) return;
  isPassed = false;
  if (OnEndRolling) OnEndRolling(false);
}

// ---- BallGuard ----

void BallGuard::Fields(engine::FieldVisitor& v) { v.Field("ballSlot", ballSlot); }

// Contacts only join the queue here; Update decides when a ball is taken. Loaded balls and balls
// already waiting are skipped, because a bouncing ball can raise several contacts.
void BallGuard::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  Ball* ball = other ? other->GetComponent<Ball>() : nullptr;
  if (!ball || ball->isLoaded) return;
  if (std::ranges::any_of(balls, [ball](const engine::Ref<Ball>& b) { return b.Get() == ball; })) return;
  balls.emplace_back(ball);
}

void BallGuard::Update() {
  // Balls destroyed while waiting are dropped first, so the front entry taken below is a live one.
  std::erase_if(balls, [](const engine::Ref<Ball>& b) { return !b; });
  if (currentBall || balls.empty()) return;
  Ball* ball = balls.front().Get();
  balls.erase(balls.begin());
  currentBall = engine::Ref<Ball>(ball);
  // Marked before it moves, so that touching the guard on its way to the slot does not queue it
  // again.
  ball->isLoaded = true;
  ReadyBall(ball);
}

void BallGuard::ReadyBall(Ball* ball) {
  if (!ball || !ballSlot) return;
  ball->SetHeld(true);
  // The tween may outlive the ball, so the completion handler keeps a Ref it can test instead of
  // the raw pointer.
  engine::Ref<Ball> held(ball);
  engine::tween::Move(ball->transform(), ballSlot->position(), READY_SECONDS).OnComplete([held] {
    if (held) held->SetHeld(false);
  });
}

// ---- PassChecker, SuccessChecker ----

void PassChecker::Fields(engine::FieldVisitor& v) { v.Field("ballGuard", ballGuard); }

void PassChecker::OnTriggerEnter(engine::Collider* other) {
  Ball* ball = ComponentOf<Ball>(other);
  if (!ball) return;
  // A ball that enters the zone again is ignored, so it flushes the guard only once.
  if (std::ranges::any_of(successBalls, [ball](const engine::Ref<Ball>& b) { return b.Get() == ball; })) return;
  successBalls.emplace_back(ball);
  ball->AddGravity();
  ball->SetPassed();
  if (ballGuard) ballGuard->FlushBall();
}

void SuccessChecker::OnTriggerEnter(engine::Collider* other) {
  if (Ball* ball = ComponentOf<Ball>(other)) ball->SetSuccessed();
}

// ---- Stick ----

void Stick::Fields(engine::FieldVisitor&) {}

void Stick::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (Ball* ball = other ? other->GetComponent<Ball>() : nullptr) currentBall = engine::Ref<Ball>(ball);
}

void Stick::OnPointerDown(engine::PointerEventData& eventData) { touchHeight = eventData.position.y; }

// Pulling down the screen gives a positive angle, and pulling above the touch point is clamped to
// 0 in RotateStick. The angle comes from the whole distance since the press, so drag events do not
// add up.
void Stick::OnDrag(engine::PointerEventData& eventData) {
  RotateStick((touchHeight - eventData.position.y) * PULL_TO_DEGREES);
}

void Stick::OnPointerUp(engine::PointerEventData&) { ReleaseStick(); }

void Stick::RotateStick(float angle) {
  if (engine::Transform* parent = transform()->parent())
    parent->SetRotation(engine::Quaternion::AngleAxis(std::clamp(angle, 0.0f, MAX_ANGLE), engine::Vector3::right));
}

float Stick::PullAngle() const {
  const engine::Transform* parent = transform()->parent();
  if (!parent) return 0;
  float x = parent->rotation().eulerAngles().x;
  // Euler angles run from 0 to 360, so a slight backward lean reads as 350. Taking off 360 makes
  // it −10, which the clamp turns into no pull instead of a full one.
  if (x > 180) x -= 360;
  return std::clamp(x, 0.0f, MAX_ANGLE);
}

void Stick::ReleaseStick() {
  // The pull is read from the stick's rotation, so the shot has to come before the return tween
  // changes it.
  if (Ball* ball = currentBall.Get()) ball->ShootBall(PullAngle());
  if (engine::Transform* parent = transform()->parent()) {
    back_.Kill();
    engine::Sequence back = engine::Sequence::Create();
    back.AppendInterval(BACK_DELAY_SECONDS).Append(engine::tween::Rotate(parent, engine::Vector3::zero, BACK_SECONDS));
    back_ = back;
  }
  // Forgets the ball, so another release shoots nothing until a ball hits the stick again.
  currentBall = {};
}

// ---- Drill ----

void Drill::Fields(engine::FieldVisitor& v) {
  v.Field("velocity", velocity);
  v.Field("target", target);
}

void Drill::Awake() {
  drillRigidbody = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
  startPosition = transform()->localPosition();
  startScale = transform()->localScale();
  startRotation = transform()->localRotation();
}

void Drill::SetRigidbody(bool state) {
  if (!drillRigidbody) return;
  drillRigidbody->isKinematic = !state;
  drillRigidbody->useGravity = state;
}

// The drill flies along its negative forward axis, which is why FixedUpdate turns it to look along
// the negated velocity. The argument scales the velocity field: 0.5 launches at half of it.
void Drill::SetDrillVelocity(float v) {
  SetRigidbody(true);
  if (drillRigidbody) drillRigidbody->velocity = -transform()->forward() * (velocity * v);
  isDrillLaunched = true;
  isCollided = false;
}

void Drill::Stop() {
  if (drillRigidbody) drillRigidbody->velocity = engine::Vector3::zero;
  isDrillLaunched = false;
  SetRigidbody(false);
}

void Drill::ResetDrill() {
  Stop();
  isCollided = false;
  transform()->SetLocalPosition(startPosition);
  transform()->SetLocalScale(startScale);
  transform()->SetLocalRotation(startRotation);
}

void Drill::FixedUpdate() {
  // The end checks run only in flight, so one launch reports its end once.
  if (!isDrillLaunched) return;
  // A zero velocity has no direction to look along, so the last rotation is kept.
  if (!IsGameEnd && drillRigidbody && drillRigidbody->velocity.sqrMagnitude() > 0)
    transform()->SetRotation(engine::Quaternion::LookRotation(-drillRigidbody->velocity));
  if (!IsGameEnd) {
    const float shrink = velocity * SHRINK_RATE;
    transform()->SetLocalScale(transform()->localScale() - engine::Vector3{shrink, shrink, shrink});
  }
  // The magnitude covers all three axes: a uniform scale of 1 gives about 1.73, so the flight ends
  // when each axis falls below about 0.577, not below 1. IsGameEnd stops the turning and shrinking
  // above but not this check.
  if (transform()->position().y < FALL_LIMIT || transform()->localScale().magnitude() < 1) {
    Stop();
    if (OnDartGameEnd) OnDartGameEnd(false);
  }
}

void Drill::OnTriggerEnter(engine::Collider* other) {
  if (!isDrillLaunched || isCollided || !other) return;
  // Stopped and marked before the callback, so a callback that resets or launches the drill again
  // is not undone afterwards. The hit counts as a success only if the object carries TARGET_TAG.
  Stop();
  isCollided = true;
  if (OnDartGameEnd) OnDartGameEnd(other->gameObject()->CompareTag(TARGET_TAG));
}

// Solves for the launch velocity that carries a body from p to t at the given elevation, under
// gravity alone. With g = 9.81, 45 degrees and a target 10 units away at equal height, rise is 10,
// square is 49.05 and the speed is about 9.9, or 7 up and 7 forward. Zero means that no throw was
// found.
engine::Vector3 Drill::GetVelocity(engine::Vector3 p, engine::Vector3 t, float angleDegrees) {
  const float theta = angleDegrees / DEGREES;
  const float g = engine::Physics::gravity.magnitude();
  const engine::Vector3 flat{t.x - p.x, 0, t.z - p.z};
  const float d = flat.magnitude();
  const float cosTheta = std::cos(theta);
  const float rise = d * std::tan(theta) + (p.y - t.y);
  // Rules out a target straight above or below, a vertical throw and a division by zero.
  if (d == 0 || std::abs(cosTheta) < 1e-6f || rise == 0) return engine::Vector3::zero;
  const float square = 0.5f * g * d * d / rise;
  // A target above the line of aim makes rise negative and has no solution. The negated comparison
  // catches NaN as well.
  if (!(square >= 0) || !std::isfinite(square)) return engine::Vector3::zero;
  const float v = std::sqrt(square) / cosTheta;
  const engine::Vector3 local{0, v * std::sin(theta), v * cosTheta};
  // acos gives only the size of the turn from +z, from 0 to 180, so the side comes from comparing
  // x: a target along +x gives 90 and one along −x gives −90.
  float turn = std::acos(std::clamp(flat.z / d, -1.0f, 1.0f)) * DEGREES;
  if (!(t.x > p.x)) turn = -turn;
  const engine::Vector3 result = engine::Quaternion::AngleAxis(turn, engine::Vector3::up) * local;
  if (!std::isfinite(result.x) || !std::isfinite(result.y) || !std::isfinite(result.z)) return engine::Vector3::zero;
  return result;
}

// ---- Lever ----

float Lever::GetArcTanByXY(float x, float y) {
  if (x == 0 && y == 0) return 0;
  const float a = std::atan(y / x) * DEGREES;
  return x >= 0 ? a : a + 180;
}

float Lever::PointerAngle(engine::Vector2 pointer) const {
  return GetArcTanByXY(pointer.x - leverCenterInScreen.x, pointer.y - leverCenterInScreen.y);
}

void Lever::OnPointerDown(engine::PointerEventData& eventData) {
  engine::Transform* parent = transform()->parent();
  if (!parent) return;
  back_.Kill();
  // The pivot is measured again at each press, so the lever may have moved on the screen since the
  // last one.
  leverCenterInScreen = ScreenPoint(parent);
  startAngle = PointerAngle(eventData.position);
}

void Lever::OnDrag(engine::PointerEventData& eventData) {
  if (engine::Transform* parent = transform()->parent())
    parent->SetRotation(engine::Quaternion::AngleAxis(startAngle - PointerAngle(eventData.position), engine::Vector3::forward));
}

void Lever::OnPointerUp(engine::PointerEventData&) {
  if (engine::Transform* parent = transform()->parent()) {
    back_.Kill();
    back_ = engine::tween::Rotate(parent, engine::Vector3::zero, BACK_SECONDS);
  }
}

// ---- SliderLever ----

void SliderLever::Fields(engine::FieldVisitor& v) {
  v.Field("OnLeverDown", OnLeverDown);
  v.Field("OnLeverUp", OnLeverUp);
  v.Field("OnLeverDrag", OnLeverDrag);
}

void SliderLever::Awake() {
  slider_lever = engine::Ref<engine::Slider>(gameObject()->GetComponent<engine::Slider>());
}

void SliderLever::OnPointerDown(engine::PointerEventData&) { OnLeverDown.Invoke(Value()); }
void SliderLever::OnDrag(engine::PointerEventData&) { OnLeverDrag.Invoke(Value()); }
void SliderLever::OnPointerUp(engine::PointerEventData&) {
  // Listeners get the released value before the slider drops to its minimum; in the other order
  // they would always receive the minimum.
  OnLeverUp.Invoke(Value());
  SetValue(MinValue());
}

// ---- LifeOnOff, MoveLeftAndRight, OrthographicCameraResolution ----

void LifeOnOff::Fields(engine::FieldVisitor& v) {
  v.Field("lifeON", lifeON);
  v.Field("lifeOff", lifeOff);
}

void LifeOnOff::SetLifeState(bool state) {
  if (lifeOff) lifeOff->SetActive(!state);
}

void MoveLeftAndRight::Fields(engine::FieldVisitor& v) {
  v.Field("moveSpeed", moveSpeed);
  v.Field("isMoveLeft", isMoveLeft);
  v.Field("isMoving", isMoving);
}

// isMoveLeft moves towards +x in the parent's space. The step is scaled by the frame time, so
// moveSpeed is in units per second, and entering any trigger reverses the direction.
void MoveLeftAndRight::Update() {
  if (!isMoving) return;
  engine::Vector3 p = transform()->localPosition();
  const float step = moveSpeed * engine::Time::deltaTime();
  p.x += isMoveLeft ? step : -step;
  transform()->SetLocalPosition(p);
}

void MoveLeftAndRight::OnTriggerEnter(engine::Collider*) { isMoveLeft = !isMoveLeft; }

void OrthographicCameraResolution::Fields(engine::FieldVisitor& v) {
  v.Field("basicOrthographicSize", basicOrthographicSize);
}

// Scales the size by how much taller than 16:9 the screen is, which keeps the visible width
// constant. 1920 × 1080 gives a factor of 1080 / 120 / 9 = 1, and 1600 × 1200 gives 1200 / 100 /
// 9, about 1.33.
float OrthographicCameraResolution::SizeFor(float basicSize, int width, int height) {
  if (width <= 0) return basicSize;
  return static_cast<float>(height) / (static_cast<float>(width) * 0.0625f) / 9.0f * basicSize;
}

void OrthographicCameraResolution::Start() {
  if (auto* camera = gameObject()->GetComponent<engine::Camera>())
    camera->orthographicSize = SizeFor(basicOrthographicSize, engine::Screen::width(), engine::Screen::height());
}

// ---- TextAnimation ----

void TextAnimation::Fields(engine::FieldVisitor& v) {
  v.Field("text_target", text_target);
  v.Field("animationSpeed", animationSpeed);
}

void TextAnimation::Show(std::string text) {
  if (text_target) text_target->text = std::move(text);
}

void TextAnimation::ShowTextAnimation(std::string text) {
  // A skip left from the last wait, or a text still typing, must not reach this one.
  StopCoroutine(typing_);
  IsSkipAnimation = false;
  typing_ = StartCoroutine(Typing(std::move(text)));
}

engine::Routine TextAnimation::Typing(std::string text) {
  IsAnimating = true;
  // Typing advances by code points, since cutting the UTF-8 bytes could split a letter in the
  // middle.
  const std::u32string letters = engine::text::FromUtf8(text);
  // Starts with an empty text and includes the full length: "Hi" shows as "", "H" and "Hi", each
  // followed by a wait. A skip is therefore noticed at the end of the current wait, not at once.
  for (size_t n = 0; n <= letters.size(); ++n) {
    if (IsSkipAnimation) {
      Show(text);
      IsAnimating = false;
      IsSkipAnimation = false;
      co_return;
    }
    Show(engine::text::ToUtf8(std::u32string_view(letters).substr(0, n)));
    co_yield engine::WaitForSeconds(animationSpeed);
  }
  IsAnimating = false;
}

// ---- spaceship controls ----

void KivoSpaceShipJoyStick::Fields(engine::FieldVisitor& v) { v.Field("JoyStickHead", JoyStickHead); }

void KivoSpaceShipJoyStick::Start() {
  originalRotation = transform()->localRotation();
  // Measured once, at the start, so drags are judged against the place the control had then.
  positionOnCanvas = ScreenPoint(JoyStickHead ? JoyStickHead.Get() : transform());
}

void KivoSpaceShipJoyStick::OnDrag(engine::PointerEventData& eventData) {
  back_.Kill();
  const float dx = eventData.position.x - positionOnCanvas.x;
  const float dy = eventData.position.y - positionOnCanvas.y;
  // One pixel of distance gives one degree of tilt until MAX_TILT: an offset of (3, 4) tilts by 5
  // degrees.
  const float tilt = std::min(std::sqrt(dx * dx + dy * dy), MAX_TILT);
  transform()->SetLocalRotation(originalRotation * engine::Quaternion::AngleAxis(tilt, engine::Vector3::right));
  const float swivel = -std::atan2(dy, dx) * DEGREES;
  // The swivel goes around the world's up axis, on top of the tilt just set. As the line above
  // starts again from originalRotation at each event, swivels do not build up.
  transform()->SetRotation(engine::Quaternion::AngleAxis(swivel, engine::Vector3::up) * transform()->rotation());
}

void KivoSpaceShipJoyStick::OnEndDrag(engine::PointerEventData&) {
  back_.Kill();
  back_ = LocalRotateBack(transform(), originalRotation, BACK_SECONDS);
}

void KivoSpaceShipLever::Fields(engine::FieldVisitor& v) {
  v.Field("ANGLE_CORRECTION", ANGLE_CORRECTION);
  v.Field("MAXIMUM_ANGLE_ABSOLUTE_VALUE", MAXIMUM_ANGLE_ABSOLUTE_VALUE);
}

void KivoSpaceShipLever::Start() {
  originalRotation = transform()->localRotation();
  positionOnCanvas = ScreenPoint(transform());
}

void KivoSpaceShipLever::OnDrag(engine::PointerEventData& eventData) {
  back_.Kill();
  const float dx = eventData.position.x - positionOnCanvas.x;
  const float dy = eventData.position.y - positionOnCanvas.y;
  // With dx as the first argument, the angle is measured from straight up and grows to the right:
  // 0 above the lever, about 0.785 at an equal offset up and right. Correction and limit are in
  // radians, and the conversion to degrees follows the clamp.
  const float tilt = std::clamp(std::atan2(dx, dy) - ANGLE_CORRECTION, -MAXIMUM_ANGLE_ABSOLUTE_VALUE,
                                MAXIMUM_ANGLE_ABSOLUTE_VALUE);
  transform()->SetLocalRotation(originalRotation * engine::Quaternion::AngleAxis(tilt * DEGREES, engine::Vector3::right));
}

void KivoSpaceShipLever::OnEndDrag(engine::PointerEventData&) {
  back_.Kill();
  back_ = LocalRotateBack(transform(), originalRotation, BACK_SECONDS);
}

}  // namespace KIVO
