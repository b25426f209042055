// The two-wheel robot.
#include "board/robot/SimulationBot.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/loop/Time.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"

namespace {

int SaturatingProduct(int a, int b) {
  // Any product of two ints fits in 64 bits, so the limits can be tested before the value is
  // narrowed.
  const int64_t product = static_cast<int64_t>(a) * b;
  if (product > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (product < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(product);
}

// |v| without overflow for the most negative int.
double Magnitude(int v) { return std::abs(static_cast<double>(v)); }

}  // namespace

// Gives the field itself, so callers change the wheel in place. A value outside the enum yields
// null, which each caller checks first.
int* SimulationBot::Wheel(SIMULATION_BOT_WHEEL wheel) {
  switch (wheel) {
    case SIMULATION_BOT_WHEEL::RIGHT: return &right;
    case SIMULATION_BOT_WHEEL::LEFT: return &left;
  }
  return nullptr;
}

void SimulationBot::SetDirection(SIMULATION_BOT_WHEEL wheel, int direction) {
  int* value = Wheel(wheel);
  if (!value) return;
  // The comparison must come before the overwrite. A repeated direction raises no event, yet still
  // marks the robot as moving.
  const bool changed = *value != direction;
  *value = direction;
  isMoving_ = true;
  if (changed) onChanged.Invoke();
}

void SimulationBot::SetVelocity(SIMULATION_BOT_WHEEL wheel, int velocity) {
  int* value = Wheel(wheel);
  if (!value) return;
  const int before = *value;
  *value = SaturatingProduct(*value, velocity);
  if (*value != before) onChanged.Invoke();
}

void SimulationBot::Stop(SIMULATION_BOT_WHEEL wheel) {
  int* value = Wheel(wheel);
  if (!value) return;
  const bool changed = *value != 0;
  *value = 0;
  // The robot rests only when both wheels are at 0. While the other one turns, its stack and
  // moving flag must stay.
  if (right == 0 && left == 0) {
    stackedAngle = 0;
    isMoving_ = false;
  }
  if (changed) onChanged.Invoke();
}

void SimulationBot::Spawn(engine::Vector3 startingPos, bool isInitial) {
  transform()->SetPosition(startingPos);
  const float h = isInitial ? zInitialValue : zCacheValue;
  int quarters = 0;  // multiples of FIXED_EULER_ANGLE_VALUE
  // Each range is centred on its quarter turn and includes its lower bound: 44.9 gives 0, 45 gives
  // 90, 314.9 gives 270, and 315 wraps round to 0.
  if (h >= 45 && h < 135)
    quarters = 1;
  else if (h >= 135 && h < 225)
    quarters = 2;
  else if (h >= 225 && h < 315)
    quarters = 3;
  transform()->SetRotation(engine::Quaternion::Euler(FIXED_EULER_ANGLE_VALUE * static_cast<float>(quarters)));
  onChanged.Invoke();
}

void SimulationBot::Move(int rightValue, int leftValue, float time) {
  // The running drive is tested as well as the flag, because Stop and SetIsMoving can clear the
  // flag while a drive is still going.
  if ((rightValue == 0 && leftValue == 0) || isMoving_ || drive_.IsRunning()) return;
  drive_ = StartCoroutine(Drive(rightValue, leftValue, time));
}

float SimulationBot::heading() const { return transform()->eulerAngles().z; }

engine::Vector3 SimulationBot::position() const { return transform()->position(); }

double SimulationBot::StepAngle(double dt) {
  // In double: neither R − L nor d × D can overflow.
  const double d = static_cast<double>(right) - static_cast<double>(left);
  double angle = rotationVelocity * d * dt;
  if (d == 0) {
    stackedAngle = 0;
    return angle;
  }
  const double delayed = arduino ? arduino->delayedTime : 0;
  // delayedTime is in milliseconds, hence the division: 0.5 degrees × a difference of 200 × 100 ms
  // / 1000 is a cap of 10 degrees.
  const double cap = rotationVelocity * (d * delayed) / 1000;
  const double s = stackedAngle + angle;
  // Returning before the store keeps an infinite or NaN sum out of stackedAngle, where it would
  // spoil every later step.
  if (!std::isfinite(s) || !std::isfinite(cap)) return 0;
  stackedAngle = static_cast<float>(s);
  // The step that meets the cap turns exactly the rest up to it, whichever way the robot turns; with no
  // delay running (a cap of 0) that gives back what the last delay stacked.
  if (std::abs(s) >= std::abs(cap)) {
    stackedAngle = static_cast<float>(cap);
    // With 9 stacked, a step of 3 and a cap of 10, s is 12, so the step shrinks to 1. The next one
    // has s = 13 and shrinks to 0. With 45.9 stacked and a cap of 0, a step of 4.59 becomes −45.9.
    angle -= s - cap;
  }
  return angle;
}

void SimulationBot::FixedUpdate() {
  if (right == 0 && left == 0) {
    // A drive runs with the wheel values at 0; it ends the motion itself.
    if (!drive_.IsRunning()) isMoving_ = false;
    stackedAngle = 0;
    return;
  }
  const double dt = engine::Time::deltaTime();
  const double angle = StepAngle(dt);
  if (Magnitude(right) == Magnitude(left)) {
    // Equal sizes mean equal or opposed wheels. Opposed ones sum to 0 and get no advance, only the
    // turn.
    const double k = static_cast<double>(right) + left != 0 ? right : 0;
    MoveAndTurn(movementVelocity_ * dt * k, angle, nullptr);
    return;
  }
  // A stopped wheel is the slower one and gives a distance of 0, so the robot swings about it
  // without advancing.
  const bool pivotOnLeft = Magnitude(right) > Magnitude(left);
  const int slower = pivotOnLeft ? left : right;
  MoveAndTurn(movementVelocity_ * dt * slower, angle, pivotOnLeft ? tr_leftWheel.Get() : tr_rightWeel.Get());
}

// The advance comes first and the pivot's position is read after it, so a wheel that is a child of
// the robot has already moved along. Non-finite parts are skipped, as they would ruin the pose for
// good. The event is raised once per call.
void SimulationBot::MoveAndTurn(double distance, double angle, const engine::Transform* pivot) {
  engine::Transform* self = transform();
  if (std::isfinite(distance) && distance != 0)
    self->SetPosition(self->position() + self->up() * static_cast<float>(distance));
  if (std::isfinite(angle) && angle != 0) {
    if (pivot)
      self->RotateAround(pivot->position(), self->forward(), static_cast<float>(angle));
    else
      self->Rotate(engine::Vector3(0, 0, static_cast<float>(angle)));
  }
  onChanged.Invoke();
}

engine::Routine SimulationBot::Drive(int rightValue, int leftValue, float time) {
  isMoving_ = true;
  float elapsed = 0;
  const double difference = std::abs(static_cast<double>(rightValue) - leftValue);
  const double sign = static_cast<double>(rightValue) - leftValue > 0 ? 1 : -1;
  // The bound is inclusive, so a time of 0 still gives one pass, and 0.2 s at 0.05 s a frame gives
  // five.
  while (elapsed <= time) {
    const double dt = engine::Time::deltaTime();
    const double angle = dt * rotationVelocity * difference * sign;
    if (Magnitude(rightValue) > Magnitude(leftValue)) {
      const double w = leftValue < 0 ? static_cast<double>(rightValue) - leftValue : leftValue;
      MoveAndTurn(movementVelocity_ * dt * w, angle, tr_leftWheel.Get());
    } else if (Magnitude(rightValue) < Magnitude(leftValue)) {
      const double w = rightValue < 0 ? static_cast<double>(leftValue) - rightValue : rightValue;
      MoveAndTurn(movementVelocity_ * dt * w, angle, tr_rightWeel.Get());
    } else {
      const double k = static_cast<double>(rightValue) + leftValue != 0 ? rightValue : 0;
      MoveAndTurn(movementVelocity_ * dt * k, angle, nullptr);
    }
    elapsed += static_cast<float>(dt);
    co_yield engine::Routine::NextFrame{};
  }
  // The drive has to clear the flag itself, because FixedUpdate leaves it alone while the drive is
  // running.
  isMoving_ = false;
}

void SimulationBot::Fields(engine::FieldVisitor& v) {
  v.Field("movementVelocity", movementVelocity_);
  v.Field("tr_leftWheel", tr_leftWheel);
  v.Field("tr_rightWeel", tr_rightWeel);
  v.Field("rotationVelocity", rotationVelocity);
  v.Field("arduino", arduino);
}
