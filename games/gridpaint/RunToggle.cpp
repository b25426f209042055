// RunToggle: the run's start and stop, and the toggle following the status.
#include "games/gridpaint/RunToggle.h"

#include "blocks/runner/CourseState.h"
#include "blocks/runner/Execution.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

// Two listeners tie the toggle to the run in both directions: a switch of the toggle goes to
// OnSwitched, and a Stop status turns the toggle off. Both are held only between OnEnable and
// OnDisable, and they need the toggle that Awake fetches.
void RunToggle::Awake() { toggle = GetComponent<engine::Toggle>(); }

void RunToggle::OnEnable() {
  engine::Toggle* onOff = toggle.Get();
  if (!onOff) return;
  switchListener_ = onOff->onValueChanged.AddListener([](bool on) { OnSwitched(on); });
  // The listener reaches the component through a Ref tested at each call, not through a bare this.
  engine::Ref<RunToggle> self(this);
  statusListener_ =
      CourseState::ExecutionStatusChanged.AddListener([self](CourseState*, const ExecutionStatusChangedEventArgs& e) {
        RunToggle* run = self.Get();
        if (run && run->toggle && e.ExecutionStatus == CourseState::ExecutionStatus::Stop) run->toggle->SetIsOn(false);
      });
}

void RunToggle::OnDisable() {
  if (engine::Toggle* onOff = toggle.Get()) onOff->onValueChanged.RemoveListener(switchListener_);
  CourseState::ExecutionStatusChanged.RemoveListener(statusListener_);
  switchListener_ = statusListener_ = 0;
}

void RunToggle::OnSwitched(bool on) {
  CourseState* state = CourseState::Instance();
  Execution* runner = Execution::Instance();
  // Play comes before Execute because Play clears the grid, so the run starts on an empty one.
  // Switching off stops the runner before the status changes.
  if (on) {
    if (state) state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Play);
    if (runner) runner->Execute();
  } else {
    if (runner) runner->Stop();
    if (state) state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Stop);
  }
}

}  // namespace KIVO
