// Simulation.Bluetooth: the board's serial module (not the engine's Bluetooth stand-in). It serves the
// sketch's Serial object and a SoftwareSerial port through its terminal (source 0 of its panel). It
// owns its TX and RX pins, so the board finds it as their owner and resets it with them.
#pragma once

#include <string>

#include "board/core/Pins.h"
#include "board/inputs/modules/InputModule.h"
#include "board/inputs/serial/BluetoothSource.h"

namespace Simulation {

class Bluetooth : public InputModule, public virtual IDigitalModule {
 public:
  engine::Ref<DigitalPin> tx;
  engine::Ref<DigitalPin> rx;

  // The base set-up, then the terminal (a panel whose first source is no terminal is logged, and the
  // module then shows and queues nothing); TX and RX get this module as their owner.
  void Initialize(InputSourceContainer* controllerContainer) override;
  // The terminal's reset, when there is a terminal.
  void Reset() override;
  int DigitalRead() override;
  void DigitalWrite(int value) override;

  bool IsAvailable() const { return source_ && source_->IsAvailable(); }
  // Fails when nothing is queued, as without a terminal.
  char16_t GetChar();
  void Print(const std::string& output);
  void Println(const std::string& output);
  void Write(const std::string& output);

  BluetoothSource* source() const { return source_.Get(); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<BluetoothSource> source_;
};

}  // namespace Simulation
