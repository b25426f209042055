// The 8 × 8 LED dot matrix of the LedControl library: 64 DotMatrixLed children in row order, lit one
// row at a time from the bits of a byte, with one brightness for all. Matrices chain through
// connectedModule, and the library addresses one by its position in the chain. It answers no plain pin
// reads or writes. What a learner sees is read back as row bytes and the intensity; onChanged is raised
// whenever that changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "board/core/Modules.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"

namespace Simulation {

class DotMatrixLed : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float MAX_EMISSION_INTENSITY = 4;
  static const int EMISSION_COLOR;  // "_EmissionColor"

  std::shared_ptr<engine::Material> mat_turnOn;
  std::shared_ptr<engine::Material> mat_turnOff;

  // The mesh shows the private lit copy or the dark material.
  void TurnOnOffLed(bool isLedOn);
  // Emission t × emissionColor over opaque black, t = value ÷ 8 clamped to [0, 1].
  void SetBright(int value);

  bool isLedOn() const { return isLedOn_; }
  // The last t set, 0 before any.
  float brightness() const { return brightness_; }
  engine::Color emissionColor() const { return emissionColor_; }
  const std::shared_ptr<engine::Material>& mat_turnOnInstance() const { return mat_turnOnInstance_; }

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::MeshRenderer> meshRenderer_;
  std::shared_ptr<engine::Material> mat_turnOnInstance_;
  engine::Color emissionColor_{0, 0, 0, 0};
  bool isLedOn_ = false;
  float brightness_ = 0;
};

class DotMatrix : public engine::Behaviour, public engine::Serializable, public virtual IDigitalModule {
 public:
  static constexpr int TOTAL_LED_COUNT = 64;
  static constexpr int LINE_LED_COUNT = 8;

  // The next matrix of the chain, template data.
  engine::Ref<DotMatrix> connectedModule;

  // Raised after a call changed the rows shown, the power-save flag or the intensity.
  engine::Event<> onChanged;

  // The matrix index steps along the chain (0 is this one). Fails with BoardFailure past the end.
  DotMatrix* GetDotMatrix(int index);
  DotMatrix* GetNextDotMatrix() const { return connectedModule.Get(); }

  // All LEDs dark while on; leaving it lights all 64 until rows are written.
  void SetPowerSaveMode(bool isPowerSaveMode);
  // SetBright(intensity) on every LED, in power save or not.
  void SetIntensity(int intensity);
  // Column 0 shows bit 7, column 7 bit 0. Ignored in power save; a row outside 0 to 7 fails.
  void SetRow(int row, uint8_t onOffByte);

  // Intensity 0 and all dark; the power-save flag stays. Also cuts a cyclic chain (logged once).
  void Reset() override;
  int DigitalRead() override;
  void DigitalWrite(int value) override;

  // None outside the grid or where the model lacks the LED.
  DotMatrixLed* led(int row, int column) const;
  bool isPowerSaveMode() const { return isPowerSaveMode_; }
  // The lit LEDs of a row as a byte, column 0 in bit 7.
  uint8_t Row(int row) const;
  // The last intensity set, 0 at creation.
  int intensity() const { return intensity_; }

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  struct Shown {
    std::array<uint8_t, LINE_LED_COUNT> rows{};
    bool isPowerSaveMode = false;
    int intensity = 0;
    bool operator==(const Shown&) const = default;
  };
  Shown Snapshot() const;
  void RaiseIfChanged(const Shown& before);
  void LightAll(bool isLedOn);
  void ApplyIntensity(int intensity);
  void CutCyclicChain();

  std::array<std::array<engine::Ref<DotMatrixLed>, LINE_LED_COUNT>, LINE_LED_COUNT> leds_;
  bool isPowerSaveMode_ = true;
  int intensity_ = 0;
};

}  // namespace Simulation
