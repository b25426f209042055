// The generic pins: permissions first, then the handler or the recorded level.
#include "board/core/Pins.h"

#include <utility>

#include "board/core/BoardFailure.h"

namespace Simulation {

// Runs pin operations through handlers given by an owner. The permission is checked first, so a
// refused call throws before the level or a handler is touched. Permission and handler are
// separate: an allowed read without a handler returns the recorded level.
void DigitalPinHandlers::SetDigitalRead(std::function<int()> onDigitalRead) {
  OnDigitalRead = std::move(onDigitalRead);
  isDigitalReadAvailable = true;
}

void DigitalPinHandlers::SetDigitalWrite(std::function<void(int)> onDigitalWrite) {
  OnDigitalWrite = std::move(onDigitalWrite);
  isDigitalWriteAvailable = true;
}

int DigitalPinHandlers::ReadLevel(const IModule& pin) const {
  if (!isDigitalReadAvailable) throw BoardFailure::Unsupported("DigitalRead", pin);
  if (OnDigitalRead) return OnDigitalRead();
  return state_ ? 1 : 0;
}

void DigitalPinHandlers::RequireWrite(const IModule& pin) const {
  if (!isDigitalWriteAvailable) throw BoardFailure::Unsupported("DigitalWrite", pin);
}

void DigitalPinHandlers::DigitalFields(engine::FieldVisitor& v) {
  v.Field("isDigitalReadAvailable", isDigitalReadAvailable);
  v.Field("isDigitalWriteAvailable", isDigitalWriteAvailable);
}

IModule* DigitalPin::module() const {
  // An empty reference alone is ambiguous: the owner may be destroyed, or may never have been an
  // engine object. Only in the first case is the raw pointer withheld.
  if (moduleIsObject_ && !moduleObject_) return nullptr;
  return module_;
}

void DigitalPin::SetModule(IModule* owner) {
  module_ = owner;
  auto* object = dynamic_cast<engine::Object*>(owner);
  moduleObject_ = engine::Ref<engine::Object>(object);
  moduleIsObject_ = object != nullptr;
}

void DigitalPin::DigitalWrite(int value) {
  RequireWrite(*this);
  // Recorded before the handler runs, so a handler that asks for state() sees the new level.
  state_ = value == 1;
  if (OnDigitalWrite) OnDigitalWrite(value);
}

void PwmPin::SetAnalogWrite(std::function<void(int)> onAnalogWrite) {
  OnAnalogWrite = std::move(onAnalogWrite);
  isAnalogWriteAvailable = true;
}

void PwmPin::DigitalWrite(int value) {
  RequireWrite(*this);
  if (!OnDigitalWrite) return;  // without a handler the old level stays
  state_ = value == 1;
  OnDigitalWrite(value);
}

void PwmPin::AnalogWrite(int value) {
  if (!isAnalogWriteAvailable) throw BoardFailure::Unsupported("AnalogWrite", *this);
  // The recorded level is left alone: after AnalogWrite(255), a read without a handler still gives
  // the last digital level.
  if (OnAnalogWrite) OnAnalogWrite(value);
}

void PwmPin::Fields(engine::FieldVisitor& v) {
  // Only permissions are template fields; handlers come from code.
  DigitalFields(v);
  v.Field("isAnalogWriteAvailable", isAnalogWriteAvailable);
}

}  // namespace Simulation
