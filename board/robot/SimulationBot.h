// The two-wheeled robot of the coding competition: a figure on the 2D map that carries its own board.
// A motor shield sets the two wheel values (sign = direction, size = speed); every physics step turns
// them into motion along the robot's up direction and a turn about the axis normal to the map, pivoting
// on the slower wheel. While the sketch's delay() of D ms runs, the turn accumulated in it is capped at
// the angle the wheel difference gives in D ms, whatever the frame rate; when the delay ends, the next
// step gives that turn back. The competition map places, paces, stops and reads the robot.
#pragma once

#include <cstdint>

#include "board/core/BoardEnum.h"
#include "board/core/Arduino.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/templates/Fields.h"

class SimulationBot : public engine::Behaviour, public engine::Serializable {
 public:
  using SIMULATION_BOT_WHEEL = KIVO::Enum::SIMULATION_BOT_WHEEL;
  static constexpr engine::Vector3 FIXED_EULER_ANGLE_VALUE{0, 0, 90};

  // Template data.
  engine::Ref<engine::Transform> tr_leftWheel;
  engine::Ref<engine::Transform> tr_rightWeel;
  engine::Ref<Simulation::Arduino> arduino;

  // Degrees per second per unit of wheel difference.
  float rotationVelocity = 0.9f;
  int right = 0;
  int left = 0;
  // Turn accumulated during the current delay, degrees.
  float stackedAngle = 0;
  // Headings in [0, 360): when a wheel last stopped, and at the start of a match.
  float zCacheValue = 0;
  float zInitialValue = 0;

  // Raised after a wheel value or the pose changed.
  engine::Event<> onChanged;

  bool IsMoving() const { return isMoving_; }
  void SetIsMoving(bool isMoving) { isMoving_ = isMoving; }
  // Map units per second per unit of wheel value.
  float movementVelocity() const { return movementVelocity_; }
  void SetMovementVelocity(float velocity) { movementVelocity_ = velocity; }

  // A wheel other than RIGHT or LEFT changes nothing in these three.
  void SetDirection(SIMULATION_BOT_WHEEL wheel, int direction);
  // Multiplies the wheel value, saturating at the 32-bit limits.
  void SetVelocity(SIMULATION_BOT_WHEEL wheel, int velocity);
  void Stop(SIMULATION_BOT_WHEEL wheel);
  void SetZCacheValue() { zCacheValue = heading(); }
  void SetZinItialValue() { zInitialValue = heading(); }
  // Places the robot and snaps the recorded heading (initial or cached) to a quarter turn.
  void Spawn(engine::Vector3 startingPos, bool isInitial);
  // A timed drive without a sketch, resumed once per frame; ignored while moving or with both wheels 0.
  // The robot counts as moving until the drive ends, although its wheel values stay 0.
  void Move(int right, int left, float time);

  // The third Euler angle of the world rotation, in [0, 360).
  float heading() const;
  engine::Vector3 position() const;

  void FixedUpdate() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  int* Wheel(SIMULATION_BOT_WHEEL wheel);
  // The capped turn of one physics step of dt seconds.
  double StepAngle(double dt);
  // Moves distance along up, then turns by angle about pivot (none: the robot's own axis).
  void MoveAndTurn(double distance, double angle, const engine::Transform* pivot);
  engine::Routine Drive(int right, int left, float time);

  bool isMoving_ = false;
  float movementVelocity_ = 1.5f;
  engine::Coroutine drive_;
};
