// The two sources read from an ImageRotater: the potentiometer's knob and the tilt sensor's control.
#pragma once

#include <string>

#include "board/inputs/sources/ImageRotater.h"
#include "board/inputs/sources/InputSource.h"
#include "platform/ui/text/Text.h"

// The knob: scale at the start of its arc, falling to 0 at its end.
class KnobSource : public Simulation::InputSource {
 public:
  engine::Ref<ImageRotater> rotater;
  float scale = 1023;

  // scale × (1 − the rotater's normalized value).
  float GetValue() override;
  // The knob turns back to its default rotation.
  void Reset() override;
  void SetText(float) {}
  void SendEventLog();

  void Fields(engine::FieldVisitor& v) override;
};

// The tilt control: 1 when turned more than MARGIN degrees either way from upright, with a label.
class TiltSource : public Simulation::InputSource {
 public:
  static constexpr float MARGIN = 80;

  engine::Ref<ImageRotater> rotater;
  engine::Ref<engine::Text> txt_value;  // optional
  std::string tilted;
  std::string notTilted;

  // Between 80 and 280 degrees, both ends excluded.
  static bool IsTilted(float angle) { return MARGIN < angle && angle < 360 - MARGIN; }

  float GetValue() override;
  // Upright again; the label shows notTilted.
  void Reset() override;
  // The label texts, and with a label the drag's requested rotation shown on it.
  void StartWithDefaultValue() override;
  // The label for a requested rotation (before any arc limit).
  void SetText(engine::Quaternion angle);
  void SendEventLog();

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::ListenerId labelListener_ = 0;
};
