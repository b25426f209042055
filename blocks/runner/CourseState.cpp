// CourseState: change-only raisers and the first-instance rule.
#include "blocks/runner/CourseState.h"

#include "platform/core/loop/Loop.h"

namespace KIVO {

namespace {
// Class-wide listeners outlive any one scene; a test (or a new run) starts without them.
const bool kListenersClearedOnReset = (engine::Loop::AddResetHook([] {
                                         CourseState::UnitChanged.RemoveAllListeners();
                                         CourseState::ExecutionStatusChanged.RemoveAllListeners();
                                       }),
                                       true);
}  // namespace

void CourseState::Awake() {
  (void)kListenersClearedOnReset;
  registry_.Register(this);
}

void CourseState::SetCurrentUnitIndex(int value) {
  // Setting the value already held ends here, so a listener that writes back the index it was just
  // given does not start an endless chain of events.
  if (value == currentUnitIndex) return;
  // The field is stored before the event goes out, because listeners run inside this call and may
  // read CurrentUnitIndex. From the initial -1, setting 0 raises the event once; a second 0 raises
  // nothing.
  currentUnitIndex = value;
  OnUnitChanged(UnitChangedEventArgs(value));
}

void CourseState::SetCurrentExecutionStatus(ExecutionStatus value) {
  // The status starts as Stop, so a Stop set before the first Play reaches no listener.
  if (value == currentExecutionStatus) return;
  currentExecutionStatus = value;
  OnExecutionStatusChanged(ExecutionStatusChangedEventArgs(value));
}

void CourseState::OnUnitChanged(const UnitChangedEventArgs& e) {
  if (UnitChanged.listenerCount() > 0) UnitChanged.Invoke(this, e);
}

void CourseState::OnExecutionStatusChanged(const ExecutionStatusChangedEventArgs& e) {
  if (ExecutionStatusChanged.listenerCount() > 0) ExecutionStatusChanged.Invoke(this, e);
}

}  // namespace KIVO
