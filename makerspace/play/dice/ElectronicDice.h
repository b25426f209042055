// The electronic dice's play target: press and hold the box, drag it across the table and let go; it
// falls back, the device vibrates, the 8 × 8 dot face runs four shaking frames and shows a random
// number. The orientation of the box never decides the number: the display does.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Methods.h"
#include "platform/tween/Tween.h"
#include "platform/ui/events/Handlers.h"
#include "platform/world/physics/Rigidbody.h"

namespace KIVO {

class DiceEyes;

// One row of the display: dot (r, c) is entry c of row r.
struct DotsColumn : engine::Serializable {
  std::vector<engine::Ref<engine::Renderer>> dots;
  void Fields(engine::FieldVisitor& v) override { v.Field("dots", dots); }
};

class DiceEyes : public engine::Behaviour, public engine::Serializable {
 public:
  using Pattern = std::vector<std::pair<int, int>>;  // (row, column)
  static constexpr int SHAKING_FRAME_MS = 500;

  std::shared_ptr<engine::Material> dotOnMaterial, dotOffMaterial;
  std::vector<DotsColumn> dotsRow;
  std::vector<Pattern> NUMBER_DOTS_LIST;   // numbers 1…6 at 0…5
  std::vector<Pattern> SHAKING_DOTS_LIST;  // four frames

  void Awake() override;
  // The four shaking frames 500 ms apart, then number pattern `number` (0–5).
  engine::Task<> SetDots(int number);
  engine::Task<> PlayShakingAnimation();
  void ClearDots();
  void Fields(engine::FieldVisitor& v) override;

 private:
  void Light(const Pattern& pattern);
};

class DiceTouchAndDrag : public engine::Behaviour,
                         public engine::Serializable,
                         public engine::IPointerDown,
                         public engine::IPointerUp,
                         public engine::IPointerExit,
                         public engine::IDrag,
                         public engine::IEndDrag {
 public:
  using DiceShakeEvent = engine::Event<>;
  using DicePointerDownEvent = engine::Event<>;
  using DicePointerDownLongEvent = engine::Event<>;
  using DicePointerUpEvent = engine::Event<>;
  static constexpr long VIBRATE_MS = 40;
  static constexpr float OFF_SCREEN_RESET_SECONDS = 0.3f;
  static constexpr float DRAG_SECONDS = 0.5f;
  static constexpr float TILT_DEGREES = 15;

  DiceShakeEvent onDiceShaked;
  DicePointerDownEvent onDicePointerDown;
  DicePointerDownLongEvent onDicePointerDownLong;
  DicePointerUpEvent onDicePointerUp;
  float DRAG_TOUCH_TIME = 0.1f;
  bool isPointerDown = false;
  bool isExceedTime = false;
  float touchTime = 0;
  float targetDistance = 0;
  engine::Ref<engine::Rigidbody> diceRigidbody;
  engine::Tween onTouchTween;
  engine::Vector3 firstTouchDelta;
  engine::Ref<DiceEyes> diceEyes;
  bool isShakingDice = false;
  bool isResetting = false;
  float originHeight = 0;
  bool isShakeOnce = false;
  engine::Vector3 lastPosition;
  int countInPlace = 2;

  void Start() override { Initialize(); }
  void Update() override;
  void LateUpdate() override;
  void Initialize();
  void ResetDiceInstantly();
  void ResetDice(float seconds);
  engine::Task<> ShakeDice();
  // Whether the box's screen point lies on the W × H screen.
  bool IsOnScreen() const;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData&) override {}
  void Fields(engine::FieldVisitor& v) override;

 private:
  void MeasureDistance();
  void EndPress();
  engine::Tween dragMove_, dragLean_;
  bool hasPendingDrag_ = false;
  engine::Vector3 pendingTarget_;
  float pendingLean_ = 0;
};

class PlayTarget_ElectronicDice : public PlayTarget {
 public:
  engine::Ref<ShakeDiceTutorial> shakeDiceTutorial;
  engine::Ref<DiceTouchAndDrag> dice;
  void StartPlay() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
