/*
 * Passes the sketch's serial calls on to the panel's terminal once Initialize has kept it; without
 * a terminal, output is dropped and GetChar throws.
 */
#include "board/inputs/serial/Bluetooth.h"

#include "board/core/BoardFailure.h"

namespace Simulation {

void Bluetooth::Initialize(InputSourceContainer* controllerContainer) {
  // Goes first, as KeepSource looks in the panel that the base call remembers.
  InputModule::Initialize(controllerContainer);
  source_ = KeepSource<BluetoothSource>(0);
  if (tx) tx->SetModule(this);
  if (rx) rx->SetModule(this);
}

void Bluetooth::Reset() {
  if (source_) source_->Reset();
}

int Bluetooth::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void Bluetooth::DigitalWrite(int) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

char16_t Bluetooth::GetChar() {
  // Here the failure names this module; an empty queue fails in the terminal instead.
  if (!source_) throw BoardFailure::Unsupported("GetChar", *this);
  return source_->GetChar();
}

void Bluetooth::Print(const std::string& output) {
  if (source_) source_->Print(output);
}

void Bluetooth::Println(const std::string& output) {
  if (source_) source_->Println(output);
}

void Bluetooth::Write(const std::string& output) {
  if (source_) source_->Write(output);
}

void Bluetooth::Fields(engine::FieldVisitor& v) {
  InputModule::Fields(v);
  v.Field("tx", tx);
  v.Field("rx", rx);
}

}  // namespace Simulation
