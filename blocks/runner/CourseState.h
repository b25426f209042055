// The scene-wide state that block programs and the screens around them share: the current unit index
// and the execution status of the program on the screen. Both raise a class-wide event on a change,
// so a listener needs no reference to the instance. The block board switches its outputs off when the
// status leaves Play; the runner and the simulation page set it.
#pragma once

#include <cstdint>

#include "platform/core/events/Event.h"
#include "platform/core/events/EventArgs.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

struct UnitChangedEventArgs;
struct ExecutionStatusChangedEventArgs;

class CourseState : public engine::Behaviour {
 public:
  enum class ExecutionStatus : int32_t { Stop = 0, Play = 1, Pause = 2 };
  // Declared for the screens; nothing reads it.
  enum class Session : int32_t { Circuit = 0, BlockCoding = 1, Simulating = 2, Assembly = 3, Manual = 4 };

  // The first live CourseState of the scene; a later one registers only once that one is destroyed.
  static CourseState* Instance() { return registry_.Get(); }

  int CurrentUnitIndex() const { return currentUnitIndex; }
  // Raises UnitChanged only when the value differs.
  void SetCurrentUnitIndex(int value);
  ExecutionStatus CurrentExecutionStatus() const { return currentExecutionStatus; }
  // Raises ExecutionStatusChanged only when the value differs.
  void SetCurrentExecutionStatus(ExecutionStatus value);

  // Raised synchronously with the instance as sender; listeners are cleared by engine::Loop::Reset.
  static engine::Event<CourseState*, const UnitChangedEventArgs&> UnitChanged;
  static engine::Event<CourseState*, const ExecutionStatusChangedEventArgs&> ExecutionStatusChanged;

  void Awake() override;

 protected:
  virtual void OnUnitChanged(const UnitChangedEventArgs& e);
  virtual void OnExecutionStatusChanged(const ExecutionStatusChangedEventArgs& e);

 private:
  int currentUnitIndex = -1;
  ExecutionStatus currentExecutionStatus = ExecutionStatus::Stop;
  static inline engine::FirstInstanceRegistry<CourseState> registry_;
};

struct UnitChangedEventArgs : engine::EventArgs {
  explicit UnitChangedEventArgs(int index) : CurrentUnitIndex(index) {}
  int CurrentUnitIndex;
};

struct ExecutionStatusChangedEventArgs : engine::EventArgs {
  explicit ExecutionStatusChangedEventArgs(CourseState::ExecutionStatus status) : ExecutionStatus(status) {}
  CourseState::ExecutionStatus ExecutionStatus;
};

inline engine::Event<CourseState*, const UnitChangedEventArgs&> CourseState::UnitChanged;
inline engine::Event<CourseState*, const ExecutionStatusChangedEventArgs&> CourseState::ExecutionStatusChanged;

}  // namespace KIVO
