// The module interfaces of the virtual board: everything the board can put on a pin is a component that
// implements some of them. The board knows modules only through these: it finds a module on an object
// with GetComponent<IDigitalModule>() (or IAnalogModule) and asks it for each further capability with
// dynamic_cast. The single-operation interfaces are virtual bases, so the composites share one of each.
#pragma once

#include <memory>
#include <string>

#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace Simulation {

class IModule {
 public:
  virtual ~IModule() = default;
  // Back to the state at the start of a run.
  virtual void Reset() = 0;
};

class IDigitalWritable {
 public:
  virtual ~IDigitalWritable() = default;
  // A level written by the sketch: 0 or 1 by convention; other values arrive as they were written.
  virtual void DigitalWrite(int value) = 0;
};

class IDigitalWritableToPin {
 public:
  virtual ~IDigitalWritableToPin() = default;
  virtual void DigitalWrite(int value, int pinNumber) = 0;
};

class IDigitalReadable {
 public:
  virtual ~IDigitalReadable() = default;
  virtual int DigitalRead() = 0;
};

class IAnalogWritable {
 public:
  virtual ~IAnalogWritable() = default;
  // A PWM duty, 0 to 255 by convention, passed on unclamped.
  virtual void AnalogWrite(int value) = 0;
};

class IAnalogReadable {
 public:
  virtual ~IAnalogReadable() = default;
  // 0 to 1023 by convention.
  virtual int AnalogRead() = 0;
};

class IDigitalModule : public virtual IDigitalReadable, public virtual IDigitalWritable, public virtual IModule {};

class IAnalogModule : public virtual IAnalogReadable, public virtual IAnalogWritable, public virtual IModule {};

class IPwmModule : public virtual IDigitalModule, public virtual IAnalogWritable {};

// A module that spans pins and must know which one was written.
class IDigitalMultipleModule : public virtual IDigitalModule,
                               public virtual IDigitalWritableToPin,
                               public virtual IAnalogWritable {
 public:
  using IDigitalWritable::DigitalWrite;
  using IDigitalWritableToPin::DigitalWrite;
};

class IPulseReadable : public virtual IDigitalModule {
 public:
  // The length of the pulse that pulseIn reads, in microseconds.
  virtual float PulseIn() = 0;
};

class ITonable : public virtual IDigitalModule {
 public:
  // A tone of hz for beat ms; the task ends when the tone does.
  virtual engine::Task<> Tone(int hz, int beat) = 0;
  // A tone until NoTone.
  virtual engine::Task<> Tone(int hz) = 0;
  virtual engine::Task<> NoTone() = 0;
};

// The module's kind as failures and logs name it: its registered component name ("Simulation.Led").
std::string ModuleKind(const IModule& module);

}  // namespace Simulation

// Registers a board component under its dotted name, "Simulation." + Type, which board templates use.
// Put it in board/BoardComponents.cpp, inside namespace Simulation.
#define SIMULATION_COMPONENT(Type)                                                                           \
  inline const bool simulationComponentRegistered_##Type = ::engine::ComponentRegistry::Register(          \
      "Simulation." #Type, typeid(Type), [] { return std::unique_ptr<::engine::Component>(new Type()); })
