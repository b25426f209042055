// The single-colour LED, also the on-board LED of pin 13. It shows its state by swapping the material
// of its lens mesh and by setting "_EmissionColor" on a private copy of the lit material, so several
// LEDs of one model glow differently. What a learner sees is read back without rendering: lit or dark,
// the emission factor k (the emission is k × the lit material's emission colour).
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

class Led : public engine::Behaviour, public engine::Serializable, public virtual IPwmModule {
 public:
  static constexpr float MAX_EMISSION_INTENSITY = 4;

  engine::Ref<engine::MeshRenderer> meshRenderer;
  std::shared_ptr<engine::Material> mat_turnOn;
  std::shared_ptr<engine::Material> mat_turnOff;

  // 1 while lit, else 0.
  int DigitalRead() override;
  // Lit for any value but 0, at full intensity.
  void DigitalWrite(int value) override;
  // Dark; the emission stays as it was and shows again at the next write.
  void Reset() override;
  // Lit above 0, k = value ÷ 255 × 4, unclamped (510 glows twice as bright as 255).
  void AnalogWrite(int value) override;

  // Shows the lit or the dark material and records the state.
  void TurnOnOffLed(bool isLedOn);

  bool isLedOn() const { return isLedOn_; }
  // The last k written (0 before any write).
  float emissionFactor() const { return emissionFactor_; }
  // The "_EmissionColor" of the lit material, read when the LED first became active.
  engine::Color emissionColor() const { return emissionColor_; }
  // This LED's own copy of the lit material; none before the LED first became active.
  const std::shared_ptr<engine::Material>& mat_turnOnInstance() const { return mat_turnOnInstance_; }

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void SetEmission(float k);

  std::shared_ptr<engine::Material> mat_turnOnInstance_;
  bool isLedOn_ = false;
  engine::Color emissionColor_{0, 0, 0, 0};
  float emissionFactor_ = 0;
};

}  // namespace Simulation
