// The folding, piercing and hooking steps of the paper-craft projects: flaps folded by sideways drags
// on their handles (the dice box turns and the tray brings the dice top once both are folded), holes
// pierced by taps on the sheet, and a rubber ring hooked by dragging the hook along its path onto the
// catch.
#pragma once

#include <functional>
#include <vector>

#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "platform/camera/Camera.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/events/Handlers.h"
#include "platform/world/gestures/Finger.h"

namespace KIVO {

inline constexpr long CRAFT_VIBRATION_MS = 40;

struct Color2 {
  engine::Color start, end;
};

class BoxFoldingHandle : public engine::Behaviour,
                         public engine::Serializable,
                         public engine::IDrag,
                         public engine::IBeginDrag {
 public:
  static constexpr float LINE_FADE_SECONDS = 0.5f;
  // How near the clamped drag angle must come to the target limit, in degrees.
  static constexpr float TARGET_TOLERANCE = 0.5f;
  static constexpr Color2 COLOR2_WHITE{engine::Color::white, engine::Color::white};
  static constexpr Color2 COLOR2_CLEAR{engine::Color::clear, engine::Color::clear};

  engine::Event<> onFolded;
  bool isFolded = false;
  engine::Ref<engine::Transform> bone;
  float minAngle = 0, maxAngle = 0;
  bool isTargetMin = false;
  std::vector<engine::Ref<engine::Transform>> lineRendererPoints;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Vector2 firstTouchPosition;
  float firstBoneRotationZ = 0;
  bool isLineHided = false;  // no behaviour
  bool isDisable = false;

  float TargetAngle() const { return isTargetMin ? minAngle : maxAngle; }
  // The hinge's signed local z angle in (−180, 180], clamped to the limits: where a new drag starts.
  float CurrentAngle() const;
  void UpdateRenderPoints();
  void SetDisableHandle() { isDisable = true; }
  float CalculateDragDistanceX(engine::Vector3 position) const { return position.x - firstTouchPosition.x; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void FadeLine(Color2 to);
  bool lineHidden_ = false;
  engine::Tween lineTween_;
};

class FoldingDiceBoxStep : public MakingContentStep {
 public:
  static constexpr engine::Vector3 DICE_POSITION{0, -0.15f, 3};
  static constexpr engine::Vector3 DICE_ROTATION{90, 0, 0};
  static constexpr int TURN_DELAY_MS = 500;
  static constexpr float TURN_SECONDS = 1;

  float depth = 0.5f;
  float offsetPercentageY = 0;
  engine::Ref<BoxFoldingHandle> foldingHandleRight, foldingHandleLeft;
  engine::Ref<engine::Transform> diceTransform;
  engine::Ref<MakingAssemblyTray> makingAssemblyTray;
  engine::Ref<engine::GameObject> velcroLeft, velcroRight;

  void SetVelcroActivation(bool active);
  void OnHandleFolded();

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Task<> Turn();
  bool turning_ = false;
};

class PiercingHoleInterationStep : public MakingContentStep {
 public:
  static constexpr float BLINK_SECONDS = 0.6f;
  static constexpr float SHAKE_SECONDS = 0.3f;
  static constexpr float LOWER_BY = 0.2f;

  engine::Vector3 REFERENCE_VECTOR{0.05f, 0.05f, 0.05f};
  float shakingStrength = 1;
  std::vector<engine::Ref<engine::GameObject>> piercingSteps;
  std::shared_ptr<engine::Template> piercingEffect;
  int touchCountToNext = 5;
  float cameraDepth = 5;
  engine::Ref<engine::GameObject> piercingTarget;
  engine::Ref<engine::SpriteRenderer> piercingGuide;
  int currentTouchCount = 0;
  int currentPiercingStep = 0;
  engine::Ref<engine::GameObject> touchServiceObject;  // unused: the step holds the shared service instead
  engine::Ref<engine::Camera> mainCamera;              // no behaviour

  // The tap event's filter: counts a tap whose ray first hits the piercing target.
  void HandleFingerTap(engine::Finger* finger);
  void CountTap();
  void NextPiercingStep();

  void Start() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::ListenerId tapListener_ = 0;
  bool holdsTouchService_ = false;
  engine::Tween blink_;
  engine::Tween shake_;
};

class DraggableHook : public engine::Behaviour,
                      public engine::Serializable,
                      public engine::IDrag,
                      public engine::IEndDrag {
 public:
  static constexpr int BUFFER_PIXEL = 10;

  std::vector<engine::Ref<engine::Transform>> pointTransforms;        // three, left to right
  std::vector<engine::Ref<engine::Transform>> correctHookTransforms;  // the catch's two ends
  engine::Ref<engine::Transform> hookedTransform;
  std::function<void()> OnHooked;
  std::vector<engine::Vector2> points;             // each path point's screen x and world z
  std::vector<engine::Vector2> correctHookPoints;  // screen points of the catch ends
  float cameraZPosition = 0;
  engine::Vector3 originalPosition;
  bool isHooked = false;

  // False when the template lacks path points or catch ends: then the hook stays inert.
  bool Initialize();
  // The path's world z under a screen x.
  float GetDepth(float screenX) const;
  bool IsCorrect(engine::Vector2 screenPoint) const;

  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  bool ready_ = false;
};

class RubberRingStep : public MakingContentStep {
 public:
  static constexpr int HOOKED_END_DELAY_MS = 500;

  engine::Ref<DraggableHook> hook;
  float depth = 0.5f;
  float offsetPercentageY = 0;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
