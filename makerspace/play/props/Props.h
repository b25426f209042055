// The play-scene props: small reusable scene components that templates put together without further
// code (a ball launcher, a flying drill, levers, a life icon, a sideways mover, an orthographic camera
// fitter, a typewriter text and the spaceship's joystick and lever). They report through events or
// actions their owner sets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/events/Event.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/tween/Tween.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/world/physics/Rigidbody.h"

namespace KIVO {

// ---- ball launcher ----

class Ball : public engine::Behaviour, public engine::Serializable {
 public:
  enum class BALL_TYPE { ROLLERABLE = 0, UNROLLERABLE = 1 };
  static constexpr float STOP_SPEED = 0.3f;

  float shootForce = 0;
  float gravityUnit = 0;
  bool isLoaded = false;
  BALL_TYPE ballType = BALL_TYPE::ROLLERABLE;
  std::function<void(bool)> OnEndRolling;
  float GRAVITY = 9.81f;
  bool isPassed = false;
  engine::Ref<engine::Rigidbody> rigidbody;

  void ShootBall(float power);
  void AddGravity();
  void SetPassed() { isPassed = true; }
  void SetSuccessed();
  void SetMovable();
  // Kinematic and weightless while carried or readied, dynamic with gravity otherwise.
  void SetHeld(bool held);

  void Awake() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;
};

class BallGuard : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float READY_SECONDS = 0.5f;

  engine::Ref<engine::Transform> ballSlot;
  engine::Ref<Ball> currentBall;
  std::vector<engine::Ref<Ball>> balls;

  void ReadyBall(Ball* ball);
  void FlushBall() { currentBall = {}; }

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void Fields(engine::FieldVisitor& v) override;
};

class PassChecker : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<BallGuard> ballGuard;
  std::vector<engine::Ref<Ball>> successBalls;

  void OnTriggerEnter(engine::Collider* other) override;
  void Fields(engine::FieldVisitor& v) override;
};

class SuccessChecker : public engine::Behaviour, public engine::Serializable {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
  void Fields(engine::FieldVisitor&) override {}
};

// The spring stick: pulled down it turns its parent about world x (0…25°), let go it shoots the ball
// resting on it with that angle and springs back.
class Stick : public engine::Behaviour,
              public engine::Serializable,
              public engine::IPointerDown,
              public engine::IDrag,
              public engine::IPointerUp {
 public:
  static constexpr float PULL_TO_DEGREES = 0.3f;
  static constexpr float MAX_ANGLE = 25;
  static constexpr float BACK_DELAY_SECONDS = 0.1f;
  static constexpr float BACK_SECONDS = 0.1f;

  engine::Ref<Ball> currentBall;
  float touchHeight = 0;

  void ReleaseStick();
  void RotateStick(float angle);
  // The parent's x tilt as a signed angle clamped to 0…25: a rest pose may read back as 359.99°.
  float PullAngle() const;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Tween back_;
};

// ---- throwing game ----

class Drill : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* TARGET_TAG = "Target";
  static constexpr float SHRINK_RATE = 0.3f;
  static constexpr float FALL_LIMIT = -10;

  std::function<void(bool)> OnDartGameEnd;
  bool IsGameEnd = false;
  float velocity = 3;
  bool isDrillLaunched = false;
  bool isCollided = false;
  engine::Ref<engine::Rigidbody> drillRigidbody;
  engine::Vector3 startPosition, startScale;
  engine::Quaternion startRotation;
  engine::Ref<engine::Transform> target;

  void SetDrillVelocity(float v);
  void ResetDrill();
  void SetRigidbody(bool state);
  // The launch velocity that carries a body from player to target with the given elevation; (0, 0, 0)
  // when no such throw exists.
  static engine::Vector3 GetVelocity(engine::Vector3 player, engine::Vector3 targetPosition, float angleDegrees);

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void Stop();
};

// ---- levers ----

class Lever : public engine::Behaviour,
              public engine::Serializable,
              public engine::IPointerDown,
              public engine::IDrag,
              public engine::IPointerUp {
 public:
  static constexpr float BACK_SECONDS = 0.5f;

  engine::Vector2 leverCenterInScreen;
  float startAngle = 0;

  // Degrees in −90…270; 0 for (0, 0).
  static float GetArcTanByXY(float x, float y);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor&) override {}

 private:
  float PointerAngle(engine::Vector2 pointer) const;
  engine::Tween back_;
};

class SliderLever : public engine::Behaviour,
                    public engine::Serializable,
                    public engine::IPointerDown,
                    public engine::IDrag,
                    public engine::IPointerUp {
 public:
  engine::Event<float> OnLeverDown, OnLeverUp, OnLeverDrag;
  engine::Ref<engine::Slider> slider_lever;

  float MinValue() const { return slider_lever ? slider_lever->minValue : 0; }
  float MaxValue() const { return slider_lever ? slider_lever->maxValue : 0; }
  float Value() const { return slider_lever ? slider_lever->value() : 0; }
  void SetValue(float value) {
    if (slider_lever) slider_lever->SetValue(value);
  }

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

// ---- other props ----

class LifeOnOff : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::GameObject> lifeON, lifeOff;
  void SetLifeState(bool state);
  void Fields(engine::FieldVisitor& v) override;
};

class MoveLeftAndRight : public engine::Behaviour, public engine::Serializable {
 public:
  float moveSpeed = 5;
  bool isMoveLeft = false;
  bool isMoving = true;

  void SetMovingState(bool state) { isMoving = state; }
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void Fields(engine::FieldVisitor& v) override;
};

// Keeps the visible width of a 16:9 screen at the basic size on any screen shape.
class OrthographicCameraResolution : public engine::Behaviour, public engine::Serializable {
 public:
  float basicOrthographicSize = 15;
  static float SizeFor(float basicSize, int width, int height);
  void Start() override;
  void Fields(engine::FieldVisitor& v) override;
};

// Types a text out one character (code point) per animationSpeed seconds.
class TextAnimation : public engine::Behaviour, public engine::Serializable {
 public:
  bool IsAnimating = false;
  bool IsSkipAnimation = false;
  engine::Ref<engine::Text> text_target;
  float animationSpeed = 0.05f;

  // Stops the text being typed, if any, and types this one from its start.
  void ShowTextAnimation(std::string text);
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Typing(std::string text);
  void Show(std::string text);
  engine::Coroutine typing_;
};

// ---- spaceship controls ----

class KivoSpaceShipJoyStick : public engine::Behaviour,
                              public engine::Serializable,
                              public engine::IBeginDrag,
                              public engine::IDrag,
                              public engine::IEndDrag {
 public:
  static constexpr float MAX_TILT = 30;
  static constexpr float BACK_SECONDS = 0.5f;

  engine::Ref<engine::Transform> JoyStickHead;
  engine::Quaternion originalRotation;
  engine::Vector2 positionOnCanvas;

  void Start() override;
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Tween back_;
};

class KivoSpaceShipLever : public engine::Behaviour,
                           public engine::Serializable,
                           public engine::IBeginDrag,
                           public engine::IDrag,
                           public engine::IEndDrag {
 public:
  static constexpr float BACK_SECONDS = 0.5f;

  engine::Quaternion originalRotation;
  engine::Vector2 positionOnCanvas;
  float ANGLE_CORRECTION = 0.1f;
  float MAXIMUM_ANGLE_ABSOLUTE_VALUE = 1.3f;

  void Start() override;
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Tween back_;
};

}  // namespace KIVO
