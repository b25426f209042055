// The part list's buttons: scroll along the list, create the part above it.
#include "circuits/editor2d/input/DraggingCircuitComponent.h"

#include "circuits/editor2d/input/EditorPointer.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Time.h"
#include "platform/ui/events/EventData.h"

namespace Simulation_2D {

// Tells a drag along the list from one that pulls a part out of it. The scroll list gets the drags
// until one rises above the set height; from then on createdComponent, cleared on each press,
// receives them.
void DraggingCircuitComponent::OnPointerDown(engine::PointerEventData& eventData) {
  _isTimerStarted = true;
  _timerTime = 0;
  if (engine::ScrollRect* list = _ScrollRect_CircuitComponentList.Get()) list->OnBeginDrag(eventData);
  createdComponent = nullptr;
}

void DraggingCircuitComponent::OnDrag(engine::PointerEventData& eventData) {
  // Once a part exists the height no longer matters: dragging back over the list moves the part.
  if (eventData.position.y <= _distanceToCreateComponent && !createdComponent) {
    if (engine::ScrollRect* list = _ScrollRect_CircuitComponentList.Get()) list->OnDrag(eventData);
    return;
  }
  if (!createdComponent && OnClickComponentAction) {
    createdComponent = OnClickComponentAction(_circuitComponent);
    // A part created at 0.1 s vibrates here and stops the timer; at 0.4 s Update has already done
    // both, so the press does not vibrate twice.
    if (_isTimerStarted) {
      engine::Vibration::Vibrate(VIBRATION_MILLISECONDS);
      StopTimer();
    }
  }
  if (CircuitComponent* part = createdComponent.Get()) part->OnComponentDrag();
}

void DraggingCircuitComponent::OnPointerUp(engine::PointerEventData& eventData) {
  StopTimer();
  // The list got its begin on the press, so it gets an end even when a part was created.
  if (engine::ScrollRect* list = _ScrollRect_CircuitComponentList.Get()) list->OnEndDrag(eventData);
  CircuitComponent* part = createdComponent.Get();
  if (part && part->isCollide) part->Move(part->currentPosition);
}

void DraggingCircuitComponent::Update() {
  if (!_isTimerStarted) return;
  _timerTime += engine::Time::deltaTime();
  if (_timerTime < TIME_TO_VIBRATE) return;
  engine::Vibration::Vibrate(VIBRATION_MILLISECONDS);
  StopTimer();
}

void DraggingCircuitComponent::StopTimer() {
  _isTimerStarted = false;
  _timerTime = 0;
}

}  // namespace Simulation_2D
