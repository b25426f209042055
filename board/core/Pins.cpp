// The generic pins: permissions first, then the handler or the recorded level.
#include "board/core/Pins.h"

#include <utility>

#include "board/core/BoardFailure.h"

namespace Simulation {

IModule* DigitalPin::module() const {
  if (moduleIsObject_ && !moduleObject_) return nullptr;
  return module_;
}

void DigitalPin::SetModule(IModule* owner) {
  module_ = owner;
  auto* object = dynamic_cast<engine::Object*>(owner);
  moduleObject_ = engine::Ref<engine::Object>(object);
  moduleIsObject_ = object != nullptr;
}

void DigitalPin::SetDigitalRead(std::function<int()> onDigitalRead) {
  OnDigitalRead = std::move(onDigitalRead);
  isDigitalReadAvailable = true;
}

void DigitalPin::SetDigitalWrite(std::function<void(int)> onDigitalWrite) {
  OnDigitalWrite = std::move(onDigitalWrite);
  isDigitalWriteAvailable = true;
}

int DigitalPin::DigitalRead() {
  if (!isDigitalReadAvailable) throw BoardFailure::Unsupported("DigitalRead", *this);
  if (OnDigitalRead) return OnDigitalRead();
  return state_ ? 1 : 0;
}

void DigitalPin::DigitalWrite(int value) {
  if (!isDigitalWriteAvailable) throw BoardFailure::Unsupported("DigitalWrite", *this);
  state_ = value == 1;
  if (OnDigitalWrite) OnDigitalWrite(value);
}

void DigitalPin::Reset() { state_ = false; }

void DigitalPin::Fields(engine::FieldVisitor& v) {
  v.Field("isDigitalReadAvailable", isDigitalReadAvailable);
  v.Field("isDigitalWriteAvailable", isDigitalWriteAvailable);
}

void PwmPin::SetDigitalRead(std::function<int()> onDigitalRead) {
  OnDigitalRead = std::move(onDigitalRead);
  isDigitalReadAvailable = true;
}

void PwmPin::SetDigitalWrite(std::function<void(int)> onDigitalWrite) {
  OnDigitalWrite = std::move(onDigitalWrite);
  isDigitalWriteAvailable = true;
}

void PwmPin::SetAnalogWrite(std::function<void(int)> onAnalogWrite) {
  OnAnalogWrite = std::move(onAnalogWrite);
  isAnalogWriteAvailable = true;
}

int PwmPin::DigitalRead() {
  if (!isDigitalReadAvailable) throw BoardFailure::Unsupported("DigitalRead", *this);
  if (OnDigitalRead) return OnDigitalRead();
  return state_ ? 1 : 0;
}

void PwmPin::DigitalWrite(int value) {
  if (!isDigitalWriteAvailable) throw BoardFailure::Unsupported("DigitalWrite", *this);
  if (!OnDigitalWrite) return;  // without a handler the old level stays
  state_ = value == 1;
  OnDigitalWrite(value);
}

void PwmPin::AnalogWrite(int value) {
  if (!isAnalogWriteAvailable) throw BoardFailure::Unsupported("AnalogWrite", *this);
  if (OnAnalogWrite) OnAnalogWrite(value);
}

void PwmPin::Fields(engine::FieldVisitor& v) {
  v.Field("isDigitalReadAvailable", isDigitalReadAvailable);
  v.Field("isDigitalWriteAvailable", isDigitalWriteAvailable);
  v.Field("isAnalogWriteAvailable", isAnalogWriteAvailable);
}

}  // namespace Simulation
