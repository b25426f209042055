// The RGB LED: one lens (RgbLed, not a module itself) driven through three RgbLedPin modules, one per
// colour channel. A channel takes value ÷ 255 unclamped; with red, green and blue all 0 the LED is dark,
// otherwise its private lit material shows the colour and glows with 4 × the colour.
#pragma once

#include <memory>

#include "board/core/Modules.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"

namespace Simulation {

class RgbLed : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float MAX_EMISSION_INTENSITY = 4;

  engine::Ref<engine::MeshRenderer> meshRenderer;
  std::shared_ptr<engine::Material> mat_turnOn;
  std::shared_ptr<engine::Material> mat_turnOff;

  // 'r', 'g' or 'b' picks the channel (any other character changes none), then the LED redraws.
  void SetColor(char rgb, int value);
  // All channels 0, dark.
  void Clear();
  void TurnOnOffLed(bool isLedOn);

  bool isLedOn() const { return isLedOn_; }
  engine::Color ledColor() const { return ledColor_; }
  const std::shared_ptr<engine::Material>& mat_turnOnInstance() const { return mat_turnOnInstance_; }

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  std::shared_ptr<engine::Material> mat_turnOnInstance_;
  engine::Color ledColor_{0, 0, 0, 0};
  bool isLedOn_ = false;
};

// One colour channel of an RgbLed on one pin; it takes analog writes only.
class RgbLedPin : public engine::Behaviour, public engine::Serializable, public virtual IPwmModule {
 public:
  engine::Ref<RgbLed> led;
  char rgb = 'r';

  // Both fail: an RGB LED is driven with analogWrite.
  int DigitalRead() override;
  void DigitalWrite(int value) override;
  // Clears the whole LED.
  void Reset() override;
  void AnalogWrite(int value) override;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Simulation
