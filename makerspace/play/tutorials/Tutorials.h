// The kinds of 3D hints: the play targets' crank, stick, dice, switch and slider hints, and the making
// steps' drag, fold, rotation and zoom hints. Each shows its own overlay object; the template's events
// drive the ones no code drives. Positions are anchored positions in canvas units unless said.
#pragma once

#include <array>
#include <vector>

#include "app/ui/kit/layout/SafeArea.h"
#include "app/ui/kit/text/Typography.h"
#include "makerspace/play/tutorials/Tutorial.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Selectable.h"
#include "platform/ui/widgets/Slider.h"

namespace KIVO {

// A finger drags towards a fixed point, for ever.
class DragTutorial : public Tutorial {
 public:
  engine::Ref<engine::RectTransform> dragFinger;
  engine::Vector2 DRAG_FINGER_TRANSFORM{-950, -670};
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void StartTutorialDetail() override;
  void StopTutorialDetail() override;
};

// The hint slides sideways by moveDistance, for ever, always from where it stood at its first start.
class FoldTutorial : public Tutorial {
 public:
  float moveDistance = 0;
  engine::Tween tutorialTween;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void StartTutorialDetail() override;
  void StopTutorialDetail() override;

 private:
  bool hasStartX_ = false;
  float startX_ = 0;
};

// An indicator, an arrow and a text box placed over their 3D targets; the indicator nudges by
// fingerMoveVector for ever.
class IndicatorWithArrowTutorial : public Tutorial {
 public:
  engine::Ref<engine::RectTransform> indicator, arrow, textBox;
  engine::Ref<engine::Text> tutorialText;
  engine::Vector3 fingerMoveVector;
  float DURATION_FIRST_IMAGE_FADE_IN = 1.2f;
  float DURATION_GENERAL = 0.5f;
  engine::Ref<engine::Image> indicatorImage, arrowImage, textBoxImage;
  engine::Tween sequence;
  std::vector<engine::Tween> tweens;
  engine::Ref<UIRocaterWith3D> indicatorRocater, arrowRocater, textBoxRocater;

  void FirstAnimation();
  void OnPointerDownAnimation();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void StartTutorialDetail() override;
  void StopTutorialDetail() override { Hide(); }

 private:
  void StopAnimations();
};

// The stick hint: a finger pulls down below the stick, for ever. A tap on it hides it.
class PlayLaunchTutorial : public Tutorial, public engine::IPointerClick {
 public:
  engine::Ref<engine::Transform> woodStick;
  engine::Ref<engine::RectTransform> playLaunchFinger, playLaunchArrow, playLaunchRectangle;
  engine::Ref<Typography> playLaunchText;
  void Fields(engine::FieldVisitor& v) override;
  void OnPointerClick(engine::PointerEventData&) override { Hide(); }

 protected:
  void StartTutorialDetail() override;
  void StopTutorialDetail() override;
};

// The crank hint: a finger circles the crank along a three-point path, for ever. A tap on it hides it.
class PlayRotationTutorial : public Tutorial, public engine::IPointerClick {
 public:
  engine::Ref<engine::Transform> lever;
  engine::Ref<engine::RectTransform> playRotationFinger;
  engine::Ref<engine::Transform> playRotationFingerTransform;
  engine::Ref<engine::RectTransform> playRotationArrow, playRotationRectangle;
  engine::Ref<Typography> playRotationText;
  void Fields(engine::FieldVisitor& v) override;
  void OnPointerClick(engine::PointerEventData&) override { Hide(); }

 protected:
  void StartTutorialDetail() override;
  void StopTutorialDetail() override;
};

// A finger circles through four fixed points, for ever.
class RotationTutorial : public Tutorial {
 public:
  engine::Ref<engine::RectTransform> rotationFinger;
  std::array<engine::Vector3, 4> ROTATION_FINGER_TRANSFORMS{
      {{375, 138, 0}, {375, 32, 0}, {1166, 412, 0}, {1000, 456, 0}}};
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void StartTutorialDetail() override;
  void StopTutorialDetail() override;
};

// The dice hint: a finger and a wave shaking sideways over the dice box.
class ShakeDiceTutorial : public Tutorial {
 public:
  engine::Ref<engine::RectTransform> shakeDiceFinger, shakeDiceRectangle, shakeDiceWave;
  engine::Ref<Typography> shakeDiceText;
  engine::Ref<engine::Transform> dice;
  float DURATION_FIRST_IMAGE_FADE_IN = 1.2f;
  float DURATION_GENERAL = 0.5f;
  engine::Ref<engine::Image> fingerImage, rectangleImage, waveImage;
  engine::Tween sequence;
  std::vector<engine::Tween> tweens;

  void FirstAnimation();
  void OnPointerDownAnimation();
  void OnTouchDone();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void StartTutorialDetail() override;
  void StopTutorialDetail() override { Hide(); }

 private:
  void StopAnimations();
  engine::Vector3 WavePosition() const;
};

// Locks the listed widgets and flashes the target mark until the slider comes within 0.005 of
// targetValue, then unlocks, raises onTutorialDone and marks itself done.
class SlideTutorial : public Tutorial {
 public:
  static constexpr float TOLERANCE = 0.005f;
  engine::Ref<engine::Slider> targetSlider;
  engine::Ref<engine::Image> image_indexer;
  std::vector<engine::Ref<engine::Selectable>> BlockInteractabeObjects;
  engine::Event<> onTutorialDone;
  float targetValue = 0;
  engine::Tween indexerFlashTween;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void StartTutorialDetail() override;
  void StopTutorialDetail() override;

 private:
  void OnSliderValue(float value);
  bool listening_ = false;
  engine::ListenerId listener_{};
};

// Two fingers spread apart, for ever; plays once per instance.
class ZoominTutorial : public Tutorial {
 public:
  engine::Ref<engine::Image> curledFinger, openFinger;
  engine::Ref<engine::RectTransform> zoominLeftArrow, zoominRightArrow;
  bool isPlay = true;
  int ZOOMIN_LEFT_ARROW_X_VALUE = 264;
  int ZOOMIN_RIGHT_ARROW_X_VALUE = 1236;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void StartTutorialDetail() override;
  void StopTutorialDetail() override;
};

// Two fingers pinch together, for ever. Not a stored hint: it has no key and is never marked done.
class ZoomoutTutorial : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::RectTransform> zoomoutFinger, zoomoutLeftArrow, zoomoutRightArrow;
  int ZOOMOUT_LEFT_ARROW_VALUE = 676;
  int ZOOMOUT_RIGHT_ARROW_VALUE = 800;
  engine::Vector2 ZOOMOUT_FINGER_SIZE{150, 238};

  void StartZoomoutTutorial();
  void StopTutorial();
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Tween sequence_;
};

}  // namespace KIVO
