// The cutting steps of the paper-craft projects: CuttingDiceTop cuts a rectangle edge by edge,
// clockwise, and CutCircleBox a circle quarter by quarter, each qualifying drag movement advancing the
// cut a little with a short vibration. The four step kinds place their sheet in front of the camera
// and end when their cut is done (the dice top's end is wired in its template).
#pragma once

#include <cmath>

#include "makerspace/steps/base/MakingContentStep.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/tween/Tween.h"
#include "platform/ui/events/Handlers.h"

namespace KIVO {

inline constexpr long CUT_VIBRATION_MS = 40;

class CuttingDiceTop : public engine::Behaviour,
                       public engine::Serializable,
                       public engine::IDrag,
                       public engine::IPointerDown {
 public:
  static constexpr engine::Vector3 CHANGE_VALUE_X{0.00004f, 0, 0};
  static constexpr engine::Vector3 CHANGE_VALUE_Y{0, 0.00004f, 0};
  // Of the screen height: the top edge is cut at or above this line, the bottom one at or below.
  static constexpr float BAND_FRACTION = 0.45f;

  engine::Event<> onCutFinished;
  engine::Ref<engine::Transform> maskTop, maskRight, maskBottom, maskLeft;
  engine::Ref<engine::GameObject> scissors;
  engine::Ref<engine::GameObject> diceTop;
  engine::Ref<engine::GameObject> diceBottomCut;
  int order = 0;  // 0 top, 1 right, 2 bottom, 3 left
  bool endCutting = false;

  // One movement of the finger at position with its change delta since the last one (pixels).
  void Cut(engine::Vector2 position, engine::Vector2 delta);

  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void FinishCutting();
  engine::Tween finish_;
};

class CutCircleBox : public engine::Behaviour, public engine::Serializable, public engine::IDrag {
 public:
  static constexpr float INCREASE_VALUE = 2.5f;
  static constexpr float FULL_CIRCLE = 360;
  static inline const int ARC2_ID = engine::Shader::PropertyToID("_Arc2");
  static inline const int ANGLE_ID = engine::Shader::PropertyToID("_Angle");

  engine::Event<> onCutting;
  bool isEndCutting = false;
  float baseAngle = 0;  // degrees; lowered by 90 when the cutter starts
  int order = 0;
  float arcAngle = 0;
  float sinValue = 0, cosValue = 1;

  // The sprite's own material copy (none without a sprite renderer).
  engine::Material* materialRadial() const;
  void Cut(engine::Vector2 delta);

  void Start() override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  bool started_ = false;
};

// What the cutting step kinds share: the sheet's placement when first activated.
class CuttingStep : public MakingContentStep {
 public:
  float depth = 0.5f;
  float offsetPercentageY = 0;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  virtual engine::Transform* Model() const = 0;
};

class CuttingDiceTopStep : public CuttingStep {
 public:
  engine::Ref<engine::Transform> diceTransform;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  engine::Transform* Model() const override { return diceTransform.Get(); }
};

// The smart farm's sheets: the hole piece falls out along two moves; the step ends as it starts.
class CuttingSmartFarmStep : public CuttingStep {
 public:
  engine::Ref<engine::Transform> smartFarmTransform;
  engine::Ref<engine::Transform> holePartTransform;

  void PlayHolePartAnimation();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  engine::Transform* Model() const override { return smartFarmTransform.Get(); }
  // The hole piece's two moves, each on one local axis (0 x, 1 y, 2 z).
  struct Move {
    int axis;
    float to;
    float seconds;
  };
  virtual Move FirstMove() const = 0;
  virtual Move SecondMove() const = 0;

 private:
  engine::Tween animation_;
};

class CuttingSmartFarmFrontStep : public CuttingSmartFarmStep {
 protected:
  Move FirstMove() const override { return {2, 0.2f, 0.5f}; }
  Move SecondMove() const override { return {1, -1, 1.5f}; }
};

class CuttingSmartFarmTopStep : public CuttingSmartFarmStep {
 protected:
  Move FirstMove() const override { return {1, 0.2f, 0.5f}; }
  Move SecondMove() const override { return {2, 1.5f, 1.5f}; }
};

class CuttingWastebinFrontStep : public CuttingStep {
 public:
  engine::Ref<engine::Transform> wastebinTransform;
  engine::Ref<CutCircleBox> cutCircleBoxLeft, cutCircleBoxRight;
  engine::Ref<engine::Transform> cutBox;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  engine::Transform* Model() const override { return wastebinTransform.Get(); }

 private:
  void OnCircleCut();
  engine::Tween drop_;
};

}  // namespace KIVO
