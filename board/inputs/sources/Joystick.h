// The on-screen stick (Joystick: a back image with a knob the learner drags within its radius) and
// JoystickSource, one axis of it as the joystick module reads it. The stick control is not the
// module Simulation.Joystick.
#pragma once

#include "board/inputs/sources/InputSource.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/text/Text.h"

class Joystick : public engine::Behaviour, public engine::Serializable, public engine::IPointerDown,
                 public engine::IDrag, public engine::IPointerUp {
 public:
  engine::Ref<engine::RectTransform> img_back;
  engine::Ref<engine::RectTransform> img_knob;  // a child of the back image, centred at rest
  float radius = 0;                             // half the back image's width, taken at start
  bool isTouch = false;
  engine::Vector2 normalizedDirection;          // (0, 0) at rest, length at most 1
  engine::Event<engine::Vector2> onControled;  // each frame while a finger is on the stick

  void Awake() override;
  void Update() override;
  // The knob follows the finger, at most radius from the back's centre.
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  // The knob returns to the centre.
  void OnPointerUp(engine::PointerEventData& eventData) override;

  void Fields(engine::FieldVisitor& v) override;

 private:
  void MoveKnob(const engine::PointerEventData& eventData);
};

class JoystickSource : public Simulation::InputSource {
 public:
  static constexpr int SCALE = 1023;

  engine::Ref<Joystick> joystick;
  bool isAxisY = false;
  engine::Ref<engine::Text> txt_value;  // optional

  // X: (x + 1) × 1023 × 0.5; Y: (1 − y) × 1023 × 0.5, so 511.5 at rest.
  float GetValue() override;
  void Reset() override {}
  // With a label, every move of the stick shows on it.
  void StartWithDefaultValue() override;
  // "X({0}) Y({1})", both readings with their fraction dropped.
  void SetText(engine::Vector2 value);
  void SendEventLog();

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::ListenerId labelListener_ = 0;
};
