// The smart farm's play target: two on-screen sliders stand for the soil-humidity and light sensors.
// The humidity raises or lowers the water in the tank, the brightness dims the grow lights; both
// readings show as 10-bit analog values (0–1023) on the model's LCD and in two labels. A first-time
// hint shows the slider gesture until the slider reaches its target value.
#pragma once

#include <string>
#include <vector>

#include "app/ui/kit/text/Typography.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/smartfarm/ArduinoLcd.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/device/render/Renderer.h"
#include "platform/ui/widgets/Slider.h"

namespace KIVO {

// The water surface: level 0…1 moves it along its local forward axis and scales it.
class WaterLevel : public engine::Behaviour, public engine::Serializable {
 public:
  float MAX_WATER_HEIGHT = 0;
  float MIN_WATER_HEIGHT = -0.0024f;
  float MAX_WATER_SCALE = 1;
  float MIN_WATER_SCALE = 0.85f;

  void SetWaterLevel(float level);
  void Fields(engine::FieldVisitor&) override {}
};

class PlayTarget_SmartFarm : public PlayTarget {
 public:
  engine::Ref<SlideTutorial> slideTutorial;
  engine::Ref<engine::Slider> slider_humidity;
  engine::Ref<engine::Slider> slider_brightness;
  engine::Ref<WaterLevel> waterLevel;
  engine::Ref<ArduinoLcd> lcd;
  engine::Ref<Typography> text_humidity;
  engine::Ref<Typography> text_brightness;
  std::vector<engine::Ref<engine::Light>> lights;
  std::string humidityPrefix = "Humid : ";
  std::string brightnessPrefix = "Light : ";

  void Initialize() override;
  void StopPlay() override;
  void UpdateHumidity(float humidity);
  // A brighter light reads lower, as a light sensor does.
  void UpdateBrightness(float brightness);
  // ⌊2^(10·x)⌋ − 1: 0 at 0, 31 at 0.5, 1023 at 1.
  static int GetLogarithmValue(float x);

  void Fields(engine::FieldVisitor& v) override;

 private:
  void FindLights();
  void ShowSliders(bool shown);
};

}  // namespace KIVO
