// The sources built on a slider: the plain slider with its value label, the photoresistor (which also
// dims the scene's light), the temperature or humidity slider of the DHT sensor, and the sound level.
#pragma once

#include <string>

#include "board/inputs/sources/InputSource.h"
#include "platform/device/render/Renderer.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Slider.h"

namespace Simulation {

class SliderSource : public InputSource {
 public:
  engine::Ref<engine::Slider> slider;
  float min = 0;
  float max = 1;
  engine::Ref<engine::Text> txt_value;  // optional
  std::string unitText;

  // The slider's value (0 without a slider).
  float GetValue() override;
  // Slider to its lowest value; the label shows the value it then has.
  void Reset() override;
  // Slider range [min, max]; with a label, every change of the slider shows on it.
  void StartWithDefaultValue() override;
  // Label: the value with its fraction dropped, then unitText (41.7 with "%" shows "41%").
  virtual void SetText(float value);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Every change of the slider calls SetText (one subscription however often it is asked for).
  void BindLabel();
  void SliderReset();

 private:
  engine::ListenerId labelListener_ = 0;
};

}  // namespace Simulation

// The photoresistor's light slider. A range given upside down (min > max) makes a top-to-bottom slider.
class CdsSource : public Simulation::SliderSource {
 public:
  engine::Ref<engine::Light> light;  // the scene's "Directional Light", found at start

  void StartWithDefaultValue() override;
  // Slider reset, the light and label bound to the slider, then the value 0 (within the range).
  void Reset() override;
  // Intensity 1 − 0.85 × the slider's position in its range; 1 below the range.
  void SetLight(float value);
  void SendEventLog();

 private:
  engine::ListenerId lightListener_ = 0;
};

// One reading (temperature or humidity) of the DHT sensor.
class Dht11Source : public Simulation::SliderSource {
 public:
  // Slider reset, then the middle of its range.
  void Reset() override;
  void SendEventLog();
};

namespace Simulation {

// The sound level: the slider keeps the range of its template (0 to 1) and reads × 1023.
class SoundSource : public SliderSource {
 public:
  float GetValue() override;
  void StartWithDefaultValue() override {}
  void SendEventLog();
};

}  // namespace Simulation
