// TimerIf: counting, the label and the runner's Stop.
#include "blocks/board/panels/TimerIf.h"

#include "app/util/GameObjectExtension.h"
#include "blocks/runner/CourseState.h"
#include "platform/core/loop/Time.h"
#include "platform/core/text/Culture.h"
#include "platform/core/text/TextFormat.h"

namespace KIVO {

// Counts frame time into a label while started and clears itself when the runner stops. Awake
// registers the panel as the shared instance and binds the label, and the enabled panel listens to
// the runner's status, which acts only on Stop.
void TimerIf::Awake() {
  registry_.Register(this);
  GameObjectExtension::LinkComponent(transform(), "ValueField/SensorValue", secondLabel);
}

void TimerIf::OnEnable() {
  // The event is static and can outlive the panel, so the listener holds a Ref, which reads as
  // null once the panel is destroyed, instead of a bare this.
  engine::Ref<TimerIf> self(this);
  statusListener_ = CourseState::ExecutionStatusChanged.AddListener(
      [self](CourseState*, const ExecutionStatusChangedEventArgs& e) {
        if (TimerIf* timer = self.Get()) timer->OnExecutionStatusChanged(e);
      });
}

void TimerIf::OnDisable() {
  CourseState::ExecutionStatusChanged.RemoveListener(statusListener_);
  statusListener_ = 0;
}

void TimerIf::Update() {
  if (!started) return;
  elapsedTime += engine::Time::deltaTime();
  if (engine::Text* label = secondLabel.Get())
    label->text = engine::text::Grouped(elapsedTime, 2, 1, engine::Culture::Invariant());
}

void TimerIf::OnExecutionStatusChanged(const ExecutionStatusChangedEventArgs& e) {
  if (e.ExecutionStatus != CourseState::ExecutionStatus::Stop) return;
  started = false;
  elapsedTime = 0;
  // Update no longer touches the label once started is false, so the text has to be cleared here.
  if (engine::Text* label = secondLabel.Get()) label->text = "0";
}

}  // namespace KIVO
