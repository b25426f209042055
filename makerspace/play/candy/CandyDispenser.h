// The candy dispenser's play target: one full turn of the crank through its three checkpoint zones
// drops the next candy onto the launch stick; pulling the stick down and letting go flings it up.
// Candies are bodies whose constant force the gravity zones switch. The crank hint runs until the
// first candy of a play, the stick hint from then until the first launch; on a device's very first
// play the crank locks after the first candy.
#pragma once

#include <vector>

#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/world/physics/Rigidbody.h"

namespace KIVO {

class CandyDispenserStick;

class PlayTarget_Dispenser : public PlayTarget {
 public:
  engine::Ref<PlayRotationTutorial> rotateTutorial;
  void StartPlay() override;
  void StopPlay() override {}
  void Fields(engine::FieldVisitor& v) override;
};

class CandyDispenserLever : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* FIRST_PLAY_KEY = "playCandyDispenserFirst";
  static constexpr const char* FIRST_CHECK_POINT = "FirstCheckPoint";
  static constexpr const char* SECOND_CHECK_POINT = "SecondCheckPoint";
  static constexpr const char* FINAL_CHECK_POINT = "FinalCheckPoint";

  bool CanPlay = false;
  std::vector<engine::Ref<engine::GameObject>> playCandys;
  engine::Ref<CandyDispenserStick> candyDispenserStick;
  engine::Ref<PlayRotationTutorial> rotateTutorial;
  engine::Ref<PlayLaunchTutorial> launchTutorial;
  int candyCount = 0;
  float baseAngle = 0;
  bool isCheckFirstPoint = false;
  bool isCheckSecondPoint = false;
  bool endTutorial = false;
  engine::Vector3 PLAY_CANDY_POSITION{-0.21f, 0.24f, -0.02f};

  void Start() override { CanPlay = true; }
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  float PointerAngle() const;
  void Dispense();
};

class CandyDispenserStick : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* CANDY_TAG = "CanPlaying";
  static constexpr float SPRING_BACK_SECONDS = 0.05f;

  bool CanMoveCandy = false;
  engine::Ref<PlayLaunchTutorial> launchTutorial;
  engine::Ref<engine::GameObject> playCandy;
  float ANGLE_DECREASE_VALUE = 70;
  float ANGLE_MIN_VALUE = 0;
  float ANGLE_MAX_VALUE = 45;
  float FORCE_DECREASE_VALUE = 4.5f;
  engine::Quaternion orgRotation;

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void Fields(engine::FieldVisitor& v) override;
  // The hinge's x tilt as a signed angle, clamped to the stick's range: a hinge at rest may read
  // 359.99°, which must launch nothing.
  float HingeTilt() const;

 private:
  engine::Transform* Hinge() const { return transform()->parent(); }
  engine::Tween springBack_;
};

class CandyDispenserCandy : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* DECELERATION_POINT = "DecelerationPoint";
  static constexpr const char* ACCELERATION_POINT = "AccelerationPoint";
  static constexpr engine::Vector3 STRONG_GRAVITY{0, -30, 0};
  static constexpr engine::Vector3 WEAK_GRAVITY{0, 0, 0};

  engine::Ref<engine::ConstantForce> transformConstantForce;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void Fields(engine::FieldVisitor&) override {}

 private:
  void SetForce(engine::Vector3 force);
};

class CandyDispenserEntranceWall : public engine::Behaviour, public engine::Serializable {
 public:
  using BallEnteranceEvent = engine::Event<>;
  bool isFirstCandy = true;
  BallEnteranceEvent onCandyPassed;

  void OnTriggerEnter(engine::Collider* other) override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
