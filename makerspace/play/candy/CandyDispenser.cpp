/*
 * Turns trigger, collision and mouse callbacks into a loop shared by a lever and a stick. The
 * lever accepts a turn as three zone contacts in order and moves the next candy into place. The
 * stick's CanMoveCandy flag gates that step: it goes false when a candy lands and true again on
 * release, when the hinge's tilt sets the push on the candy. The other behaviours act alone, one
 * swapping a candy's constant force by zone, the other raising an event once.
 */
#include "makerspace/play/candy/CandyDispenser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/camera/Camera.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/events/Input.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"

namespace KIVO {

namespace {

constexpr float DEGREES = 180.0f / std::numbers::pi_v<float>;

bool Named(const engine::Collider* other, const char* name) { return other && other->gameObject()->name == name; }

engine::Vector3 ScreenPoint(const engine::Transform* t) {
  const engine::Camera* camera = engine::Camera::main();
  return camera ? camera->WorldToScreenPoint(t->position()) : engine::Vector3{};
}

}  // namespace

// ---- PlayTarget_Dispenser ----

void PlayTarget_Dispenser::Fields(engine::FieldVisitor& v) {
  PlayTarget::Fields(v);
  v.Field("rotateTutorial", rotateTutorial);
}

// Only the crank hint starts here; Dispense swaps it for the stick hint.
void PlayTarget_Dispenser::StartPlay() {
  if (rotateTutorial) rotateTutorial->StartTutorial(false);
}

// ---- CandyDispenserLever ----

void CandyDispenserLever::Fields(engine::FieldVisitor& v) {
  v.Field("playCandys", playCandys);
  v.Field("candyDispenserStick", candyDispenserStick);
  v.Field("rotateTutorial", rotateTutorial);
  v.Field("launchTutorial", launchTutorial);
  v.Field("PLAY_CANDY_POSITION", PLAY_CANDY_POSITION);
}

// Screen-space angle from the lever to the pointer, in degrees from -180 to 180. The jump at 180
// does no harm, because a rotation 360° further on is the same rotation.
float CandyDispenserLever::PointerAngle() const {
  const engine::Vector3 c = ScreenPoint(transform());
  const engine::Vector3 pointer = engine::Input::mousePosition();
  return std::atan2(pointer.y - c.y, pointer.x - c.x) * DEGREES;
}

// Remembers the gap between pointer and lever so that the crank doesn't jump to the pointer. With
// the pointer at 30° and the lever at 10°, baseAngle is 20, and dragging to 50° turns the lever to
// 30°.
void CandyDispenserLever::OnMouseDown() {
  const engine::Vector3 r = transform()->right();
  baseAngle = PointerAngle() - std::atan2(r.y, r.x) * DEGREES;
}

void CandyDispenserLever::OnMouseDrag() {
  transform()->SetRotation(engine::Quaternion::AngleAxis(PointerAngle() - baseAngle, engine::Vector3::forward));
}

void CandyDispenserLever::OnTriggerExit(engine::Collider* other) {
  if (Named(other, FIRST_CHECK_POINT)) {
    isCheckFirstPoint = true;
  } else if (Named(other, SECOND_CHECK_POINT)) {
    // The second point counts only after the first, so a backward turn never sets both flags.
    isCheckSecondPoint = isCheckFirstPoint;
  } else if (Named(other, FINAL_CHECK_POINT)) {
    // Leaving the final zone ends the turn, whether or not it dispensed, and the next one must
    // pass both points again.
    isCheckFirstPoint = false;
    isCheckSecondPoint = false;
  }
}

void CandyDispenserLever::OnTriggerEnter(engine::Collider* other) {
  if (!Named(other, FINAL_CHECK_POINT)) return;
  const bool stickFree = candyDispenserStick && candyDispenserStick->CanMoveCandy;
  if (isCheckFirstPoint && isCheckSecondPoint && CanPlay && candyCount < static_cast<int>(playCandys.size()) && stickFree)
    Dispense();
}

// An empty slot in playCandys still uses up a count. The hint swap and the first-play lock run
// only on this lever's first dispense, because endTutorial ends later calls early.
void CandyDispenserLever::Dispense() {
  if (engine::GameObject* candy = playCandys[static_cast<size_t>(candyCount)].Get())
    candy->transform()->SetLocalPosition(PLAY_CANDY_POSITION);
  ++candyCount;
  if (endTutorial) return;
  if (rotateTutorial) rotateTutorial->StopTutorial();
  if (launchTutorial) launchTutorial->StartTutorial(false);
  endTutorial = true;
  if (!engine::Prefs::HasKey(FIRST_PLAY_KEY)) {
    CanPlay = false;
    engine::Prefs::SetInt(FIRST_PLAY_KEY, 1);
  }
}

// ---- CandyDispenserStick ----

void CandyDispenserStick::Fields(engine::FieldVisitor& v) {
  v.Field("launchTutorial", launchTutorial);
  v.Field("ANGLE_DECREASE_VALUE", ANGLE_DECREASE_VALUE);
  v.Field("ANGLE_MIN_VALUE", ANGLE_MIN_VALUE);
  v.Field("ANGLE_MAX_VALUE", ANGLE_MAX_VALUE);
  v.Field("FORCE_DECREASE_VALUE", FORCE_DECREASE_VALUE);
}

void CandyDispenserStick::Awake() {
  CanMoveCandy = true;
  orgRotation = transform()->localRotation();
}

void CandyDispenserStick::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag(CANDY_TAG)) return;
  playCandy = engine::Ref<engine::GameObject>(other);
  CanMoveCandy = false;
}

void CandyDispenserStick::OnMouseDrag() {
  engine::Transform* hinge = Hinge();
  if (!hinge) return;
  const float pull = ScreenPoint(transform()).y - engine::Input::mousePosition().y;
  // Pointer travel below the stick becomes degrees after a dead zone. With the default values, 60
  // pixels give 0°, 100 give 30° and 115 or more give 45°.
  const float angle = std::clamp(pull - ANGLE_DECREASE_VALUE, ANGLE_MIN_VALUE, ANGLE_MAX_VALUE);
  hinge->SetLocalRotation(engine::Quaternion::Euler(angle, 0, 0));
}

float CandyDispenserStick::HingeTilt() const {
  const engine::Transform* hinge = Hinge();
  if (!hinge) return ANGLE_MIN_VALUE;
  float x = hinge->eulerAngles().x;
  // Euler angles may be read as 0 to 360, so 350 becomes -10 and is then clamped to the minimum.
  if (x > 180) x -= 360;
  return std::clamp(x, ANGLE_MIN_VALUE, ANGLE_MAX_VALUE);
}

void CandyDispenserStick::OnMouseUp() {
  engine::Transform* hinge = Hinge();
  if (!hinge) return;
  if (engine::GameObject* candy = playCandy.Get()) {
    // The tilt is read before the spring-back starts to undo it. At the defaults, 45° / 4.5 gives
    // an upward impulse of 10.
    if (auto* body = candy->GetComponent<engine::Rigidbody>())
      body->AddForce({0, HingeTilt() / FORCE_DECREASE_VALUE, 0}, engine::ForceMode::IMPULSE);
    if (launchTutorial) launchTutorial->StopTutorial();
  }
  // An older spring-back must not go on driving the hinge alongside the new one.
  springBack_.Kill();
  engine::Ref<CandyDispenserStick> self(this);
  springBack_ = engine::tween::LocalRotate(hinge, engine::Vector3::zero, SPRING_BACK_SECONDS);
  // The tween levels the hinge; the stick's own rotation is put back separately, to the value
  // saved in Awake. The Ref covers a stick destroyed before the tween ends.
  springBack_.OnComplete([self] {
    if (self) self->transform()->SetLocalRotation(self->orgRotation);
  });
  playCandy = {};
  CanMoveCandy = true;
}

// ---- CandyDispenserCandy ----

void CandyDispenserCandy::Awake() {
  transformConstantForce = engine::Ref<engine::ConstantForce>(gameObject()->GetComponent<engine::ConstantForce>());
}

void CandyDispenserCandy::SetForce(engine::Vector3 force) {
  if (transformConstantForce) transformConstantForce->force = force;
}

void CandyDispenserCandy::OnTriggerEnter(engine::Collider* other) {
  if (Named(other, DECELERATION_POINT)) SetForce(WEAK_GRAVITY);
  else if (Named(other, ACCELERATION_POINT)) SetForce(STRONG_GRAVITY);
}

void CandyDispenserCandy::OnTriggerExit(engine::Collider* other) {
  // Only the deceleration zone reacts to leaving; the force set by the acceleration zone stays.
  if (Named(other, DECELERATION_POINT)) SetForce(STRONG_GRAVITY);
}

// ---- CandyDispenserEntranceWall ----

void CandyDispenserEntranceWall::Fields(engine::FieldVisitor& v) {
  v.Field("isFirstCandy", isFirstCandy);
  v.Field("onCandyPassed", onCandyPassed);
}

void CandyDispenserEntranceWall::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag(CandyDispenserStick::CANDY_TAG) || !isFirstCandy) return;
  onCandyPassed.Invoke();
  isFirstCandy = false;
}

}  // namespace KIVO
