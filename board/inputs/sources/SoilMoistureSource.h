// The soil-moisture gauge: an image whose fill shows the moisture. It dries by 0.05 every second of
// physics steps down to 0.05, across runs too; each click of the watering can adds 0.05.
#pragma once

#include "board/inputs/sources/InputSource.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/Button.h"

class SoilMoistureSource : public Simulation::InputSource {
 public:
  static constexpr float VARIATION_VALUE = 0.05f;

  engine::Ref<engine::Image> img_soilMoisture;
  engine::Ref<engine::Button> btn_wateringCan;
  float timer = 0;  // seconds of physics steps since the last drying

  // clamp((fill − 0.05) ÷ 0.95, 0, 1) × 1023: 0 at the driest, 1023 when full.
  float GetValue() override;
  // The gauge keeps its moisture over a reset.
  void Reset() override {}
  // Fill + 0.05 (the image keeps it within [0, 1]).
  void FillSoilMoisture();
  void SendEventLog();

  // A click of the watering can waters the soil.
  void Awake() override;
  void FixedUpdate() override;
  void Fields(engine::FieldVisitor& v) override;
};
