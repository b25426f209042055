// The generic pin modules. A larger part of a board model (a motor driver, the serial module) that takes
// its input from pins without being a module itself gives a pin its handlers; the board sees an ordinary
// module. Handlers and permissions are set once, when the owner becomes active, and kept.
#pragma once

#include <functional>

#include "board/core/Modules.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace Simulation {

// The digital half both pins share: the read and write handlers, their permissions and the level.
class DigitalPinHandlers {
 public:
  // The last level written, true for 1.
  bool state() const { return state_; }

  std::function<int()> OnDigitalRead;
  std::function<void(int)> OnDigitalWrite;
  bool isDigitalReadAvailable = false;
  bool isDigitalWriteAvailable = false;

  // Store the handler (which may be empty) and allow the operation.
  void SetDigitalRead(std::function<int()> onDigitalRead);
  void SetDigitalWrite(std::function<void(int)> onDigitalWrite);

 protected:
  // The read handler's value, or state as 1 or 0 without one; fails unless reads are allowed.
  int ReadLevel(const IModule& pin) const;
  // Fails unless writes are allowed.
  void RequireWrite(const IModule& pin) const;
  void DigitalFields(engine::FieldVisitor& v);

  bool state_ = false;
};

class DigitalPin : public engine::Behaviour,
                   public engine::Serializable,
                   public DigitalPinHandlers,
                   public virtual IDigitalModule {
 public:
  // The module that owns this pin (the serial module marks its TX and RX pins); none once it is destroyed.
  IModule* module() const;
  void SetModule(IModule* owner);

  int DigitalRead() override { return ReadLevel(*this); }
  // state becomes true exactly for 1 (2 gives false); the handler gets the value unchanged.
  void DigitalWrite(int value) override;
  // Clears the level only.
  void Reset() override { state_ = false; }

  void Fields(engine::FieldVisitor& v) override { DigitalFields(v); }

 private:
  IModule* module_ = nullptr;
  engine::Ref<engine::Object> moduleObject_;  // module_ as an object of the tree, to see it go
  bool moduleIsObject_ = false;
};

class PwmPin : public engine::Behaviour,
               public engine::Serializable,
               public DigitalPinHandlers,
               public virtual IPwmModule {
 public:
  std::function<void(int)> OnAnalogWrite;
  bool isAnalogWriteAvailable = false;

  void SetAnalogWrite(std::function<void(int)> onAnalogWrite);

  int DigitalRead() override { return ReadLevel(*this); }
  // As DigitalPin, except that state changes only when a write handler is present.
  void DigitalWrite(int value) override;
  // Does nothing: a PWM pin keeps its level across runs.
  void Reset() override {}
  // Fails unless analog writes are allowed; the handler gets the value unchanged.
  void AnalogWrite(int value) override;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Simulation
